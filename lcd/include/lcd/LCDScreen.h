// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/LCDTypes.h"
#include "tk/Bitmap.h"
#include "tk/Color.h"
#include "tk/Export.h"
#include "tk/GraphicControl.h"
#include "tk/Properties.h"
#include "tk/StringList.h"
#include "tk/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lcd {

class TLCDAnimator;
class TCellPictureCache;

/// Number of attribute control characters (codes 10 to 20) in a line, as an 8-bit count that wraps.
KELVOR_LCD_EXPORT std::uint8_t CountControlChars(std::string_view text);
/// The largest CountControlChars over the lines of a list; 0 for an empty list.
KELVOR_LCD_EXPORT std::uint8_t MaxControlChars(const tk::TStringList& list);

/// Which routine the animation timer calls: the script step, or a step of an info-panel sweep.
enum class TAnimationStep { AnimationTick, InfoPanelOnStep, InfoPanelOffStep };

/// A dot-matrix LCD panel: NoOfLines lines of NoOfChars character cells drawn from built-in character sets,
/// with inverse and blinking text switched by control characters in the text, and an animation engine that
/// runs the script of a linked TLCDAnimator, one line per timer event.
///
/// Every setter does nothing for an unchanged value. "Rebuilds" below means the dot cells are made afresh and
/// the geometry updated (the size may change; the new cells show at the next paint); "repaints" means Paint
/// runs at once; "unless animating" means only while AnimationEnabled is false.
class KELVOR_LCD_EXPORT TLCDScreen : public tk::TGraphicControl {
public:
    /// A panel of 10 by 1 cells, 157 by 28 pixels, its animation timer stopped.
    explicit TLCDScreen(tk::TComponent* owner = nullptr);
    ~TLCDScreen() override;

    /// The published properties in load order, the base control's position and size first.
    static const tk::TPropertyTable& PropertyTable();

    // --- Published properties -------------------------------------------------------------------------
    std::string About() const { return "About LCDScreen"; } ///< Fixed text; writes are ignored.
    void SetAbout(const std::string&) {}
    /// Animation step interval in milliseconds; when the timer refuses it, the old value stays.
    std::uint32_t AnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(std::uint32_t value);
    /// Runs or stops the animation timer; when the timer cannot start, the old value stays.
    bool AnimationEnabled() const { return FAnimationEnabled; }
    void SetAnimationEnabled(bool value);
    /// Whether the script starts again after its last line; otherwise the animation stops there.
    bool AnimationRepeating() const { return FAnimationRepeating; }
    void SetAnimationRepeating(bool value);
    tk::TColor BorderColor() const { return FBorderColor; } ///< Frame colour under bsSingle; repaints.
    void SetBorderColor(tk::TColor value);
    std::uint8_t BorderSpace() const { return FBorderSpace; } ///< Margin inside the frame; repaints.
    void SetBorderSpace(std::uint8_t value);
    TLCDBorder BorderStyle() const { return FBorderStyle; } ///< Frame style; repaints.
    void SetBorderStyle(TLCDBorder value);
    std::uint8_t CharSpacing() const { return FCharSpacing; } ///< Gap between cells; repaints.
    void SetCharSpacing(std::uint8_t value);
    tk::TColor Color() const { return FColor; } ///< Background; rebuilds, repaints unless animating.
    void SetColor(tk::TColor value);
    TDotMatrix DotMatrix() const { return FDotMatrix; } ///< Character set and dot grid; rebuilds.
    void SetDotMatrix(TDotMatrix value);
    TDotMatrixBorders DotMatrixBorders() const { return FDotMatrixBorders; } ///< Extra dots; rebuilds.
    void SetDotMatrixBorders(TDotMatrixBorders value);
    /// How lines are padded and scrolled; takes the lines afresh and repaints.
    THorzScrollMode HorzScrollMode() const { return FHorzScrollMode; }
    void SetHorzScrollMode(THorzScrollMode value);
    /// Strength of lit dots; negative swaps lit and unlit. Rebuilds, repaints unless animating.
    std::int8_t Intensity() const { return FIntensity; }
    void SetIntensity(std::int8_t value);
    /// The script source, not owned; the link clears itself when the animator goes. Linking resets the
    /// engine (an abandoned sweep hands the timer back to the script) and, at design time, asks before
    /// linking a script marked faulty.
    TLCDAnimator* LCDAnimator() const { return FLCDAnimator; }
    void SetLCDAnimator(TLCDAnimator* value);
    /// The text, one entry per line. Every change of the list takes the lines afresh and repaints.
    const tk::TStringList& Lines() const { return *FLines; }
    tk::TStringList& Lines() { return *FLines; }
    void SetLines(const tk::TStringList& value); ///< Copies the lines into the owned list: always a change.
    std::uint8_t LineSpacing() const { return FLineSpacing; } ///< Gap between lines; repaints.
    void SetLineSpacing(std::uint8_t value);
    /// Lines shown, 1 to 255; 0 is refused with a message. Repaints (takes the lines afresh while animating).
    std::uint8_t NoOfLines() const { return FNoOfLines; }
    void SetNoOfLines(std::uint8_t value);
    /// Cells per line, as NoOfLines.
    std::uint8_t NoOfChars() const { return FNoOfChars; }
    void SetNoOfChars(std::uint8_t value);
    /// Dot height under pixCustom (ignored otherwise); 0 is refused with a message. Rebuilds.
    std::uint8_t PixelHeight() const { return FPixelHeight; }
    void SetPixelHeight(std::uint8_t value);
    tk::TColor PixelOff() const {
        return FPixelOff;
    } ///< Unlit dot colour; rebuilds, repaints unless animating.
    void SetPixelOff(tk::TColor value);
    tk::TColor PixelOn() const { return FPixelOn; } ///< Lit dot colour; rebuilds, repaints unless animating.
    void SetPixelOn(tk::TColor value);
    TPixelShape PixelShape() const { return FPixelShape; } ///< Dot shape; rebuilds and repaints.
    void SetPixelShape(TPixelShape value);
    /// Square dots of N pixels (copied into PixelWidth and PixelHeight), or pixCustom. Rebuilds.
    TPixelSize PixelSize() const { return FPixelSize; }
    void SetPixelSize(TPixelSize value);
    std::uint8_t PixelSpacing() const { return FPixelSpacing; } ///< Gap between dots; rebuilds.
    void SetPixelSpacing(std::uint8_t value);
    std::uint8_t PixelWidth() const { return FPixelWidth; } ///< As PixelHeight, across.
    void SetPixelWidth(std::uint8_t value);
    /// The attributes the control codes switch; rebuilds, repaints unless animating.
    TSpecialEffects SpecialEffects() const { return FSpecialEffects; }
    void SetSpecialEffects(TSpecialEffects value);

