// SPDX-License-Identifier: MIT
// The cell screen: widths of text, and a screen updated cell by cell shows what a whole drawing shows, in a
// real terminal.

#include "term/Screen.h"

#include "TerminalDecode.h"
#include "TmuxPane.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale.h>
#include <sstream>

namespace {

using termtest::ReadText;
using termtest::TmuxPane;
using termtest::WaitFor;

// A UTF-8 locale for this thread while it lives.
class Utf8Locale {
public:
    Utf8Locale() : locale_(::newlocale(LC_ALL_MASK, "C.UTF-8", nullptr)) {
        if (locale_ != nullptr)
            previous_ = ::uselocale(locale_);
    }
    ~Utf8Locale() {
        if (locale_ != nullptr) {
            ::uselocale(previous_);
            ::freelocale(locale_);
        }
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    bool Ok() const { return locale_ != nullptr; }

private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};

TEST(CellScreen, TextTakesItsDisplayWidth) {
    Utf8Locale utf8;
    ASSERT_TRUE(utf8.Ok());
    EXPECT_EQ(term::DisplayWidth("13:05:09"), 8);
    // Two wide characters and six narrow ones: 10 columns in 8 characters.
    EXPECT_EQ(term::DisplayWidth("\u5348\u5f8c1:05:09"), 11);
    const term::TCellLine cells = term::TextCells("\u5348x");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].Glyph.View(), "\u5348");
    EXPECT_EQ(cells[1].Glyph.View(), "");
    // A byte that is no character takes one column.
    EXPECT_EQ(term::DisplayWidth("a\xff"), 2);

    // A wide character cut by the screen's edge leaves a blank.
    term::TCellScreen screen(3, 1);
    screen.Put(0, 2, term::TextCells("\u5348"));
    EXPECT_EQ(screen.At(2, 0).Glyph.View(), " ");
}

// What a captured pane looks like, cell by cell: a block as the colours of its four quarters, any other
// character with its colours. Two ways of writing the same look read the same.
std::vector<std::string> Look(const std::string& capture) {
    std::vector<std::string> cells;
    std::string fg = "39", bg = "49";
    for (std::size_t i = 0; i < capture.size();) {
        if (capture.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = capture.find('m', i);
            std::istringstream params(capture.substr(i + 2, end - i - 2));
            std::vector<std::string> n;
            for (std::string part; std::getline(params, part, ';');)
                n.push_back(part);
            for (std::size_t k = 0; k < n.size(); ++k) {
                if (n[k] == "0" || n[k].empty()) {
                    fg = "39";
                    bg = "49";
                } else if ((n[k] == "38" || n[k] == "48") && k + 2 < n.size()) {
                    (n[k] == "38" ? fg : bg) = n[k + 1] + ";" + n[k + 2];
                    k += 2;
                } else {
                    (n[k][0] == '3' ? fg : bg) = n[k];
                }
            }
            i = end + 1;
            continue;
        }
        const std::size_t length = (capture[i] & 0x80) == 0 ? 1 : (capture[i] & 0xE0) == 0xC0 ? 2 : 3;
        const std::string glyph = capture.substr(i, length);
        i += length;
        const std::optional<int> mask = termtest::QuadrantMask(glyph);
        if (glyph == "\n") {
            cells.push_back(glyph);
            continue;
        }
        if (!mask) {
            cells.push_back(glyph + "/" + fg + "/" + bg);
            continue;
        }
        std::string quarters;
        for (const int bit : {1, 2, 4, 8})
            quarters += ((*mask & bit) != 0 ? fg : bg) + " ";
        cells.push_back(quarters);
    }
    while (!cells.empty() && cells.back() == "\n")
        cells.pop_back(); // blank lines at the end, which tmux gives or not
    return cells;
}

class ScreenPainter : public termtest::TmuxTest<int> {
protected:
    tk::VirtualTimerService timers;
    tk::ScopedTimerService timerScope{timers};
    tk::RecordingMessageService messages;
    tk::ScopedMessageService messageScope{messages};

    // The clock's panel showing `line`, with a text under it, on a screen of 60 by 16.
    term::TCellScreen Face(const std::string& line, const std::string& text) {
        lcd::TLCDScreen s;
        s.SetColor(tk::clBlack);
        s.SetPixelOn(tk::clLime);
        s.SetPixelOff(tk::clGreen);
        s.SetPixelWidth(2);
        s.SetPixelHeight(2);
        s.SetNoOfChars(19);
        s.Lines().Add(line);
        s.Paint();
        term::TCellScreen screen(60, 16);
        const auto cells = term::FaceCells(term::SampleDots(s), term::TDrawStyle::For(profile), tk::clBlack);
        for (std::size_t i = 0; i < cells.size(); ++i)
            screen.Put(9 + static_cast<int>(i), 1, cells[i]);
        screen.Put(14, 26, term::TextCells(text));
        return screen;
    }
    // What a pane of 60 by 16 shows after the bytes; `modes` for stty first.
    std::string Shown(const std::string& bytes, const std::string& modes = "-echo") {
        const std::filesystem::path file = dir / ("bytes" + std::to_string(++serial_));
        termtest::WriteText(file, bytes);
        TmuxPane pane("stty " + modes + "; cat '" + file.string() + "'; touch '" + file.string() +
                          ".done'; exec sleep 600",
                      60, 16, {"TERM=tmux-256color"});
        EXPECT_TRUE(pane.Started());
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(file.string() + ".done"); }));
        return pane.Capture();
    }

    term::TTerminalProfile profile = term::ProfileFor({"tmux-256color", nullptr, nullptr, true});

private:
    int serial_ = 0;
};

// After the first screen, only the changed cells are sent, and the terminal shows what a whole drawing of
// the second screen shows.
TEST_F(ScreenPainter, SendsOnlyTheChangedCellsAndTheTerminalShowsTheNewScreen) {
    Utf8Locale utf8;
    const term::TCellScreen first = Face("01101:000101:001001", "13:05:09");
    const term::TCellScreen second = Face("01101:000101:001010", "13:05:10");

    term::TScreenPainter painter(profile);
    const std::string whole = painter.Paint(first);
    const std::string update = painter.Paint(second);
    EXPECT_EQ(painter.Paint(second), "") << "an unchanged screen sends nothing";
    // Two characters of the face and two of the text changed, of 57 by 4 cells and 8 characters.
    EXPECT_LT(update.size() * 8, whole.size()) << update.size() << " of " << whole.size();

    term::TScreenPainter fresh(profile);
    EXPECT_EQ(Look(Shown(whole + update)), Look(Shown(fresh.Paint(second))));
    // Where a line feed keeps the column, the cursor goes one line down by it where that is shorter.
    term::TScreenPainter down(profile);
    down.SetLineFeedKeepsColumn(true);
    const std::string wholeDown = down.Paint(first);
    const std::string updateDown = down.Paint(second);
    EXPECT_LT(updateDown.size(), update.size());
    EXPECT_EQ(Look(Shown(wholeDown + updateDown, "-echo -onlcr")),
              Look(Shown(term::TScreenPainter(profile).Paint(second))));
    // Drawn again whole after Invalidate, the same as a painter that starts afresh.
    painter.Invalidate();
    EXPECT_EQ(painter.Paint(second), term::TScreenPainter(profile).Paint(second));
}

} // namespace
