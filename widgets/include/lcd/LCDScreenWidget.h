// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// lcd::LCDScreenWidget, the display control as a Qt widget.

#include "lcd/WidgetsExport.h"

#include <QColor>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lcd {

class TLCDScreen;
class TLCDAnimator;

/// A Qt widget that shows one display control (TLCDScreen).
///
/// The widget owns its control and gives access to it through Screen(). Its fixed size and size hint are
/// the control's size, and they follow every change of it (the control sizes itself from its counts, dot
/// sizes and spacings). The control's surface is shown crisp at any device pixel ratio: each surface pixel
/// becomes a whole square of device pixels (the largest whole scale that fits, centred), so dots stay square
/// and evenly spaced at 1.25, 1.5 or 2.
///
/// Everything the control needs runs by itself: its animation timer runs on Qt timers, and its message
/// boxes (a refused value such as 0 for NoOfChars, an error of the animation script) are Qt message boxes
/// unless the program sets a MessageHandler. A script given through SetScript() gets an animator of its own,
/// linked to the control; the animation runs while AnimationEnabled is true.
///
/// The control's published properties are Qt properties of the widget under the same names, so that
/// Designer, QUiLoader, setProperty() and style sheets (`qproperty-NoOfChars: 20`) can set them. Counts
/// and sizes are `int` in 0..255 (Intensity -128..127); a value outside that range is ignored with a Qt
/// warning, while the control's own refusals (0 lines, 0 characters, a dot size of 0) show its message.
/// Colours are QColor (a system colour reads back as its current RGB value). The base control's Enabled,
/// Visible and Hint are the widget's own `enabled`, `visible` and `toolTip`.
///
/// Text: a line of the control is a string of 8-bit character codes. Here a QString stands for it: the
/// characters U+0000 to U+007F for the codes 0 to 127 (so the inverse and blink codes 10 to 13 are
/// `QChar(10)` to `QChar(13)`), the Windows-1252 code page for the codes above 127. See ToControlText().
class KELVOR_LCD_WIDGETS_EXPORT LCDScreenWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(uint AnimationDelay READ AnimationDelay WRITE SetAnimationDelay)
    Q_PROPERTY(bool AnimationEnabled READ AnimationEnabled WRITE SetAnimationEnabled)
    Q_PROPERTY(bool AnimationRepeating READ AnimationRepeating WRITE SetAnimationRepeating)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderSpace READ BorderSpace WRITE SetBorderSpace)
    Q_PROPERTY(TLCDBorder BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int CharSpacing READ CharSpacing WRITE SetCharSpacing)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TDotMatrix DotMatrix READ DotMatrix WRITE SetDotMatrix)
    Q_PROPERTY(TDotMatrixBorders DotMatrixBorders READ DotMatrixBorders WRITE SetDotMatrixBorders)
    Q_PROPERTY(THorzScrollMode HorzScrollMode READ HorzScrollMode WRITE SetHorzScrollMode)
    Q_PROPERTY(int Intensity READ Intensity WRITE SetIntensity)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(int LineSpacing READ LineSpacing WRITE SetLineSpacing)
    Q_PROPERTY(int NoOfLines READ NoOfLines WRITE SetNoOfLines)
    Q_PROPERTY(int NoOfChars READ NoOfChars WRITE SetNoOfChars)
    Q_PROPERTY(int PixelHeight READ PixelHeight WRITE SetPixelHeight)
    Q_PROPERTY(QColor PixelOff READ PixelOff WRITE SetPixelOff)
    Q_PROPERTY(QColor PixelOn READ PixelOn WRITE SetPixelOn)
    Q_PROPERTY(TPixelShape PixelShape READ PixelShape WRITE SetPixelShape)
    Q_PROPERTY(TPixelSize PixelSize READ PixelSize WRITE SetPixelSize)
    Q_PROPERTY(int PixelSpacing READ PixelSpacing WRITE SetPixelSpacing)
    Q_PROPERTY(int PixelWidth READ PixelWidth WRITE SetPixelWidth)
    Q_PROPERTY(TSpecialEffects SpecialEffects READ SpecialEffects WRITE SetSpecialEffects)
    Q_PROPERTY(QStringList Script READ Script WRITE SetScript)