    // --- State that follows from the properties, read-only --------------------------------------------
    std::int32_t LastWidth() const { return FLastWidth; }   ///< Width at the end of the last layout.
    std::int32_t LastHeight() const { return FLastHeight; } ///< Height at the end of the last layout.
    std::int32_t CellWidth() const { return FCellWidth; }   ///< Pixels across one cell.
    std::int32_t CellHeight() const { return FCellHeight; } ///< Pixels down one cell.
    std::uint8_t DotWidth() const { return FDotWidth; }     ///< Pixels across one dot.
    std::uint8_t DotHeight() const { return FDotHeight; }   ///< Pixels down one dot.
    std::uint8_t DotColumns() const { return FDotColumns; } ///< Dots across a cell, border dots included.
    std::uint8_t DotRows() const { return FDotRows; }       ///< Dots down a cell, border dots included.
    const tk::TBitmap& UnlitCell() const { return *FUnlitCell; } ///< A cell with every dot unlit.
    const tk::TBitmap& LitCell() const { return *FLitCell; }     ///< A cell with every dot lit.
    tk::TColor LitColor() const { return FLitColor; }            ///< Effective colour of a lit dot.
    tk::TColor UnlitColor() const { return FUnlitColor; }        ///< Effective colour of an unlit dot.
    /// The padded working copy of Lines that painting draws and the animation edits.
    const tk::TStringList& DisplayLines() const { return *FDisplayLines; }
    const tk::TTimer& AnimationTimer() const { return *FAnimationTimer; } ///< Drives the animation.
    TAnimationStep AnimationHandler() const { return FAnimationHandler; } ///< What the timer runs now.
    std::uint16_t InfoPanelColumn() const { return FInfoPanelColumn; } ///< Sweep column; 0 without a sweep.
    bool BlinkPhase() const {
        return FBlinkPhase;
    } ///< Flips every script step; blinking text is blank while set.

    // --- Operations -----------------------------------------------------------------------------------
    /// Updates the geometry and brings the whole face up to date, then shows it on the surface in one copy.
    /// Does nothing while hidden; draws no cells while disabled. A picture larger than a bitmap can hold
    /// throws tk::EOutOfResources and leaves the surface as it was.
    void Paint() override;
    /// Forgets the linked animator when it is removed.
    void Notification(tk::TComponent& component, tk::TOperation operation) override;

private:
    // Reaches the internals from the tests, and from nothing else.
    friend struct TLCDScreenTestAccess;
    // The routines below are the control's own: KELVOR_LCD_NO_EXPORT keeps them out of the shared library's
    // interface, so that they may change without breaking its users.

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
    TDotMatrixBorders FDotMatrixBorders;
    TSpecialEffects FSpecialEffects;

    TAnimationStep FAnimationHandler = TAnimationStep::AnimationTick;

