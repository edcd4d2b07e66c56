// SPDX-License-Identifier: MIT
#include "LCDScreenItem.h"

#include "LCDScreenAdaptor.h"
#include "lcd/LCDScreen.h"
#include "lcd/LCDTypes.h"
#include "tk/GraphicControl.h"

#include <QMetaObject>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lcd {

namespace {

using P = LCDScreenAdaptor::Property;

// The item's enumerations stand for the control's value for value, as the widget's do.
static_assert(LCDScreenItem::Mat9x12 == static_cast<int>(TDotMatrix::mat9x12));
// The getters and setters below cast straight between the two enumerations, so a value that moved
// on one side only would select the wrong setting without any error.
static_assert(LCDScreenItem::Pix16x16 == static_cast<int>(TPixelSize::pix16x16));
static_assert(LCDScreenItem::PsRound == static_cast<int>(TPixelShape::psRound));
static_assert(LCDScreenItem::BsNone == static_cast<int>(TLCDBorder::bsNone));
static_assert(LCDScreenItem::SmDependant == static_cast<int>(THorzScrollMode::smDependant));
// Sets travel as bit masks: the element with ordinal n is bit n, so ordinal 2 stands for the mask
// 4. The flag getters and setters pass these masks on unchanged.
static_assert(LCDScreenItem::MbTop == 1 << static_cast<int>(TDotMatrixBorder::mbTop));
static_assert(LCDScreenItem::SpInverse == 1 << static_cast<int>(TSpecialEffect::spInverse));

} // namespace

// The control's host: a change of the picture asks for a polish, where the control paints on the GUI thread,
// and an update, where the scene graph takes the surface.
class LCDScreenItem::Private final : public tk::ControlHost {
public:
    // The callbacks reach the item through item_, not through d_, which is still unset while this
    // constructor runs. Property changes are announced by invoking the changed signal by its name.
    explicit Private(LCDScreenItem& item)
        : item_(item),
          adaptor("lcd::LCDScreenItem",
                  {[this](P p) { QMetaObject::invokeMethod(&item_, LCDScreenAdaptor::NamesOf(p).changed); },
                   [this](const QString& message) { emit item_.refused(message); },
                   [this](const QString& message) { emit item_.scriptError(message); },
                   [this](int line) { emit item_.lineExecuted(line); },
                   [this] {
                       emit item_.codeEnded();
                   }}) {
        // Comes last, when all members are set up, because the control may call the host from here
        // on.
        adaptor.Screen().SetHost(this);
    }
    // Detached while the members still exist, so the control cannot call a half-destroyed host as
    // the adaptor goes down.
    ~Private() override { adaptor.Screen().SetHost(nullptr); }
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    // Only marks the picture stale and schedules updatePolish. Several changes ahead of the next
    // frame therefore share one paint.
    void InvalidateControl(tk::TGraphicControl&) override {
        fresh_ = false;
        item_.polish();
    }
    void ControlBoundsChanged(tk::TGraphicControl& control) override { FollowSize(control); }
    // The control's picture stays as it is, so this asks for no polish and leaves fresh_ alone.
    void ControlVisibilityChanged(tk::TGraphicControl&) override { item_.update(); }
    // The surface was painted just now, either from updatePolish or by the control itself, as its
    // sweep steps do. Setting fresh_ keeps the next updatePolish from painting the same picture
    // again.
    void ControlSurfaceChanged(tk::TGraphicControl&) override {
        fresh_ = true;
        item_.update();
    }

    // The item keeps its last good size when the control's would be larger than a picture may be.
    void FollowSize(const tk::TGraphicControl& control) {
        // Only the implicit size follows the control; a width or height set explicitly on the item
        // still wins.
        if (LCDScreenAdaptor::WithinPixelLimit(control.Width(), control.Height()))
            item_.setImplicitSize(control.Width(), control.Height());
        // The surface was painted for the old bounds, so it must be painted again.
        fresh_ = false;
        item_.polish();
    }

    // Declared ahead of the adaptor, so it is bound before the adaptor's callbacks are made.
    LCDScreenItem& item_;
    LCDScreenAdaptor adaptor;
    // True while the surface holds a picture painted since the last invalidation that no polish
    // has taken yet.
    bool fresh_ = false;
};

LCDScreenItem::LCDScreenItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), d_(std::make_unique<Private>(*this)) {
    // With smoothing off a scaled texture takes the nearest pixel instead of blending neighbours,
    // which keeps the edges of the dots hard.
    setAntialiasing(false);
    setSmooth(false);
    // The control had its first size before the host was attached, so that size is fetched here.
    // The call also schedules the first paint.
    d_->FollowSize(d_->adaptor.Screen());
    // The control's Enabled is the item's: a disabled control draws no cells.
    connect(this, &QQuickItem::enabledChanged, this,
            [this] { d_->adaptor.Run([this] { d_->adaptor.Screen().SetEnabled(isEnabled()); }); });
}