public:
    /// The control's enumerations, value for value (same names, same order).
    enum TDotMatrix { mat5x7, mat7x9, mat9x12 };
    Q_ENUM(TDotMatrix)
    enum TPixelSize {
        pixCustom,
        pix1x1,
        pix2x2,
        pix3x3,
        pix4x4,
        pix5x5,
        pix6x6,
        pix7x7,
        pix8x8,
        pix9x9,
        pix10x10,
        pix11x11,
        pix12x12,
        pix13x13,
        pix14x14,
        pix15x15,
        pix16x16
    };
    Q_ENUM(TPixelSize)
    enum TPixelShape { psSquare, psShaped, psRound };
    Q_ENUM(TPixelShape)
    enum TLCDBorder { bsRaised, bsLowered, bsSingle, bsNone };
    Q_ENUM(TLCDBorder)
    enum THorzScrollMode { smIndependant, smDependant };
    Q_ENUM(THorzScrollMode)
    /// The control's sets as Qt flags: each element is the bit of its ordinal in the control's set.
    enum TDotMatrixBorder { mbBottom = 1, mbLeft = 2, mbRight = 4, mbTop = 8 };
    Q_DECLARE_FLAGS(TDotMatrixBorders, TDotMatrixBorder)
    Q_FLAG(TDotMatrixBorders)
    enum TSpecialEffect { spBlinking = 1, spInverse = 2 };
    Q_DECLARE_FLAGS(TSpecialEffects, TSpecialEffect)
    Q_FLAG(TSpecialEffects)

    /// Shows a message of the control: a refused value or an error of the animation script.
    using MessageHandler = std::function<void(const QString& text)>;

    /// A control as its constructor makes it (1 line of 10 characters, 157 by 28 pixels), with no script.
    explicit LCDScreenWidget(QWidget* parent = nullptr);
    ~LCDScreenWidget() override;
    LCDScreenWidget(const LCDScreenWidget&) = delete;
    LCDScreenWidget& operator=(const LCDScreenWidget&) = delete;

    /// The control itself, for everything the properties do not cover (its events, DisplayLines, Paint).
    /// Its size and pictures reach the widget whatever changes them. A refusal of a setter called here
    /// directly goes to the toolkit's message service in force (standard error unless the program installed
    /// one), not to the widget's MessageHandler.
    TLCDScreen& Screen();
    const TLCDScreen& Screen() const;

    /// The animator that SetScript() made, null without a script.
    TLCDAnimator* Animator() const;

    /// Replaces the Qt message boxes of the control's messages; an empty handler brings them back.
    void SetMessageHandler(MessageHandler handler);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The control's text for a QString: U+0000..U+007F as themselves, other characters by the Windows-1252
    /// code page; a character that has no code there becomes '?'.
    static std::string ToControlText(const QString& text);
    /// A QString for the control's text: codes above 127 through the Windows-1252 code page (the five codes
    /// it leaves free become U+0081, U+008D, U+008F, U+0090 and U+009D).
    static QString FromControlText(std::string_view text);

    // --- The control's published properties (each setter is the control's, with its repaint) ---

    QString About() const;
    /// Ignored, as the control ignores it.
    void SetAbout(const QString& value);
    uint AnimationDelay() const;
    void SetAnimationDelay(uint value);
    bool AnimationEnabled() const;
    void SetAnimationEnabled(bool value);
    bool AnimationRepeating() const;
    void SetAnimationRepeating(bool value);
    QColor BorderColor() const;
    void SetBorderColor(const QColor& value);
    int BorderSpace() const;
    void SetBorderSpace(int value);
    TLCDBorder BorderStyle() const;
    void SetBorderStyle(TLCDBorder value);
    int CharSpacing() const;
    void SetCharSpacing(int value);
    QColor Color() const;
    void SetColor(const QColor& value);
    TDotMatrix DotMatrix() const;
    void SetDotMatrix(TDotMatrix value);
    TDotMatrixBorders DotMatrixBorders() const;
    void SetDotMatrixBorders(TDotMatrixBorders value);
    THorzScrollMode HorzScrollMode() const;
    void SetHorzScrollMode(THorzScrollMode value);
    int Intensity() const;
    void SetIntensity(int value);
    QStringList Lines() const;
    /// One assignment of the whole list to the control's Lines (always a change, as there).
    void SetLines(const QStringList& value);
    int LineSpacing() const;
    void SetLineSpacing(int value);
    int NoOfLines() const;
    void SetNoOfLines(int value);
    int NoOfChars() const;
    void SetNoOfChars(int value);
    int PixelHeight() const;
    void SetPixelHeight(int value);
    QColor PixelOff() const;
    void SetPixelOff(const QColor& value);
    QColor PixelOn() const;
    void SetPixelOn(const QColor& value);
    TPixelShape PixelShape() const;
    void SetPixelShape(TPixelShape value);
    TPixelSize PixelSize() const;
    void SetPixelSize(TPixelSize value);
    int PixelSpacing() const;
    void SetPixelSpacing(int value);
    int PixelWidth() const;
    void SetPixelWidth(int value);
    TSpecialEffects SpecialEffects() const;
    void SetSpecialEffects(TSpecialEffects value);

    /// The animation script, one script line per entry (plain text).
    QStringList Script() const;
    /// A non-empty script goes into the widget's animator (made on first use), which is then linked to the
    /// control afresh: the engine starts again at the script's first line. An empty script unlinks and
    /// removes the animator. The animation runs while AnimationEnabled is true.
    void SetScript(const QStringList& lines);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenWidget::TDotMatrixBorders)
Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenWidget::TSpecialEffects)

} // namespace lcd
