// SPDX-License-Identifier: MIT
// The forms of tests/designer compiled by uic, as a program that uses the widget builds them: each draws
// what lcdscreen draws for the same settings.

#include "Forms.h"
#include "lcd/LCDScreenWidget.h"
#include "ui_handwritten.h"
#include "ui_panel.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kelvor::test {
namespace {

// A form's panel as setupUi() leaves it.
template <class Ui> QImage FormPicture(QWidget& window) {
    Ui ui;
    ui.setupUi(&window);
    return ui.lcdScreen->grab().toImage();
}

TEST(UicForm, EachCompiledFormShowsLcdscreensPicture) {
    const std::vector<std::function<QImage(QWidget&)>> builds = {FormPicture<Ui::PanelForm>,
                                                                 FormPicture<Ui::HandWrittenForm>};
    ASSERT_EQ(builds.size(), Forms().size());
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const Form& form = Forms()[i];
        QWidget window;
        const QImage shown = builds[i](window);
        QString error;
        const QImage expected = ToolPicture(QStringLiteral(KELVOR_LCDSCREEN), form.arguments, error);
        ASSERT_FALSE(expected.isNull()) << error.toStdString();
        EXPECT_TRUE(SameImage(shown, expected)) << form.file.toStdString();
    }
}

} // namespace
} // namespace kelvor::test
