// SPDX-License-Identifier: MIT
#include "ControlCodes.h"
#include "lcd/LCDScreen.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace lcd {

namespace {

constexpr char Blank = code::Char(code::Blank);
constexpr char FullCell = code::Char(code::FullCell);

// Rotates a line as a ring: the first k characters go to the end. Nothing moves unless 0 < k < length.
void RotateLeft(std::string& s, int k) {
    if (k > 0 && static_cast<std::size_t>(k) < s.size())
        std::rotate(s.begin(), s.begin() + k, s.end());
}

// The last k characters go to the front. Nothing moves unless 0 < k < length.
void RotateRight(std::string& s, int k) {
    if (k > 0 && static_cast<std::size_t>(k) < s.size())
        std::rotate(s.begin(), s.end() - k, s.end());
}

} // namespace

void TLCDScreen::HorzScroll(std::int8_t n) {
    const int shown = std::min<int>(FNoOfLines, FDisplayLines->Count());
    const int cells = std::abs(int{n});
    for (int i = 0; i < shown; ++i) {
        std::string s = (*FDisplayLines)[i];
        const std::size_t side = std::min<std::size_t>(static_cast<std::size_t>(cells), s.size());
        // Control characters on the side that wraps round take no cell: widen the move by their number so
        // the text moves by whole cells and carries its attribute switches along.
        if (n < 0) {
            const int c = CountControlChars(std::string_view(s).substr(0, side));
            RotateLeft(s, std::abs(int{static_cast<std::int8_t>(n - c)}));
        } else {
            const int c = CountControlChars(std::string_view(s).substr(s.size() - side));
            RotateRight(s, static_cast<std::int8_t>(n + c));
        }
        FDisplayLines->Put(i, std::move(s));
    }
}

void TLCDScreen::VertScroll(std::int8_t n) {
    if (FDisplayLines->Empty())
        return;
    const int steps = std::abs(int{n});
    for (int step = 0; step < steps; ++step) {
        if (n < 0) {
            FDisplayLines->Add((*FDisplayLines)[0]);
            FDisplayLines->Delete(0);
        } else {
            const int last = FDisplayLines->Count() - 1;
            FDisplayLines->Insert(0, (*FDisplayLines)[last]);
            FDisplayLines->Delete(last + 1);
        }
    }
}

void TLCDScreen::ResetDisplay() {
    LinesChanged();
}

void TLCDScreen::InfoPanelOnStep(tk::TComponent&) {
    SweepStep([this](std::string& s, int i, std::size_t p) {
        if (s.size() >= p)
            s[p - 1] = Blank;
        else
            s += Blank;
        if (p > 1 && i < FLines->Count() && s.size() >= p - 1) {
            const std::string& source = (*FLines)[i];
            s[p - 2] = source.size() >= p - 1 ? source[p - 2] : Blank;
        }
    });
}

void TLCDScreen::InfoPanelOffStep(tk::TComponent&) {
    SweepStep([](std::string& s, int, std::size_t p) {
        if (s.size() > p)
            s[p - 1] = Blank;
        else
            s += Blank;
        if (p > 1 && s.size() > p - 1)
            s[p - 2] = FullCell;
    });
}

void TLCDScreen::SweepStep(
    const std::function<void(std::string& line, int index, std::size_t column)>& edit) {
    // A step called outside a running sweep starts one.
    if (FInfoPanelColumn == 0)
        FInfoPanelColumn = 1;
    const std::size_t p = FInfoPanelColumn;
    const int shown = std::min<int>(FNoOfLines, FDisplayLines->Count());
    for (int i = 0; i < shown; ++i) {
        std::string s = (*FDisplayLines)[i];
        edit(s, i, p);
        FDisplayLines->Put(i, std::move(s));
    }
    Paint();
    ++FInfoPanelColumn;
    // Past the end also ends it: NoOfChars may have shrunk while the sweep ran.
    if (FInfoPanelColumn >= FNoOfChars + 2) {
        SetAnimationHandler(TAnimationStep::AnimationTick);
        FInfoPanelColumn = 0;
    }
}

} // namespace lcd
