#pragma once

#include "lcd/LCDTypes.h"
#include "tk/Bitmap.h"
#include "tk/Color.h"
#include "tk/GraphicControl.h"
#include "tk/Properties.h"
#include "tk/StringList.h"
#include "tk/Timer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lcd {

class TLCDAnimator;

// Number of attribute control characters (codes 10 to 20) in a line, as an 8-bit count.
std::uint8_t CountControlChars(std::string_view text);
// The largest CountControlChars over the lines of a list, 0 for an empty list.
std::uint8_t MaxControlChars(const tk::TStringList& list);

// Which routine the animation timer calls.
enum class TAnimationStep { AnimationTick, InfoPanelOnStep, InfoPanelOffStep };

// A dot-matrix LCD panel: NoOfLines lines of NoOfChars character cells drawn from built-in character sets,
// with inverse and blinking text switched by control characters in the text, and a script-driven animation
// engine.
class TLCDScreen : public tk::TGraphicControl {
public:
    explicit TLCDScreen(tk::TComponent* owner = nullptr);
    ~TLCDScreen() override;

    // The published properties in declaration order, with the base control's position and size first.
    static const tk::TPropertyTable& PropertyTable();

    // --- Published properties
    // -------------------------------------------------------------------------------
    std::string About() const { return "About LCDScreen"; }
    void SetAbout(const std::string&) {}
    std::uint32_t AnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(std::uint32_t value);
    bool AnimationEnabled() const { return FAnimationEnabled; }
    void SetAnimationEnabled(bool value);
    bool AnimationRepeating() const { return FAnimationRepeating; }
    void SetAnimationRepeating(bool value);
    tk::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(tk::TColor value);
    std::uint8_t BorderSpace() const { return FBorderSpace; }
    void SetBorderSpace(std::uint8_t value);
    TLCDBorder BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TLCDBorder value);
    std::uint8_t CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(std::uint8_t value);
    tk::TColor Color() const { return FColor; }
    void SetColor(tk::TColor value);
    TDotMatrix DotMatrix() const { return FDotMatrix; }
    void SetDotMatrix(TDotMatrix value);
    TDotMatrixBorders DotMatrixBorders() const { return FDotMatrixBorders; }
    void SetDotMatrixBorders(TDotMatrixBorders value);
    THorzScrollMode HorzScrollMode() const { return FHorzScrollMode; }
    void SetHorzScrollMode(THorzScrollMode value);
    std::int8_t Intensity() const { return FIntensity; }
    void SetIntensity(std::int8_t value);
    TLCDAnimator* LCDAnimator() const { return FLCDAnimator; }
    void SetLCDAnimator(TLCDAnimator* value);
    const tk::TStringList& Lines() const { return *FLines; }
    tk::TStringList& Lines() { return *FLines; }
    // Copies the given lines into the owned list (always a change).
    void SetLines(const tk::TStringList& value);
    std::uint8_t LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(std::uint8_t value);
    std::uint8_t NoOfLines() const { return FNoOfLines; }
    void SetNoOfLines(std::uint8_t value);
    std::uint8_t NoOfChars() const { return FNoOfChars; }
    void SetNoOfChars(std::uint8_t value);
    std::uint8_t PixelHeight() const { return FPixelHeight; }
    void SetPixelHeight(std::uint8_t value);
    tk::TColor PixelOff() const { return FPixelOff; }
    void SetPixelOff(tk::TColor value);
    tk::TColor PixelOn() const { return FPixelOn; }
    void SetPixelOn(tk::TColor value);
    TPixelShape PixelShape() const { return FPixelShape; }
    void SetPixelShape(TPixelShape value);
    TPixelSize PixelSize() const { return FPixelSize; }
    void SetPixelSize(TPixelSize value);
    std::uint8_t PixelSpacing() const { return FPixelSpacing; }
    void SetPixelSpacing(std::uint8_t value);
    std::uint8_t PixelWidth() const { return FPixelWidth; }
    void SetPixelWidth(std::uint8_t value);
    TSpecialEffects SpecialEffects() const { return FSpecialEffects; }
    void SetSpecialEffects(TSpecialEffects value);

    // --- Derived and working state, read-only
    // ----------------------------------------------------------------
    std::int32_t LastWidth() const { return FLastWidth; }
    std::int32_t LastHeight() const { return FLastHeight; }
    std::int32_t CellWidth() const { return FCellWidth; }
    std::int32_t CellHeight() const { return FCellHeight; }
    std::uint8_t DotWidth() const { return FDotWidth; }
    std::uint8_t DotHeight() const { return FDotHeight; }
    std::uint8_t DotColumns() const { return FDotColumns; }
    std::uint8_t DotRows() const { return FDotRows; }
    const tk::TStringList& DisplayLines() const { return *FDisplayLines; }
    tk::TStringList& DisplayLines() { return *FDisplayLines; }
    tk::TTimer& AnimationTimer() { return *FAnimationTimer; }
    const tk::TTimer& AnimationTimer() const { return *FAnimationTimer; }
    TAnimationStep AnimationHandler() const { return FAnimationHandler; }
    const tk::TBitmap& UnlitCell() const { return *FUnlitCell; }
    const tk::TBitmap& LitCell() const { return *FLitCell; }
    tk::TColor LitColor() const { return FLitColor; }
    tk::TColor UnlitColor() const { return FUnlitColor; }
    std::uint16_t InfoPanelColumn() const { return FInfoPanelColumn; }
    bool BlinkPhase() const { return FBlinkPhase; }
    bool BlinkActive() const { return FBlinkActive; }
    bool InverseActive() const { return FInverseActive; }

    // --- Operations
    // ------------------------------------------------------------------------------------------
    void Paint() override;
    void Notification(tk::TComponent& component, tk::TOperation operation) override;

    // Sizes: effective dot and cell size, counts from an outside resize, size from the counts.
    void UpdateGeometry();
    // The two dot colours from PixelOn, PixelOff and Intensity; ends with BuildCells.
    void UpdatePixelColors();
    // Dots per cell, geometry, and the unlit and lit cell bitmaps.
    void BuildCells();
    // DisplayLines afresh from Lines, padded, repainted.
    void LinesChanged();
    void PadDisplayLines();

    // Draws NoOfLines lines of NoOfChars cells into the off-screen bitmap.
    void DrawLines(tk::TBitmap& target);
    void DrawChar(tk::TBitmap& target, int x, int y, std::uint8_t code);

    // The animation engine: one script line per timer event.
    void AnimationTick(tk::TComponent& Sender);
    void HorzScroll(std::int8_t n);
    void VertScroll(std::int8_t n);
    void ResetDisplay();
    void InfoPanelOnStep(tk::TComponent& Sender);
    void InfoPanelOffStep(tk::TComponent& Sender);

    // Puts the given routine into the animation timer's handler slot.
    void SetAnimationHandler(TAnimationStep step);

