// SPDX-License-Identifier: MIT
#pragma once

// The Qt side of one display control, shared by the widget and the QML item: the one table that maps the
// control's property names to Qt's, value checks, refusals without modal boxes, change announcements, the
// animator's events and the control's picture as a QImage. Not installed: the front ends are the API.

#include "lcd/WidgetsExport.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QPainter;

namespace lcd {

class TLCDScreen;
class TLCDAnimator;

class KELVOR_LCD_WIDGETS_EXPORT LCDScreenAdaptor {
public:
    /// The properties a Qt front end publishes: the control's own, in its load order (the base control's
    /// geometry, Enabled, Visible, ShowHint and Hint are the front end's), then the animation script.
    enum class Property {
        about,
        animationDelay,
        animationEnabled,
        animationRepeating,
        borderColor,
        borderSpace,
        borderStyle,
        charSpacing,
        color,
        dotMatrix,
        dotMatrixBorders,
        horzScrollMode,
        intensity,
        lines,
        lineSpacing,
        noOfLines,
        noOfChars,
        pixelHeight,
        pixelOff,
        pixelOn,
        pixelShape,
        pixelSize,
        pixelSpacing,
        pixelWidth,
        specialEffects,
        script,
    };
    static constexpr int kPropertyCount = static_cast<int>(Property::script) + 1;

    /// One row of the table: the Qt name, the control's name (empty for the script, which is the animator's
    /// Code), and the front end's change signal.
    struct Names {
        const char* qt;
        const char* control;
        const char* changed;
    };
    static const std::array<Names, kPropertyCount>& Table();
    static const Names& NamesOf(Property property);

    /// What the adaptor tells its front end. Every callback may be left empty.
    struct Events {
        std::function<void(Property)> changed;            ///< a property's value really changed
        std::function<void(const QString&)> refused;      ///< a write was refused, with the reason
        std::function<void(const QString&)> scriptError;  ///< an animation step failed
        std::function<void(int lineNumber)> lineExecuted; ///< a script line ran
        std::function<void()> codeEnded;                  ///< the script's last line ran
    };

    /// A control as its constructor makes it, with Qt timers; `owner` names the front end in warnings.
    LCDScreenAdaptor(const char* owner, Events events);
    ~LCDScreenAdaptor();
    LCDScreenAdaptor(const LCDScreenAdaptor&) = delete;
    LCDScreenAdaptor& operator=(const LCDScreenAdaptor&) = delete;

    TLCDScreen& Screen();
    const TLCDScreen& Screen() const;
    TLCDAnimator* Animator() const;

    // Reads: an ordinal (integer, Boolean, enumeration, set), a colour, a text or a list.
    std::int64_t Ordinal(Property property) const;
    QColor Colour(Property property) const;
    QString Text(Property property) const;
    QStringList List(Property property) const;

    // Writes through the control's setter. A value outside the property's type, or one the control refuses
    // (0 characters, a picture over the pixel limit, a timer it cannot get), is refused: the property keeps
    // its value and `refused` hears why. Changes are announced once each, those the control made itself too.
    void SetOrdinal(Property property, std::int64_t value);
    void SetColour(Property property, const QColor& value);
    void SetText(Property property, const QString& value);
    void SetList(Property property, const QStringList& value);

    /// Refuses a write the front end checked itself: a warning and `refused`.
    void Refuse(const QString& message);
    /// Runs a call into the control as a write does: its messages become refusals, its changes announced.
    void Run(const std::function<void()>& call);
    /// Announces the changes made since the last announcement (also those made through Screen()).
    void Announce();

    /// Modal message boxes for refusals and script errors, besides the signals; off unless asked for.
    bool MessageBoxesEnabled() const;
    void SetMessageBoxesEnabled(bool value);

    /// Shows the surface as it stands on an item of `logicalSize`, crisp at the painter's device pixel ratio
    /// (whole device pixels per surface pixel, centred; `margin` around it where a ratio leaves one).
    void Draw(QPainter& painter, QSize logicalSize, const QColor& margin) const;
    /// The control's surface, drawn afresh, as an RGB32 image of its own (every pixel 0xFFRRGGBB).
    QImage Image() const;
    /// Whether a picture of that size stays within the pixel limit the control's bitmaps keep.
    static bool WithinPixelLimit(int width, int height);

    /// The control's text for a QString and back; see LCDScreenWidget::ToControlText.
    static std::string ToControlText(const QString& text);
    static QString FromControlText(std::string_view text);

private:
    class Private;
    std::unique_ptr<Private> d_;
};

} // namespace lcd