    // --- Geometry, cells and colours (Geometry.cpp, Cells.cpp) ---
    // Dot and cell size, counts from an outside resize, and the size the counts need.
    KELVOR_LCD_NO_EXPORT void UpdateGeometry();
    // A size set from outside is settled before a written count, so that the count takes over.
    KELVOR_LCD_NO_EXPORT void SettlePendingResize();
    // The two dot colours from PixelOn, PixelOff and Intensity; ends with BuildCells.
    KELVOR_LCD_NO_EXPORT void UpdatePixelColors();
    // Dots per cell, geometry, and the unlit and lit cells.
    KELVOR_LCD_NO_EXPORT void BuildCells();

    // --- Display lines (DisplayLines.cpp) ---
    // DisplayLines afresh from Lines, padded, repainted.
    KELVOR_LCD_NO_EXPORT void LinesChanged();
    KELVOR_LCD_NO_EXPORT void PadDisplayLines();

    // --- Painting (Paint.cpp) ---
    // What each of the NoOfLines by NoOfChars cells is to show, and the picture it is copied from.
    KELVOR_LCD_NO_EXPORT void ResolveCells();
    // Draws the resolved cells into the face.
    KELVOR_LCD_NO_EXPORT void DrawLines(tk::TBitmap& target);
    // One cell: a block copy of its finished `picture` (as resolved for code and inverse), or, where there
    // is none, the base cell and the glyph's dots. Returns the picture the cell shows, or null when it was
    // drawn dot by dot; a cell that `shown` says already shows its picture is left as it is.
    KELVOR_LCD_NO_EXPORT const tk::TBitmap* DrawChar(tk::TBitmap& target, int x, int y, std::uint8_t code,
                                                     bool inverse, const tk::TBitmap* picture,
                                                     const tk::TBitmap* shown);
    // The cell of a glyph code drawn dot by dot: base cell, then the glyph's lit dots.
    KELVOR_LCD_NO_EXPORT void ComposeChar(tk::TBitmap& target, int x, int y, std::uint8_t code,
                                          bool inverse) const;
    // The picture a cell of a code is copied from, made on first use; null when the glyph is drawn dot by
    // dot.
    KELVOR_LCD_NO_EXPORT const tk::TBitmap* PrepareCellPicture(std::uint8_t code, bool inverse);
    // One dot with its top-left pixel at (x, y), in the canvas's colours: a single pixel under pix1x1, else
    // an ellipse or a box.
    KELVOR_LCD_NO_EXPORT void DrawDot(tk::TCanvas& canvas, int x, int y, bool round) const;

    // The face is composed here on every paint; kept between paints so that a paint allocates nothing and
    // copies only the cells that changed.
    tk::TBitmap FFace;
    // What each cell is copied from, and what each cell of the face shows; cleared whenever the cells are
    // rebuilt.
    std::unique_ptr<TCellPictureCache> FCellPictures;

    // --- The animation engine (Animator.cpp, Engine.cpp, Scrolling.cpp) ---
    // One script line per timer event.
    KELVOR_LCD_NO_EXPORT void AnimationTick(tk::TComponent& Sender);
    KELVOR_LCD_NO_EXPORT void HorzScroll(std::int8_t n);
    KELVOR_LCD_NO_EXPORT void VertScroll(std::int8_t n);
    KELVOR_LCD_NO_EXPORT void ResetDisplay();
    KELVOR_LCD_NO_EXPORT void InfoPanelOnStep(tk::TComponent& Sender);
    KELVOR_LCD_NO_EXPORT void InfoPanelOffStep(tk::TComponent& Sender);
    // Puts the given routine into the animation timer's handler slot.
    KELVOR_LCD_NO_EXPORT void SetAnimationHandler(TAnimationStep step);
    // One statement of a script line, matched against the command words in their fixed order.
    KELVOR_LCD_NO_EXPORT void RunStatement(const std::string& command, std::int32_t argument,
                                           tk::TComponent& Sender);
    // Puts a sweep step into the timer slot and runs its first step at once.
    KELVOR_LCD_NO_EXPORT void StartSweep(TAnimationStep step, tk::TComponent& Sender);
    // One sweep step: `edit` changes each shown line at the sweep's column; then the repaint, and the move to
    // the next column, which after the last one hands the timer back to the script.
    KELVOR_LCD_NO_EXPORT void
    SweepStep(const std::function<void(std::string& line, int index, std::size_t column)>& edit);

    // The linked animator as the component whose removal notice clears the link; compared by address only,
    // since the notice arrives while the animator is being destroyed.
    tk::TComponent* FLCDAnimatorComponent = nullptr;
    // Clears the link and the removal notice asked for it.
    KELVOR_LCD_NO_EXPORT void UnlinkAnimator();
};

} // namespace lcd
