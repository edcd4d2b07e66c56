// SPDX-License-Identifier: MIT
// What assistive technology reads of the clock: the panel by name with the time as read, and the numeric
// time only while it shows. (The offscreen platform delivers no accessibility events; the end-to-end test
// hears them through the accessibility bus.)

#include "ClockFixture.h"
#include "tkqt/GraphicControlHost.h"

#include <QAccessible>
#include <clocale>
#include <string>
#include <vector>

namespace kelvor::test {
namespace {

using AccessibilityTest = ClockTest;

QAccessibleInterface* Panel(Tfrm_main& form) {
    return QAccessible::queryAccessibleInterface(form.GraphicControlWidget(form.LCDScreen2));
}

TEST_F(AccessibilityTest, ThePanelIsNamedAndReadsTheTimeInEveryForm) {
    Tfrm_main& form = CreateMain();
    QAccessibleInterface* panel = Panel(form);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(QAccessible::Name), "Binary clock");
    EXPECT_EQ(panel->text(QAccessible::Description), "13:05:09, binary 01101 000101 001001");

    const struct {
        void (Tfrm_main::*Command)(tk::TComponent&);
        const char* Name;
        const char* Description;
    } steps[] = {
        {&Tfrm_main::HexadecimalForm1Click, "Hexadecimal clock", "13:05:09, hexadecimal 0D 05 09"},
        {&Tfrm_main::N24HourFormat1Click, "Hexadecimal clock", "13:05:09, hexadecimal 01 05 09"},
        {&Tfrm_main::BinaryForm1Click, "Binary clock", "13:05:09, binary 00001 000101 001001"},
    };
    for (const auto& step : steps) {
        (form.*step.Command)(form);
        // As on the panel: from the next tick on.
        timers.Advance(1000);
        EXPECT_EQ(panel->text(QAccessible::Name), step.Name);
        EXPECT_EQ(panel->text(QAccessible::Description), step.Description);
    }
}

// In a 12-hour locale the 24-hour form and the regional long time differ: what is read is what the label
// shows, in either form.
TEST_F(AccessibilityTest, TheSpokenTimeFollowsTheLabelInAnAmPmLocale) {
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    if (std::setlocale(LC_TIME, "en_US.UTF-8") == nullptr)
        GTEST_SKIP() << "locale en_US.UTF-8 is not installed";
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_TIME, locale.c_str()); }
    } restore{saved};

    Tfrm_main& form = CreateMain();
    QAccessibleInterface* panel = Panel(form);
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* Label;
        const char* Description;
    } forms[] = {
        {"13:05:09", "13:05:09, binary 01101 000101 001001"},
        {"01:05:09 PM", "01:05:09 PM, binary 00001 000101 001001"},
        {"13:05:09", "13:05:09, binary 01101 000101 001001"},
    };
    for (const auto& expected : forms) {
        EXPECT_EQ(form.Label1.Caption(), expected.Label);
        EXPECT_EQ(panel->text(QAccessible::Description), expected.Description);
        form.N24HourFormat1Click(form);
        timers.Advance(1000);
    }
}

TEST_F(AccessibilityTest, TheNumericTimeIsInTheTreeOnlyWhileItShows) {
    Tfrm_main& form = CreateMain();
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form.ClientWidget());
    ASSERT_NE(client, nullptr);
    const auto texts = [client] {
        std::vector<QString> names;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* child = client->child(i);
            EXPECT_EQ(client->indexOfChild(child), i);
            names.push_back(child->text(QAccessible::Name));
        }
        return names;
    };
    EXPECT_EQ(texts(), (std::vector<QString>{"Binary clock", "13:05:09"}));
    form.ShowNumericTime1Click(form);
    EXPECT_EQ(texts(), (std::vector<QString>{"Binary clock"}));
    EXPECT_EQ(client->indexOfChild(QAccessible::queryAccessibleInterface(&form.Label1.Label())), -1);
    form.ShowNumericTime1Click(form);
    EXPECT_EQ(texts(), (std::vector<QString>{"Binary clock", "13:05:09"}));
}

} // namespace
} // namespace kelvor::test
