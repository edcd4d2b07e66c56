// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// lcd::LCDScreenWidget, the display control as a Qt widget.

#include "lcd/WidgetsExport.h"

#include <QColor>
#include <QFlags>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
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
/// Properties: every published property of the control is a Qt property named as the control names it with
/// the first letter lowered (`NoOfChars` is `noOfChars`, read with noOfChars(), written with setNoOfChars(),
/// announced by noOfCharsChanged()), so that Designer, uic, QUiLoader, setProperty() and style sheets
/// (`qproperty-noOfChars: 20`) can set them. A change signal comes once for each real change of the value,
/// also when the control makes it itself (PixelSize sets PixelWidth and PixelHeight, a script sets
/// Intensity); a change made through Screen() directly is announced with the next write or animation step.
/// Colours are QColor (a system colour reads back as its current RGB value). The base control's Enabled,
/// Visible and Hint are the widget's own `enabled`, `visible` and `toolTip`.
///
/// Refusals: a value outside the property's type (a count of 256, a DotMatrix of 99, a set with unknown
/// bits), one the control refuses (0 lines or characters, a dot size of 0) and one that would make the
/// picture larger than a bitmap holds (2^26 pixels) are refused: the property keeps its value, a Qt warning
/// and refused() carry the reason, and nothing blocks. Modal message boxes come only when a program asks
/// for them with setMessageBoxesEnabled(true).
///
/// Animation: a script given through setScript() gets an animator of its own, linked to the control; it
/// runs on Qt's timers while animationEnabled is true (start(), stop()). lineExecuted() and codeEnded()
/// come after the step that raised them; a script error comes as scriptError().
///
/// Text: a line of the control is a string of 8-bit character codes. Here a QString stands for it: the
/// characters U+0000 to U+007F for the codes 0 to 127 (so the inverse and blink codes 10 to 13 are
/// `QChar(10)` to `QChar(13)`), the Windows-1252 code page for the codes above 127. See ToControlText().
class KELVOR_LCD_WIDGETS_EXPORT LCDScreenWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString about READ about WRITE setAbout NOTIFY aboutChanged STORED false)
    Q_PROPERTY(uint animationDelay READ animationDelay WRITE setAnimationDelay NOTIFY animationDelayChanged)
    Q_PROPERTY(
        bool animationEnabled READ animationEnabled WRITE setAnimationEnabled NOTIFY animationEnabledChanged)
    Q_PROPERTY(bool animationRepeating READ animationRepeating WRITE setAnimationRepeating NOTIFY
                   animationRepeatingChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int borderSpace READ borderSpace WRITE setBorderSpace NOTIFY borderSpaceChanged)
    Q_PROPERTY(TLCDBorder borderStyle READ borderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(int charSpacing READ charSpacing WRITE setCharSpacing NOTIFY charSpacingChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(TDotMatrix dotMatrix READ dotMatrix WRITE setDotMatrix NOTIFY dotMatrixChanged)
    Q_PROPERTY(TDotMatrixBorders dotMatrixBorders READ dotMatrixBorders WRITE setDotMatrixBorders NOTIFY
                   dotMatrixBordersChanged)
    Q_PROPERTY(THorzScrollMode horzScrollMode READ horzScrollMode WRITE setHorzScrollMode NOTIFY
                   horzScrollModeChanged)
    Q_PROPERTY(int intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    Q_PROPERTY(QStringList lines READ lines WRITE setLines NOTIFY linesChanged)
    Q_PROPERTY(int lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    Q_PROPERTY(int noOfLines READ noOfLines WRITE setNoOfLines NOTIFY noOfLinesChanged)
    Q_PROPERTY(int noOfChars READ noOfChars WRITE setNoOfChars NOTIFY noOfCharsChanged)
    Q_PROPERTY(int pixelHeight READ pixelHeight WRITE setPixelHeight NOTIFY pixelHeightChanged)
    Q_PROPERTY(QColor pixelOff READ pixelOff WRITE setPixelOff NOTIFY pixelOffChanged)
    Q_PROPERTY(QColor pixelOn READ pixelOn WRITE setPixelOn NOTIFY pixelOnChanged)
    Q_PROPERTY(TPixelShape pixelShape READ pixelShape WRITE setPixelShape NOTIFY pixelShapeChanged)
    Q_PROPERTY(TPixelSize pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)
    Q_PROPERTY(int pixelSpacing READ pixelSpacing WRITE setPixelSpacing NOTIFY pixelSpacingChanged)
    Q_PROPERTY(int pixelWidth READ pixelWidth WRITE setPixelWidth NOTIFY pixelWidthChanged)
    Q_PROPERTY(TSpecialEffects specialEffects READ specialEffects WRITE setSpecialEffects NOTIFY
                   specialEffectsChanged)
    Q_PROPERTY(QStringList script READ script WRITE setScript NOTIFY scriptChanged)

public:
    /// The control's enumerations, value for value (same names, same order).
    enum TDotMatrix : int { mat5x7, mat7x9, mat9x12 };
    Q_ENUM(TDotMatrix)
    enum TPixelSize : int {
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
    enum TPixelShape : int { psSquare, psShaped, psRound };
    Q_ENUM(TPixelShape)
    enum TLCDBorder : int { bsRaised, bsLowered, bsSingle, bsNone };
    Q_ENUM(TLCDBorder)
    enum THorzScrollMode : int { smIndependant, smDependant };
    Q_ENUM(THorzScrollMode)
    /// The control's sets as Qt flags: each element is the bit of its ordinal in the control's set.
    enum TDotMatrixBorder : int { mbBottom = 1, mbLeft = 2, mbRight = 4, mbTop = 8 };
    Q_DECLARE_FLAGS(TDotMatrixBorders, TDotMatrixBorder)
    Q_FLAG(TDotMatrixBorders)
    enum TSpecialEffect : int { spBlinking = 1, spInverse = 2 };
    Q_DECLARE_FLAGS(TSpecialEffects, TSpecialEffect)
    Q_FLAG(TSpecialEffects)

    /// A control as its constructor makes it (1 line of 10 characters, 157 by 28 pixels), with no script.
    explicit LCDScreenWidget(QWidget* parent = nullptr);
    ~LCDScreenWidget() override;
    LCDScreenWidget(const LCDScreenWidget&) = delete;
    LCDScreenWidget& operator=(const LCDScreenWidget&) = delete;

    /// The control itself, for everything the properties do not cover (its mouse events, DisplayLines,
    /// Paint). Its size and pictures reach the widget whatever changes them. A refusal of a setter called
    /// here directly goes to the toolkit's message service in force (standard error unless the program
    /// installed one), not to refused().
    TLCDScreen& Screen();
    const TLCDScreen& Screen() const;

    /// The animator that setScript() made, null without a script.
    TLCDAnimator* Animator() const;

    /// The control's picture, drawn afresh: an image of its own, QImage::Format_RGB32, the control's size.
    Q_INVOKABLE QImage image() const;

    /// Whether refusals and script errors also show a modal Qt message box (false unless set).
    bool messageBoxesEnabled() const;
    void setMessageBoxesEnabled(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The control's text for a QString: U+0000..U+007F as themselves, other characters by the Windows-1252
    /// code page; a character that has no code there becomes '?'.
    static std::string ToControlText(const QString& text);
    /// A QString for the control's text: codes above 127 through the Windows-1252 code page (the five codes
    /// it leaves free become U+0081, U+008D, U+008F, U+0090 and U+009D).
    static QString FromControlText(std::string_view text);

    // --- The control's published properties, each written through the control's setter ---
    // about: writes are ignored, as the control ignores them. lines: one assignment of the whole list.
    // script: the animation script, one script line per entry; a non-empty script goes into the widget's
    // animator (made on first use), linked to the control afresh so that the engine starts again at its
    // first line; an empty script unlinks and removes the animator.
    QString about() const;
    void setAbout(const QString& value);
    uint animationDelay() const;
    void setAnimationDelay(uint value);
    bool animationEnabled() const;
    void setAnimationEnabled(bool value);
    bool animationRepeating() const;
    void setAnimationRepeating(bool value);
    QColor borderColor() const;
    void setBorderColor(const QColor& value);
    int borderSpace() const;
    void setBorderSpace(int value);
    TLCDBorder borderStyle() const;
    void setBorderStyle(TLCDBorder value);
    int charSpacing() const;
    void setCharSpacing(int value);
    QColor color() const;
    void setColor(const QColor& value);
    TDotMatrix dotMatrix() const;
    void setDotMatrix(TDotMatrix value);
    TDotMatrixBorders dotMatrixBorders() const;
    void setDotMatrixBorders(TDotMatrixBorders value);
    THorzScrollMode horzScrollMode() const;
    void setHorzScrollMode(THorzScrollMode value);
    int intensity() const;
    void setIntensity(int value);
    QStringList lines() const;
    void setLines(const QStringList& value);
    int lineSpacing() const;
    void setLineSpacing(int value);
    int noOfLines() const;
    void setNoOfLines(int value);
    int noOfChars() const;
    void setNoOfChars(int value);
    int pixelHeight() const;
    void setPixelHeight(int value);
    QColor pixelOff() const;
    void setPixelOff(const QColor& value);
    QColor pixelOn() const;
    void setPixelOn(const QColor& value);
    TPixelShape pixelShape() const;
    void setPixelShape(TPixelShape value);
    TPixelSize pixelSize() const;
    void setPixelSize(TPixelSize value);
    int pixelSpacing() const;
    void setPixelSpacing(int value);
    int pixelWidth() const;
    void setPixelWidth(int value);
    TSpecialEffects specialEffects() const;
    void setSpecialEffects(TSpecialEffects value);
    QStringList script() const;
    void setScript(const QStringList& value);

public slots:
    /// Runs the animation: animationEnabled becomes true.
    void start();
    /// Stops the animation where it stands: animationEnabled becomes false.
    void stop();

signals:
    void aboutChanged();
    void animationDelayChanged();
    void animationEnabledChanged();
    void animationRepeatingChanged();
    void borderColorChanged();
    void borderSpaceChanged();
    void borderStyleChanged();
    void charSpacingChanged();
    void colorChanged();
    void dotMatrixChanged();
    void dotMatrixBordersChanged();
    void horzScrollModeChanged();
    void intensityChanged();
    void linesChanged();
    void lineSpacingChanged();
    void noOfLinesChanged();
    void noOfCharsChanged();
    void pixelHeightChanged();
    void pixelOffChanged();
    void pixelOnChanged();
    void pixelShapeChanged();
    void pixelSizeChanged();
    void pixelSpacingChanged();
    void pixelWidthChanged();
    void specialEffectsChanged();
    void scriptChanged();
    /// A write was refused; the property kept its value. `message` is the control's own where it has one.
    void refused(const QString& message);
    /// An animation step failed (a script argument that is no number); the animation goes on.
    void scriptError(const QString& message);
    /// A script line ran; `lineNumber` counts from 0.
    void lineExecuted(int lineNumber);
    /// The script's last line ran.
    void codeEnded();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenWidget::TDotMatrixBorders)
Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenWidget::TSpecialEffects)

} // namespace lcd
