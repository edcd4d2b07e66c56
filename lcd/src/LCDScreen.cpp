// SPDX-License-Identifier: MIT
#include "lcd/LCDScreen.h"

#include "CellPictureCache.h"
#include "tk/Messages.h"

namespace lcd {

// Sets up and tears down the display control and applies changes to its settings. Most setters
// return early on an unchanged value, store the new one and then refresh what depends on it:
// BuildCells for the look of the cells, UpdatePixelColors for pixel colours and intensity,
// LinesChanged for the text, Paint for the rest. Text takes its own path: SetLines writes to
// FLines, whose change handler copies it to FDisplayLines, pads it and paints. One timer drives
// both the script and the info panel sweeps, through whichever handler SetAnimationHandler has
// installed.
TLCDScreen::TLCDScreen(tk::TComponent* owner) : tk::TGraphicControl(owner) {
    FCellPictures = std::make_unique<TCellPictureCache>();
    FLines = std::make_unique<tk::TStringList>();
    FDisplayLines = std::make_unique<tk::TStringList>();
    FDisplayLines->Assign(*FLines);
    FLines->OnChange = [this](tk::TStringList&) {
        LinesChanged();
    };

    // Plain field writes: no setter, message or repaint runs yet.
    FPixelWidth = 2;
    FPixelHeight = 2;
    FCharSpacing = 1;
    FLineSpacing = 1;
    FPixelSpacing = 1;
    FBorderSpace = 3;
    FNoOfLines = 1;
    FNoOfChars = 10;
    FBorderStyle = TLCDBorder::bsLowered;
    FBorderColor = tk::clBlack;
    FColor = tk::clSilver;
    FPixelOn = tk::clBlack;
    FPixelOff = 0xAAAAAA;
    FIntensity = 127;

    // Needs both pixel colours and the intensity in place; the setters of these three call it
    // again.
    UpdatePixelColors();

    // Disabled before it gets its interval and handler, so it never starts on the way.
    FAnimationTimer = std::make_unique<tk::TTimer>(this);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(250);
    SetAnimationHandler(TAnimationStep::AnimationTick);
    // Has to equal the timer's interval from the start: SetAnimationDelay compares with this field
    // and leaves the timer alone when the value is the same.
    FAnimationDelay = 250;
    FAnimationEnabled = false;
    FAnimationRepeating = false;
    // StartSweep turns this 0 into column 1 before the first step of a sweep.
    FInfoPanelColumn = 0;
}

TLCDScreen::~TLCDScreen() {
    // The timer goes first so that no step can run any more.
    FAnimationTimer.reset();
    FDisplayLines.reset();
    FLines.reset();
    FUnlitCell.reset();
    FLitCell.reset();
}

void TLCDScreen::SetAnimationDelay(std::uint32_t value) {
    if (value == FAnimationDelay)
        return;
    // The timer first: when it cannot start, the stored value stays as it was.
    FAnimationTimer->SetInterval(value);
    FAnimationDelay = value;
}

void TLCDScreen::SetAnimationEnabled(bool value) {
    if (value == FAnimationEnabled)
        return;
    // The timer first here too: if it throws, the flag keeps its old value. AnimationTick comes
    // through here with false after the last line of a script that does not repeat.
    FAnimationTimer->SetEnabled(value);
    FAnimationEnabled = value;
}

void TLCDScreen::SetAnimationRepeating(bool value) {
    // AnimationTick reads the flag at the last script line, so a change in mid-run decides how the
    // current pass ends.
    FAnimationRepeating = value;
}

void TLCDScreen::SetBorderColor(tk::TColor value) {
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    Paint();
}

void TLCDScreen::SetBorderSpace(std::uint8_t value) {
    if (value == FBorderSpace)
        return;
    FBorderSpace = value;
    Paint();
}

void TLCDScreen::SetBorderStyle(TLCDBorder value) {
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    Paint();
}

void TLCDScreen::SetCharSpacing(std::uint8_t value) {
    if (value == FCharSpacing)
        return;
    FCharSpacing = value;
    Paint();
}

void TLCDScreen::SetColor(tk::TColor value) {
    if (value == FColor)
        return;
    FColor = value;
    BuildCells();
    // While the animation is enabled the repaint is left to AnimationTick, which ends in Paint
    // when an animator is linked. The colour, intensity and special effects setters share this
    // rule.
    if (!FAnimationEnabled)
        Paint();
}

void TLCDScreen::SetDotMatrix(TDotMatrix value) {
    if (value == FDotMatrix)
        return;
    FDotMatrix = value;
    BuildCells();
}

void TLCDScreen::SetDotMatrixBorders(TDotMatrixBorders value) {
    if (value == FDotMatrixBorders)
        return;
    FDotMatrixBorders = value;
    BuildCells();
}

void TLCDScreen::SetHorzScrollMode(THorzScrollMode value) {
    if (value == FHorzScrollMode)
        return;
    FHorzScrollMode = value;
    // Padding depends on the mode. LinesChanged copies Lines afresh before it pads, so blanks
    // added under the former mode do not stay.
    LinesChanged();
}

void TLCDScreen::SetIntensity(std::int8_t value) {
    if (value == FIntensity)
        return;
    FIntensity = value;
    UpdatePixelColors();
    if (!FAnimationEnabled)
        Paint();
}

void TLCDScreen::SetLines(const tk::TStringList& value) {
    FLines->Assign(value);
}

void TLCDScreen::SetLineSpacing(std::uint8_t value) {
    if (value == FLineSpacing)
        return;
    FLineSpacing = value;
    Paint();
}

void TLCDScreen::SetNoOfLines(std::uint8_t value) {
    if (value == 0) {
        tk::ShowErrorMessage("Display needs at least one line!");
        return;
    }
    // Has to run before the comparison, because it can change FNoOfLines. If the field holds 2 and
    // a pending resize makes it 4, a request for 2 is a real change that an earlier comparison
    // would drop.
    SettlePendingResize();
    if (value == FNoOfLines)
        return;
    FNoOfLines = value;
    // LinesChanged adds empty lines up to the new count and ends in Paint itself, so either branch
    // paints.
    if (FAnimationTimer->Enabled())
        LinesChanged();
    else
        Paint();
}

void TLCDScreen::SetNoOfChars(std::uint8_t value) {
    if (value == 0) {
        tk::ShowErrorMessage("Display needs at least one character!");
        return;
    }
    SettlePendingResize();
    if (value == FNoOfChars)
        return;
    FNoOfChars = value;
    // Both scroll modes derive the padded length from FNoOfChars, so with the timer on the lines
    // are padded anew.
    if (FAnimationTimer->Enabled())
        LinesChanged();
    else
        Paint();
}

// A size set from outside (a stored size, a designer's drag) turns into counts at the next geometry update. A
// count written before that update would be overridden by it; settling the size first lets the written count
// take over, as a stored count must.
void TLCDScreen::SettlePendingResize() {
    // UpdateGeometry ends by recording the size, so a second call finds nothing left to settle.
    if (Width() != FLastWidth || Height() != FLastHeight)
        UpdateGeometry();
}

void TLCDScreen::SetPixelHeight(std::uint8_t value) {
    // Outside pixCustom the value is dropped without a message, even 0, since UpdateGeometry fills
    // the field from the chosen size.
    if (FPixelSize != TPixelSize::pixCustom)
        return;
    if (value == FPixelHeight)
        return;
    if (value == 0) {
        tk::ShowErrorMessage("Display pixel height must be 1 or more!");
        return;
    }
    FPixelHeight = value;
    BuildCells();
}

void TLCDScreen::SetPixelWidth(std::uint8_t value) {
    if (FPixelSize != TPixelSize::pixCustom)
        return;
    if (value == FPixelWidth)
        return;
    if (value == 0) {
        tk::ShowErrorMessage("Display pixel width must be 1 or more!");
        return;
    }
    FPixelWidth = value;
    BuildCells();
}

void TLCDScreen::SetPixelOff(tk::TColor value) {
    if (value == FPixelOff)
        return;
    FPixelOff = value;
    UpdatePixelColors();
    if (!FAnimationEnabled)
        Paint();
}

void TLCDScreen::SetPixelOn(tk::TColor value) {
    if (value == FPixelOn)
        return;
    FPixelOn = value;
    UpdatePixelColors();
    if (!FAnimationEnabled)
        Paint();
}

void TLCDScreen::SetPixelShape(TPixelShape value) {
    if (value == FPixelShape)
        return;
    FPixelShape = value;
    BuildCells();
    Paint();
}

void TLCDScreen::SetPixelSize(TPixelSize value) {
    if (value == FPixelSize)
        return;
    // On leaving pixCustom, the next UpdateGeometry overwrites the custom width and height with
    // those of the chosen size.
    FPixelSize = value;
    BuildCells();
}

void TLCDScreen::SetPixelSpacing(std::uint8_t value) {
    if (value == FPixelSpacing)
        return;
    FPixelSpacing = value;
    BuildCells();
}

void TLCDScreen::SetSpecialEffects(TSpecialEffects value) {
    if (value == FSpecialEffects)
        return;
    FSpecialEffects = value;
    BuildCells();
    if (!FAnimationEnabled)
        Paint();
}

} // namespace lcd