// Defaulted here, where Private is a complete type; the unique_ptr could not delete it from the
// header.
LCDScreenItem::~LCDScreenItem() = default;

// The reference points into the adaptor and is valid only as long as the item lives.
TLCDScreen& LCDScreenItem::Screen() {
    return d_->adaptor.Screen();
}

QImage LCDScreenItem::image() const {
    return d_->adaptor.Image();
}

// Qt calls this on the GUI thread after polish() and before the scene graph synchronises, so the
// surface is finished by the time paint() reads it.
void LCDScreenItem::updatePolish() {
    if (!d_->fresh_)
        d_->adaptor.Run([this] { d_->adaptor.Screen().Paint(); });
    // One fresh surface spares one paint. The flag is cleared even after the paint above, which
    // may have set it through ControlSurfaceChanged.
    d_->fresh_ = false;
    update();
}

// Qt may call this on the render thread, so the control must not be painted or changed here; the
// finished surface is only drawn. toSize() rounds, so a width of 100.6 becomes 101.
void LCDScreenItem::paint(QPainter* painter) {
    d_->adaptor.Draw(*painter, size().toSize(), fillColor());
}

// Goes through the property, so starting this way has the same checks and notifications as setting
// animationEnabled.
void LCDScreenItem::start() {
    setAnimationEnabled(true);
}

void LCDScreenItem::stop() {
    setAnimationEnabled(false);
}

// --- Properties: each the adaptor's, under its Qt name
// ----------------------------------------------------------------

QString LCDScreenItem::about() const {
    return d_->adaptor.Text(P::about);
}

void LCDScreenItem::setAbout(const QString& value) {
    d_->adaptor.SetText(P::about, value);
}

// A double holds each unsigned 32-bit delay exactly, where an int would run out at half that
// range.
double LCDScreenItem::animationDelay() const {
    return static_cast<double>(d_->adaptor.Ordinal(P::animationDelay));
}

void LCDScreenItem::setAnimationDelay(double value) {
    // Beyond what a 64-bit number holds, the adaptor's own range check refuses it with its usual reason.
    if (!std::isfinite(value) || std::trunc(value) != value) {
        // Turned down before the cast below, which would silently cut 2.5 to 2 and has no defined
        // result for NaN.
        d_->adaptor.Refuse(QStringLiteral("animationDelay = %1 is no whole number").arg(value));
        return;
    }
    // The clamp keeps the cast within range, and its ends lie one step outside the unsigned 32-bit
    // numbers. A value too small or too large thus stays out of range: -7 arrives as -1 and 1e300
    // as 4294967296.
    d_->adaptor.SetOrdinal(P::animationDelay,
                           static_cast<std::int64_t>(std::clamp(value, -1.0, 4294967296.0)));
}

bool LCDScreenItem::animationEnabled() const {
    return static_cast<bool>(d_->adaptor.Ordinal(P::animationEnabled));
}

void LCDScreenItem::setAnimationEnabled(bool value) {
    d_->adaptor.SetOrdinal(P::animationEnabled, value);
}

bool LCDScreenItem::animationRepeating() const {
    return static_cast<bool>(d_->adaptor.Ordinal(P::animationRepeating));
}

void LCDScreenItem::setAnimationRepeating(bool value) {
    d_->adaptor.SetOrdinal(P::animationRepeating, value);
}

QColor LCDScreenItem::borderColor() const {
    return d_->adaptor.Colour(P::borderColor);
}

void LCDScreenItem::setBorderColor(const QColor& value) {
    d_->adaptor.SetColour(P::borderColor, value);
}

int LCDScreenItem::borderSpace() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::borderSpace));
}

void LCDScreenItem::setBorderSpace(int value) {
    // Handed on as a full int: narrowed to a byte here, 300 would arrive as 44.
    d_->adaptor.SetOrdinal(P::borderSpace, value);
}

LCDScreenItem::TLCDBorder LCDScreenItem::borderStyle() const {
    return static_cast<TLCDBorder>(d_->adaptor.Ordinal(P::borderStyle));
}

void LCDScreenItem::setBorderStyle(TLCDBorder value) {
    d_->adaptor.SetOrdinal(P::borderStyle, static_cast<int>(value));
}

int LCDScreenItem::charSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::charSpacing));
}

void LCDScreenItem::setCharSpacing(int value) {
    d_->adaptor.SetOrdinal(P::charSpacing, value);
}

QColor LCDScreenItem::color() const {
    return d_->adaptor.Colour(P::color);
}

void LCDScreenItem::setColor(const QColor& value) {
    d_->adaptor.SetColour(P::color, value);
}

LCDScreenItem::TDotMatrix LCDScreenItem::dotMatrix() const {
    return static_cast<TDotMatrix>(d_->adaptor.Ordinal(P::dotMatrix));
}

void LCDScreenItem::setDotMatrix(TDotMatrix value) {
    d_->adaptor.SetOrdinal(P::dotMatrix, static_cast<int>(value));
}