private:
    // Fields in declaration order; stored properties carry the property's name.
    TPixelSize FPixelSize = TPixelSize::pixCustom;
    TPixelShape FPixelShape = TPixelShape::psSquare;
    TDotMatrix FDotMatrix = TDotMatrix::mat5x7;
    std::uint8_t FPixelSpacing = 0;
    std::uint8_t FCharSpacing = 0;
    std::uint8_t FLineSpacing = 0;
    std::uint8_t FBorderSpace = 0;
    std::uint8_t FNoOfLines = 0;
    std::uint8_t FNoOfChars = 0;
    tk::TColor FColor = 0;
    tk::TColor FPixelOn = 0;
    tk::TColor FPixelOff = 0;
    std::int8_t FIntensity = 0;
    std::uint8_t FPixelWidth = 0;
    std::uint8_t FPixelHeight = 0;
    TLCDBorder FBorderStyle = TLCDBorder::bsRaised;
    tk::TColor FBorderColor = 0;
    std::int32_t FLastWidth = 0;
    std::int32_t FLastHeight = 0;
    std::int32_t FCellWidth = 0;
    std::int32_t FCellHeight = 0;
    std::uint8_t FDotWidth = 0;
    std::uint8_t FDotHeight = 0;
    std::uint8_t FDotColumns = 0;
    std::uint8_t FDotRows = 0;
    std::unique_ptr<tk::TStringList> FLines;
    std::unique_ptr<tk::TStringList> FDisplayLines;
    THorzScrollMode FHorzScrollMode = THorzScrollMode::smIndependant;
    std::unique_ptr<tk::TTimer> FAnimationTimer;
    std::unique_ptr<tk::TBitmap> FUnlitCell;
    std::unique_ptr<tk::TBitmap> FLitCell;
    tk::TColor FLitColor = 0;
    tk::TColor FUnlitColor = 0;
    // Wider than a byte so that a sweep over 254 or 255 characters can reach its end position.
    std::uint16_t FInfoPanelColumn = 0;
    TLCDAnimator* FLCDAnimator = nullptr;
    bool FAnimationEnabled = false;
    std::uint32_t FAnimationDelay = 0;
    bool FAnimationRepeating = false;
    bool FBlinkPhase = false;
    bool FBlinkActive = false;
    bool FInverseActive = false;
    TDotMatrixBorders FDotMatrixBorders;
    TSpecialEffects FSpecialEffects;

    TAnimationStep FAnimationHandler = TAnimationStep::AnimationTick;

    void SettlePendingResize();

    // --- Painting's private state (Paint.cpp, Cells.cpp) ---

    // One dot of the prepared cells (squares under psShaped) or of a glyph (round under psShaped), its box
    // at (x, y) on the canvas, in the canvas's pen and brush colour.
    // One dot with its top-left pixel at (x, y): a single pixel under pix1x1, else an ellipse or a box.
    void DrawDot(tk::TCanvas& canvas, int x, int y, bool round) const;
    // The cell of a glyph code drawn dot by dot: base cell, then the glyph's lit dots.
    void ComposeChar(tk::TBitmap& target, int x, int y, std::uint8_t code, bool inverse) const;
    // The finished picture that DrawChar copies for a code, made on first use; null when the glyph has to be
    // drawn dot by dot.
    const tk::TBitmap* PrepareCellPicture(std::uint8_t code, bool inverse);
    void ClearGlyphCells();

    // The face is composed here on every paint; kept between paints so that a paint allocates nothing.
    tk::TBitmap FFace;
    // Finished glyph cells by code, normal and inverse, exactly as ComposeChar draws them, so that a
    // character costs one block copy. Cleared by BuildCells; bounded in total size.
    std::array<std::unique_ptr<tk::TBitmap>, 2 * 256> FGlyphCells;
    std::size_t FGlyphCellPixels = 0;
    // What DrawChar copies for each code, normal and inverse: a glyph cell above or a base cell.
    std::array<const tk::TBitmap*, 2 * 256> FCellPictures{};

    // --- Animation's private state (Animator.cpp, Engine.cpp, Scrolling.cpp) ---
    // The linked animator as the component whose removal notice clears the link; compared by address only,
    // since the notice arrives while the animator is being destroyed.
    tk::TComponent* FLCDAnimatorComponent = nullptr;
    // Clears the link and the removal notice asked for it.
    void UnlinkAnimator();
    // One statement of a script line, matched against the command words in their fixed order.
    void RunStatement(const std::string& command, std::int32_t argument, tk::TComponent& Sender);
    // Puts a sweep step into the timer slot and runs its first step at once.
    void StartSweep(TAnimationStep step, tk::TComponent& Sender);
    // One sweep step: `edit` changes each shown line at the sweep's column; then the repaint, and the move to
    // the next column, which after the last one hands the timer back to the script.
    void SweepStep(const std::function<void(std::string& line, int index, std::size_t column)>& edit);
};

} // namespace lcd
