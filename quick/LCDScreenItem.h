// SPDX-License-Identifier: MIT
#pragma once

// lcd::LCDScreenItem, the display control as the QML type LCDScreen of the module Kelvor.LCD.

#include <QColor>
#include <QFlags>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace lcd {

class TLCDScreen;

/// The QML item `LCDScreen`: one display control with the widget's properties, signals and invokables under
/// the same Qt names (`noOfChars`, `onNoOfCharsChanged`, `start()`, ...), refusing values as the widget does
/// (refused(), never a box). Its implicit size is the control's; the picture is drawn crisp at any device
/// pixel ratio (whole device pixels per dot pixel, nearest neighbour). The animation runs on Qt's timers.
class LCDScreenItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LCDScreen)
    Q_PROPERTY(QString about READ about WRITE setAbout NOTIFY aboutChanged STORED false)
    Q_PROPERTY(double animationDelay READ animationDelay WRITE setAnimationDelay NOTIFY animationDelayChanged)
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
    /// The control's enumerations and sets with the widget's values. QML reads a name after a type's name as
    /// an enumeration value only when it begins with a capital, so each value name here is the control's with
    /// its first letter raised: `LCDScreen.Pix2x2` for `pix2x2`, `LCDScreen.MbLeft | LCDScreen.MbTop`.
    enum TDotMatrix : int { Mat5x7, Mat7x9, Mat9x12 };
    Q_ENUM(TDotMatrix)
    enum TPixelSize : int {
        PixCustom,
        Pix1x1,
        Pix2x2,
        Pix3x3,
        Pix4x4,
        Pix5x5,
        Pix6x6,
        Pix7x7,
        Pix8x8,
        Pix9x9,
        Pix10x10,
        Pix11x11,
        Pix12x12,
        Pix13x13,
        Pix14x14,
        Pix15x15,
        Pix16x16
    };
    Q_ENUM(TPixelSize)
    enum TPixelShape : int { PsSquare, PsShaped, PsRound };
    Q_ENUM(TPixelShape)
    enum TLCDBorder : int { BsRaised, BsLowered, BsSingle, BsNone };
    Q_ENUM(TLCDBorder)
    enum THorzScrollMode : int { SmIndependant, SmDependant };
    Q_ENUM(THorzScrollMode)
    enum TDotMatrixBorder : int { MbBottom = 1, MbLeft = 2, MbRight = 4, MbTop = 8 };
    Q_DECLARE_FLAGS(TDotMatrixBorders, TDotMatrixBorder)
    Q_FLAG(TDotMatrixBorders)
    enum TSpecialEffect : int { SpBlinking = 1, SpInverse = 2 };
    Q_DECLARE_FLAGS(TSpecialEffects, TSpecialEffect)
    Q_FLAG(TSpecialEffects)

    explicit LCDScreenItem(QQuickItem* parent = nullptr);
    ~LCDScreenItem() override;
    LCDScreenItem(const LCDScreenItem&) = delete;
    LCDScreenItem& operator=(const LCDScreenItem&) = delete;

    /// The control itself, for C++ code that goes beyond the properties.
    TLCDScreen& Screen();

    /// The control's picture, drawn afresh: an image of its own, QImage::Format_RGB32, the control's size.
    Q_INVOKABLE QImage image() const;

    void paint(QPainter* painter) override;

    QString about() const;
    void setAbout(const QString& value);
    /// A QML number: whole milliseconds from 0 to 4294967295, anything else is refused.
    double animationDelay() const;
    void setAnimationDelay(double value);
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
    void start();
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
    void refused(const QString& message);
    void scriptError(const QString& message);
    void lineExecuted(int lineNumber);
    void codeEnded();

protected:
    void updatePolish() override;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenItem::TDotMatrixBorders)
Q_DECLARE_OPERATORS_FOR_FLAGS(LCDScreenItem::TSpecialEffects)

} // namespace lcd