LCDScreenItem::TDotMatrixBorders LCDScreenItem::dotMatrixBorders() const {
    // The ordinal is the mask of the set's elements, bit for bit the flags' own value.
    return TDotMatrixBorders::fromInt(static_cast<int>(d_->adaptor.Ordinal(P::dotMatrixBorders)));
}

void LCDScreenItem::setDotMatrixBorders(TDotMatrixBorders value) {
    d_->adaptor.SetOrdinal(P::dotMatrixBorders, value.toInt());
}

LCDScreenItem::THorzScrollMode LCDScreenItem::horzScrollMode() const {
    return static_cast<THorzScrollMode>(d_->adaptor.Ordinal(P::horzScrollMode));
}

void LCDScreenItem::setHorzScrollMode(THorzScrollMode value) {
    d_->adaptor.SetOrdinal(P::horzScrollMode, static_cast<int>(value));
}

int LCDScreenItem::intensity() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::intensity));
}

void LCDScreenItem::setIntensity(int value) {
    d_->adaptor.SetOrdinal(P::intensity, value);
}

QStringList LCDScreenItem::lines() const {
    // Returned by value: appending to the result changes nothing in the control until the list
    // goes back through setLines.
    return d_->adaptor.List(P::lines);
}

void LCDScreenItem::setLines(const QStringList& value) {
    d_->adaptor.SetList(P::lines, value);
}

int LCDScreenItem::lineSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::lineSpacing));
}

void LCDScreenItem::setLineSpacing(int value) {
    d_->adaptor.SetOrdinal(P::lineSpacing, value);
}

int LCDScreenItem::noOfLines() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::noOfLines));
}

// The panel's height follows from the count in ComputeLayout: two lines of 20-pixel cells with
// line spacing 3 and border space 4 need 3 + 8 + 40 + 2 = 53 pixels.
void LCDScreenItem::setNoOfLines(int value) {
    d_->adaptor.SetOrdinal(P::noOfLines, value);
}

int LCDScreenItem::noOfChars() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::noOfChars));
}

// Counts cells, not characters of a line: DrawLines gives control codes no cell, so a line may
// hold more characters than this and still fit.
void LCDScreenItem::setNoOfChars(int value) {
    d_->adaptor.SetOrdinal(P::noOfChars, value);
}

int LCDScreenItem::pixelHeight() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelHeight));
}

// ComputeLayout takes the height from here only under pixCustom; any other pixel size sets both
// sides of a dot by itself.
void LCDScreenItem::setPixelHeight(int value) {
    d_->adaptor.SetOrdinal(P::pixelHeight, value);
}

QColor LCDScreenItem::pixelOff() const {
    return d_->adaptor.Colour(P::pixelOff);
}

void LCDScreenItem::setPixelOff(const QColor& value) {
    d_->adaptor.SetColour(P::pixelOff, value);
}

QColor LCDScreenItem::pixelOn() const {
    return d_->adaptor.Colour(P::pixelOn);
}

void LCDScreenItem::setPixelOn(const QColor& value) {
    d_->adaptor.SetColour(P::pixelOn, value);
}

LCDScreenItem::TPixelShape LCDScreenItem::pixelShape() const {
    return static_cast<TPixelShape>(d_->adaptor.Ordinal(P::pixelShape));
}

void LCDScreenItem::setPixelShape(TPixelShape value) {
    d_->adaptor.SetOrdinal(P::pixelShape, static_cast<int>(value));
}

LCDScreenItem::TPixelSize LCDScreenItem::pixelSize() const {
    return static_cast<TPixelSize>(d_->adaptor.Ordinal(P::pixelSize));
}

void LCDScreenItem::setPixelSize(TPixelSize value) {
    d_->adaptor.SetOrdinal(P::pixelSize, static_cast<int>(value));
}

int LCDScreenItem::pixelSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelSpacing));
}

// The gap lies between dots only, not around them: five columns of 2-pixel dots with spacing 1
// make a cell of 5 * 2 + 4 * 1 = 14 pixels.
void LCDScreenItem::setPixelSpacing(int value) {
    d_->adaptor.SetOrdinal(P::pixelSpacing, value);
}

int LCDScreenItem::pixelWidth() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelWidth));
}

void LCDScreenItem::setPixelWidth(int value) {
    d_->adaptor.SetOrdinal(P::pixelWidth, value);
}

LCDScreenItem::TSpecialEffects LCDScreenItem::specialEffects() const {
    return TSpecialEffects::fromInt(static_cast<int>(d_->adaptor.Ordinal(P::specialEffects)));
}

// Leaving an effect out does not make its codes visible: TLineAttributes still swallows them
// without a cell and merely leaves the attribute off.
void LCDScreenItem::setSpecialEffects(TSpecialEffects value) {
    d_->adaptor.SetOrdinal(P::specialEffects, value.toInt());
}

QStringList LCDScreenItem::script() const {
    return d_->adaptor.List(P::script);
}

void LCDScreenItem::setScript(const QStringList& value) {
    d_->adaptor.SetList(P::script, value);
}

} // namespace lcd
