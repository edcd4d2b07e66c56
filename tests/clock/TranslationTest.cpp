// SPDX-License-Identifier: MIT
// The clock in each shipped language: the catalogues are complete and sound, the windows show their texts
// and nothing else, the texts printed without Qt come out in the same words, and English stays as it is.

#include "AboutInfo.h"
#include "ClockFixture.h"
#include "ScopedEnvironment.h"
#include "TerminalClock.h"
#include "Texts.h"
#include "Translations.h"
#include "tkqt/TitleBar.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QKeySequence>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <utility>

namespace kelvor::test {
namespace {

// Holds the clock's translations against each other in their several forms: the .ts catalogues in
// the source tree, the built catalogues in the resources, the Qt-free table behind
// texts::Translate, and the texts that live windows and the terminal clock show. ReadCatalogue
// parses the .ts files, and the other tests take their expected texts from it or look them up
// through Qt or texts::Translate. The LanguageTest cases run once per language code, where the
// empty code means English, which has no catalogue and so is absent from the list here. Window
// tests install TTranslators before they create a form, and the terminal test sets LC_ALL before
// it creates its clock.
const std::vector<std::string> kLanguages = {"de", "fr", "es", "ja"};

struct CatalogueEntry {
    QString Translation;
    QString Type; // "unfinished", "vanished", "obsolete" or empty
};

// One .ts file: (context, source) to its translation.
using Catalogue = std::map<std::pair<QString, QString>, CatalogueEntry>;

// Walks the XML once and relies on the order within a .ts file: a context's name comes before its
// messages, and each source before its translation. The last name and source read are therefore
// the key of the next translation. A file that does not open is recorded as a failure but does not
// stop the test, so the caller may get an empty catalogue.
Catalogue ReadCatalogue(const std::string& language) {
    QFile file(QString::fromStdString(std::string(KELVOR_SOURCE_DIR) +
                                      "/clock/translations/kelvor-binary-clock_" + language + ".ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language;
    QXmlStreamReader xml(&file);
    Catalogue catalogue;
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            // The type is read first because readElementText moves the reader on to the end tag,
            // where the attributes are gone.
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // readElementText in its default mode raises an error when it meets a child element,
            // so a translation with nested forms ends the loop and shows up in the hasError check
            // below. A key that occurs twice keeps its last entry.
            catalogue[{context, source}] = {xml.readElementText(), type};
        }
    }
    EXPECT_FALSE(xml.hasError()) << language << ": " << xml.errorString().toStdString();
    return catalogue;
}

// Returns a set, so order and repetition do not count: "%2 by %1" and "%1 by %2" both give {%1,
// %2}, and a translation may move its placeholders freely. A per cent sign without a digit from 1
// to 9 after it, as in "100% of", is not a placeholder.
std::set<QString> Placeholders(const QString& text) {
    std::set<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

TEST(Catalogues, EveryLanguageTranslatesEveryTextAndKeepsItsPlaceholders) {
    const Catalogue first = ReadCatalogue(kLanguages.front());
    // Guards the loops below, which would pass without checking a thing if the catalogues came
    // back empty.
    EXPECT_GT(first.size(), 20u);
    for (const std::string& language : kLanguages) {
        const Catalogue catalogue = ReadCatalogue(language);
        // Only the keys are compared between languages, since the translations differ by nature.
        // The reference is the first language, so a text missing from that one shows as an extra
        // key in the others.
        std::set<std::pair<QString, QString>> keys, firstKeys;
        for (const auto& [key, entry] : catalogue) {
            keys.insert(key);
            const std::string where =
                language + ": " + key.first.toStdString() + ": " + key.second.toStdString();
            // An empty type marks a finished translation that is still in use; the other types
            // name an entry that is not ready or no longer has a source.
            EXPECT_TRUE(entry.Type.isEmpty()) << where << " is " << entry.Type.toStdString();
            EXPECT_FALSE(entry.Translation.isEmpty()) << where;
            EXPECT_EQ(Placeholders(entry.Translation), Placeholders(key.second)) << where;
            // A final newline is part of the text, and a translation that drops or adds one would
            // change the layout of what is printed.
            EXPECT_EQ(entry.Translation.endsWith(u'\n'), key.second.endsWith(u'\n')) << where;
        }
        for (const auto& entry : first)
            firstKeys.insert(entry.first);
        EXPECT_EQ(keys, firstKeys) << language;
    }
}

TEST(Texts, MessageLanguageTakesTheFirstSetVariableAndOnlyShippedLanguages) {
    // Null stands for an unset variable, and an empty string counts the same: {"", "de_DE.UTF-8",
    // "es_ES.UTF-8"} gives "de". A set LC_ALL of "C" ends the search even though the other two
    // name German, so the result is empty, which means English. Case does not matter ("FR_fr"),
    // but the whole language part must match, so "deu" is not "de".
    const struct {
        const char *LcAll, *LcMessages, *Lang;
        std::string Expected;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},  {nullptr, nullptr, "de_AT@euro", "de"},
        {nullptr, nullptr, "ja_JP.eucJP", "ja"},  {nullptr, nullptr, "FR_fr", "fr"},
        {nullptr, nullptr, "es", "es"},           {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "fr"},
        {"", "de_DE.UTF-8", "es_ES.UTF-8", "de"}, {"", "", "es_ES.UTF-8", "es"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", ""},  {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},          {nullptr, nullptr, "en_US.UTF-8", ""},
        {nullptr, nullptr, "pt_BR.UTF-8", ""},    {nullptr, nullptr, "deu", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    // The row is printed on a failure with "-" for null, because streaming a null char pointer is
    // undefined.
    for (const auto& c : cases)
        EXPECT_EQ(texts::MessageLanguage(c.LcAll, c.LcMessages, c.Lang), c.Expected)
            << (c.LcAll ? c.LcAll : "-") << " " << (c.LcMessages ? c.LcMessages : "-") << " "
            << (c.Lang ? c.Lang : "-");
}

TEST(Texts, ArgReplacesEachPlaceholderOnceAndLeavesTheRest) {
    EXPECT_EQ(texts::Arg("%2 by %1", {"a", "b"}), "b by a");
    // The "%1" inside the first argument stays as it is, so inserted text is not searched again.
    // "%3" has no argument and remains, and the spare "y" is ignored.
    EXPECT_EQ(texts::Arg("100% of %1, %3", {"x%1", "y"}), "100% of x%1, %3");
    EXPECT_EQ(texts::Arg("%1", {}), "%1");
}

// The table of the Qt-free texts says what the window's catalogue says, for every message, and gives the
// English source where a language or a text is unknown.
TEST(Texts, TheQtFreeTableAgreesWithTheBuiltCatalogues) {
    for (const std::string& language : kLanguages) {
        QTranslator translator;
        // The translator is loaded but not installed, so the lookups below ask this one catalogue
        // and no other. An assertion is used because a translator without a catalogue would make
        // each comparison below fail.
        ASSERT_TRUE(translator.load(QString::fromStdString(":/i18n/kelvor-binary-clock_" + language)));
        for (const auto& [key, entry] : ReadCatalogue(language)) {
            // The byte arrays are kept in variables because constData points into them and both
            // lookups use the pointers.
            const QByteArray context = key.first.toUtf8(), source = key.second.toUtf8();
            // A text missing on one side cannot slip through: the table falls back to the English
            // source, while QTranslator returns an empty string.
            EXPECT_EQ(texts::Translate(language, context.constData(), source.constData()),
                      translator.translate(context.constData(), source.constData()).toStdString())
                << language << ": " << source.constData();
        }
    }
    const char* source = "Too small.";
    EXPECT_EQ(texts::Translate("", "TerminalClock", source), source);
    EXPECT_EQ(texts::Translate("de", "NoSuchContext", source), source);
    EXPECT_EQ(texts::Translate("xx", "TerminalClock", source), source);
}

// Every text the windows show, with the window it is in.
std::vector<std::pair<std::string, QString>> VisibleTexts(Tfrm_main& form, TForm2& about) {
    // Each text is paired with the place it was found in, so that a failure can name the window
    // and the kind of control. The search for labels and buttons goes down through nested
    // children; the menu part covers the popup menu's own entries without the separators.
    std::vector<std::pair<std::string, QString>> found;
    for (tkqt::TForm* window : {static_cast<tkqt::TForm*>(&form), static_cast<tkqt::TForm*>(&about)}) {
        const std::string name = window->Name();
        found.emplace_back(name + " caption", window->Window().windowTitle());
        for (const QLabel* label : window->Window().findChildren<QLabel*>())
            found.emplace_back(name + " label", label->text());
        for (const QAbstractButton* button : window->Window().findChildren<QAbstractButton*>())
            found.emplace_back(name + " button", button->text());
    }
    for (const QAction* action : form.PopupMenu1.Menu().actions())
        if (!action->isSeparator())
            found.emplace_back("menu", action->text());
    return found;
}

// The parameter is the language code, empty for English. The fixture creates the forms and
// supplies the temporary directory, the fixed time 13:05:09 and the recorded message boxes.
class LanguageTest : public ClockTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The texts the language may show: its translations with the version put in, and the values that are
    // no words (the time, the makers' credit and addresses).
    std::set<QString> Allowed() const {
        // The empty string is allowed because the search also finds labels and buttons that carry
        // no text.
        std::set<QString> allowed = {QString(), QStringLiteral("13:05:09"),
                                     QString::fromUtf8(about::CreditLine), QString::fromUtf8(about::HomePage),
                                     QString::fromUtf8(about::MailAddress)};
        // English has no catalogue of its own, so the German one is read for its keys, which are
        // the English sources.
        for (const auto& [key, entry] : ReadCatalogue(GetParam().empty() ? "de" : GetParam())) {
            const QString text = GetParam().empty() ? key.second : entry.Translation;
            // Turns "Kelvor Binary Clock v%1" into "Kelvor Binary Clock v1.0". Texts without the
            // placeholder skip arg, which would print a warning for them.
            allowed.insert(text.contains(u"%1") ? QString(text).arg(QStringLiteral("1.0")) : text);
        }
        return allowed;
    }
};

TEST_P(LanguageTest, TheWindowsShowOnlyTheLanguagesTexts) {
    // Must come before the forms are created and stay in scope, so that their texts are looked up
    // with the catalogues in place.
    const TTranslators translators(GetParam());
    EXPECT_EQ(translators.Installed(), !GetParam().empty());
    Tfrm_main& form = CreateMain();
    TForm2& about = CreateAbout();
    const std::set<QString> allowed = Allowed();
    const auto shown = VisibleTexts(form, about);
    // A lower bound on the texts found, so that a search that finds too little cannot pass as a
    // window without foreign texts.
    EXPECT_GE(shown.size(), 18u);
    for (const auto& [where, text] : shown)
        EXPECT_TRUE(allowed.count(text)) << GetParam() << ": " << where << " shows \"" << text.toStdString()
                                         << "\", no text of the language";
}

TEST_P(LanguageTest, MenuCaptionsAndTheAboutBoxAreTheCataloguesTranslations) {
    const bool english = GetParam().empty();
    const TTranslators translators(GetParam());
    Tfrm_main& form = CreateMain();
    TForm2& about = CreateAbout();
    const Catalogue catalogue = ReadCatalogue(english ? "de" : GetParam());
    // English: the sources themselves, exactly.
    auto translation = [&](const char* context, const char* source) {
        if (english)
            return std::string(source);
        // at throws when the catalogue lacks the source, so a text reworded in the program but not
        // in the list below fails here instead of comparing against an empty string.
        return catalogue.at({QString::fromUtf8(context), QString::fromUtf8(source)})
            .Translation.toStdString();
    };
    // The pairs hold references to the form's own menu items, so Caption is read from the live
    // menu.
    const std::pair<tkqt::TMenuItem&, const char*> items[] = {
        {form.AlwaysOnTop1, "Always On &Top"},
        {form.ShowNumericTime1, "Show &Numeric Time"},
        {form.N24HourFormat1, "&24-Hour Format"},
        {form.BinaryForm1, "&Binary Form"},
        {form.HexadecimalForm1, "&Hexadecimal Form"},
        {form.About2, "&About..."},
        {form.Exit2, "E&xit"},
    };
    std::set<QString> keys;
    for (const auto& [item, source] : items) {
        EXPECT_EQ(item.Caption(), translation("Tfrm_main", source));
        if (!english) {
            // Needed besides the comparison above, which would also pass if the catalogue merely
            // repeated the English text.
            EXPECT_NE(item.Caption(), source);
        }
        // One access key each, and no two alike in the menu.
        const QString caption = QString::fromStdString(item.Caption());
        EXPECT_EQ(caption.count(u'&'), 1) << item.Caption();
        // Gives the shortcut behind the ampersand, such as Alt+X for "E&xit", and an empty
        // sequence when there is none. Comparing shortcuts instead of letters makes upper and
        // lower case the same key.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        EXPECT_FALSE(key.isEmpty()) << item.Caption();
        EXPECT_TRUE(keys.insert(key.toString()).second) << item.Caption() << ": access key used twice";
    }
    EXPECT_EQ(
        form.Caption(),
        QString::fromStdString(translation("Tfrm_main", "Kelvor Binary Clock v%1")).arg("1.0").toStdString());
    EXPECT_EQ(about.Caption(), translation("TForm2", "About"));
    EXPECT_EQ(about.StaticText3.Caption(), translation("TForm2", "Home Page :"));
    EXPECT_EQ(about.StaticText5.Caption(), translation("TForm2", "E-Mail :"));
    EXPECT_EQ(about.Button1.Caption(), translation("TForm2", "Ok !"));
    EXPECT_EQ(form.Label1.Caption(), "13:05:09");

    // Qt's own catalogue is there too, for the texts Qt shows itself (the boxes' buttons).
    const std::map<std::string, QString> cancel = {
        {"", "Cancel"}, {"de", "Abbrechen"}, {"fr", "Annuler"}, {"es", "Cancelar"}, {"ja", "キャンセル"}};
    // Without a catalogue translate returns its source text, which is why the English entry is
    // plain "Cancel".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel.at(GetParam()));
}

TEST_P(LanguageTest, ARefusedWriteSaysSoInTheLanguage) {
    const TTranslators translators(GetParam());
    // The directory is not created, so writing options.ini below it has to fail.
    const std::string missing = (dir.Path() / "missing").string();
    CreateMain(missing);
    ASSERT_EQ(messages.Boxes.size(), 1u);
    const QString expected = QCoreApplication::translate("Settings", "Unable to write to %1")
                                 .arg(QString::fromStdString(missing + "/options.ini"));
    EXPECT_EQ(messages.Boxes[0].Text, expected.toStdString());
    // The expected text comes from the same lookup as the shown one and would be English for both
    // if the translation were missing. This line closes that gap: the box starts with the English
    // words exactly when the language is English.
    EXPECT_EQ(GetParam().empty(), messages.Boxes[0].Text.starts_with("Unable to write to "))
        << messages.Boxes[0].Text;
}

// The terminal clock speaks the language of the environment, and fits its wide characters to the terminal.
TEST_P(LanguageTest, TheTerminalClockSpeaksTheEnvironmentsLanguage) {
    // Only the part before the underscore selects the language, so the made-up country XX does no
    // harm.
    const std::string locale = GetParam().empty() ? "C" : GetParam() + "_XX.UTF-8";
    // LC_ALL outranks the other two variables, so the language settings of the machine running the
    // test have no influence.
    const ScopedEnvironment lcAll("LC_ALL", locale.c_str());
    TTerminalClock clock(dir.Str(), [this] { return now; });
    clock.Key('t');
    EXPECT_EQ(clock.Message(),
              texts::Translate(GetParam(), "TerminalClock", "Always On Top has no meaning in a terminal."));
    clock.Key('a');
    const auto about = clock.Frame(80, 24, false);
    ASSERT_GE(about.Lines.size(), 7u);
    EXPECT_EQ(about.Lines[3],
              std::string(texts::Translate(GetParam(), "TForm2", "Home Page :")) + " " + about::HomePage);
    EXPECT_EQ(about.Lines[6],
              texts::Translate(GetParam(), "TerminalClock", "Press a key to return to the clock."));
    // Leaves the about page, so that the frames below come from the clock itself.
    clock.Key(' ');
    // Three rows are too few even at 80 columns, so each of these frames is a single line; the
    // narrower ones force it to be cut.
    for (const int columns : {80, 40, 12, 5}) {
        const auto small = clock.Frame(columns, 3, false);
        ASSERT_EQ(small.Lines.size(), 1u);
        // Widths counts terminal columns, not bytes: a wide Japanese character takes two columns
        // but three bytes in UTF-8.
        EXPECT_LE(small.Widths[0], columns) << small.Lines[0];
        // A character cut in the middle decodes to the replacement character and comes back as
        // other bytes, so the round trip no longer gives the same string.
        EXPECT_TRUE(QString::fromUtf8(small.Lines[0]).toUtf8().toStdString() == small.Lines[0])
            << "cut inside a character";
    }
}

// The about box's controls have the sizes of the English box: a longer translation would be cut off.
TEST_P(LanguageTest, TheAboutBoxsTextsFitTheirControls) {
    const TTranslators translators(GetParam());
    TForm2& about = CreateAbout();
    int measured = 0;
    for (const QWidget* widget : about.Window().findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        const QFontMetrics metrics(widget->font());
        // Without a font for the script (no CJK font installed) there is nothing true to measure.
        const auto characters = text.toUcs4();
        if (text.isEmpty() || !std::all_of(characters.begin(), characters.end(),
                                           [&](char32_t c) { return metrics.inFontUcs4(c); }))
            continue;
        ++measured;
        EXPECT_LE(metrics.horizontalAdvance(text), widget->width())
            << GetParam() << ": " << text.toStdString();
    }
    // Reports the case as skipped when no text could be measured, so that it does not count as a
    // pass.
    if (measured == 0)
        GTEST_SKIP() << "no font here for the language's script";
}

// Where the windows draw their own title bars (Wayland without server-side decorations), each shows its
// caption whole in every language, with a close button alone, and its client area at its own size.
TEST_P(LanguageTest, TheOwnTitleBarsShowTheWholeCaptionAndOnlyAClose) {
    const TTranslators translators(GetParam());
    Tfrm_main& form = CreateMain();
    TForm2& about = CreateAbout();
    // The sizes are those of the client areas alone. The types are spelled out because a braced
    // list cannot deduce them from the pointers to two different forms.
    for (const auto& [window, client] : {std::pair<tkqt::TForm*, QSize>{&form, {303, 53}},
                                         std::pair<tkqt::TForm*, QSize>{&about, {285, 132}}}) {
        window->SetDrawsTitleBar(true);
        const tkqt::TitleBar* bar = window->DrawnTitleBar();
        ASSERT_NE(bar, nullptr) << window->Caption();
        // ShownCaption is what the bar has room for, so a caption shortened to fit would differ
        // from the window's own.
        EXPECT_EQ(bar->ShownCaption(), QString::fromStdString(window->Caption())) << GetParam();
        EXPECT_EQ(bar->Buttons(), (tkqt::TTitleButtons{.Close = true})) << window->Caption();
        // The bar must add to the window's height and not take its space from the client area.
        EXPECT_EQ(window->ClientWidget()->size(), client);
        EXPECT_EQ(bar->width(), client.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::Values("", "de", "fr", "es", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // A test name may not have an empty parameter part, so the empty code
                             // is named English.
                             return info.param.empty() ? std::string("English") : info.param;
                         });

} // namespace
} // namespace kelvor::test
