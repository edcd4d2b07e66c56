// SPDX-License-Identifier: MIT
#include "lcd/LCDScreenWidget.h"

#include "LCDScreenAdaptor.h"
#include "lcd/LCDScreen.h"
#include "lcd/LCDTypes.h"
#include "tkqt/GraphicControlHost.h"

#include <QEvent>
#include <QMetaObject>

namespace lcd {

namespace {

using P = LCDScreenAdaptor::Property;

// The widget's enumerations stand for the control's value for value.
static_assert(LCDScreenWidget::mat9x12 == static_cast<int>(TDotMatrix::mat9x12));
// Getters and setters cast between these enumerations and the control's ordinals with no lookup
// table. Each assertion pins one enumerator, so a value added or moved in one enumeration needs
// the same change in the other, or the casts would quietly pick a different setting.
static_assert(LCDScreenWidget::pix16x16 == static_cast<int>(TPixelSize::pix16x16));
static_assert(LCDScreenWidget::psRound == static_cast<int>(TPixelShape::psRound));
static_assert(LCDScreenWidget::bsNone == static_cast<int>(TLCDBorder::bsNone));
static_assert(LCDScreenWidget::smDependant == static_cast<int>(THorzScrollMode::smDependant));
// The two sets travel as bit masks, so their enumerators are compared with a shifted ordinal: a
// member whose ordinal in the control is 2 must be 1 << 2, that is 4, here.
static_assert(LCDScreenWidget::mbTop == 1 << static_cast<int>(TDotMatrixBorder::mbTop));
static_assert(LCDScreenWidget::spInverse == 1 << static_cast<int>(TSpecialEffect::spInverse));

} // namespace

// Holds the control's adaptor and the pointer to the host that shows it, and turns the adaptor's
// callbacks into the widget's signals. The callbacks capture this object's address, so it has to
// stay where it was built; the widget keeps it on the heap for its whole life.
class KELVOR_LCD_WIDGETS_NO_EXPORT LCDScreenWidget::Private {
public:
    // The change signal is looked up at run time by the name in the adaptor's table, with no
    // arguments. A name there that matches no signal of the widget still compiles; the call then
    // fails with only a Qt warning and the change goes unheard.
    explicit Private(LCDScreenWidget& widget)
        : widget_(widget),
          adaptor("lcd::LCDScreenWidget",
                  {[this](P p) { QMetaObject::invokeMethod(&widget_, LCDScreenAdaptor::NamesOf(p).changed); },
                   [this](const QString& message) { emit widget_.refused(message); },
                   [this](const QString& message) { emit widget_.scriptError(message); },
                   [this](int line) { emit widget_.lineExecuted(line); },
                   [this] {
                       emit widget_.codeEnded();
                   }}) {}

    // The widget keeps its last good size when the control's would be larger than a picture may be: the
    // control then keeps its last picture too.
    void FollowControlSize() {
        // The size is read from the control itself, so the same routine serves the first sizing in
        // the constructor and every later bounds change.
        const QSize size(adaptor.Screen().Width(), adaptor.Screen().Height());
        if (!LCDScreenAdaptor::WithinPixelLimit(size.width(), size.height()))
            return;
        // The host fills the widget from its top left corner. The fixed size sets minimum and
        // maximum alike, so a layout can't stretch the widget away from the control's own size: a
        // control of 200 by 40 gives a host and a widget of 200 by 40.
        host_->setGeometry(QRect(QPoint(0, 0), size));
        widget_.setFixedSize(size);
    }

    // Declared before the adaptor, and so initialised before it, because the adaptor's callbacks
    // emit through this reference.
    LCDScreenWidget& widget_;
    LCDScreenAdaptor adaptor;
    // A child of the widget that Qt would delete after this; the widget deletes it first.
    tkqt::GraphicControlHost* host_ = nullptr;
};

// The base is built first, then the private part, which gets a widget still under construction.
// Its callbacks use the reference they were given and not d_, which isn't set until the private
// part is complete.
LCDScreenWidget::LCDScreenWidget(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(*this)) {
    // The host is given the adaptor's control by reference, so the adaptor must exist before it
    // and outlive it.
    d_->host_ = new tkqt::GraphicControlHost(d_->adaptor.Screen(), *this);
    d_->host_->OnBoundsChanged = [this](tk::TGraphicControl&) {
        d_->FollowControlSize();
    };
    // The bounds callback was installed only after the host was built, so the control's starting
    // size is applied here by hand.
    d_->FollowControlSize();
    d_->host_->show();
}

// The body runs before d_ is destroyed and before QWidget deletes its children. Deleting the host
// here takes it out of the child list, so Qt doesn't delete it again, and the control it refers to
// is still alive while it goes.
LCDScreenWidget::~LCDScreenWidget() {
    delete d_->host_;
    d_->host_ = nullptr;
}

TLCDScreen& LCDScreenWidget::Screen() {
    return d_->adaptor.Screen();
}

const TLCDScreen& LCDScreenWidget::Screen() const {
    return d_->adaptor.Screen();
}

TLCDAnimator* LCDScreenWidget::Animator() const {
    return d_->adaptor.Animator();
}

QImage LCDScreenWidget::image() const {
    return d_->adaptor.Image();
}

bool LCDScreenWidget::messageBoxesEnabled() const {
    return d_->adaptor.MessageBoxesEnabled();
}

void LCDScreenWidget::setMessageBoxesEnabled(bool value) {
    d_->adaptor.SetMessageBoxesEnabled(value);
}

// The current size is the one last taken from the control, so layouts are offered exactly that.
// While an oversized control is being ignored, the hint stays at the last accepted size.
QSize LCDScreenWidget::sizeHint() const {
    return size();
}

QSize LCDScreenWidget::minimumSizeHint() const {
    return sizeHint();
}

std::string LCDScreenWidget::ToControlText(const QString& text) {
    return LCDScreenAdaptor::ToControlText(text);
}

QString LCDScreenWidget::FromControlText(std::string_view text) {
    return LCDScreenAdaptor::FromControlText(text);
}

// Goes through the property setter, so a start that is refused leaves animationEnabled as it was
// and is reported by the refused signal. Callers who need to know can read the property back.
void LCDScreenWidget::start() {
    setAnimationEnabled(true);
}

void LCDScreenWidget::stop() {
    setAnimationEnabled(false);
}

// Qt also sends EnabledChange when a parent is enabled or disabled, and isEnabled() gives the
// resulting state, so the control follows its ancestors too. The call goes through Run so that
// messages and property changes it causes reach the signals as they do for a property write.
void LCDScreenWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The control's Enabled is the widget's: a disabled control draws no cells.
    if (event->type() == QEvent::EnabledChange)
        d_->adaptor.Run([this] { d_->adaptor.Screen().SetEnabled(isEnabled()); });
}

// --- Properties: each the adaptor's, under its Qt name
// ----------------------------------------------------------------

QString LCDScreenWidget::about() const {
    return d_->adaptor.Text(P::about);
}

void LCDScreenWidget::setAbout(const QString& value) {
    d_->adaptor.SetText(P::about, value);
}

// The adaptor's 64-bit ordinal holds the whole uint range, so 4294967295 goes in and comes out
// unchanged. Passing it through int on the way would turn it into -1.
uint LCDScreenWidget::animationDelay() const {
    return static_cast<uint>(d_->adaptor.Ordinal(P::animationDelay));
}

void LCDScreenWidget::setAnimationDelay(uint value) {
    d_->adaptor.SetOrdinal(P::animationDelay, value);
}

bool LCDScreenWidget::animationEnabled() const {
    return static_cast<bool>(d_->adaptor.Ordinal(P::animationEnabled));
}

void LCDScreenWidget::setAnimationEnabled(bool value) {
    d_->adaptor.SetOrdinal(P::animationEnabled, value);
}

bool LCDScreenWidget::animationRepeating() const {
    return static_cast<bool>(d_->adaptor.Ordinal(P::animationRepeating));
}

void LCDScreenWidget::setAnimationRepeating(bool value) {
    d_->adaptor.SetOrdinal(P::animationRepeating, value);
}

QColor LCDScreenWidget::borderColor() const {
    return d_->adaptor.Colour(P::borderColor);
}

void LCDScreenWidget::setBorderColor(const QColor& value) {
    d_->adaptor.SetColour(P::borderColor, value);
}

int LCDScreenWidget::borderSpace() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::borderSpace));
}

void LCDScreenWidget::setBorderSpace(int value) {
    d_->adaptor.SetOrdinal(P::borderSpace, value);
}

LCDScreenWidget::TLCDBorder LCDScreenWidget::borderStyle() const {
    return static_cast<TLCDBorder>(d_->adaptor.Ordinal(P::borderStyle));
}

// The cast doesn't check the range. A number that is no enumerator reaches the adaptor as it
// stands, and the adaptor refuses it there.
void LCDScreenWidget::setBorderStyle(TLCDBorder value) {
    d_->adaptor.SetOrdinal(P::borderStyle, static_cast<int>(value));
}

int LCDScreenWidget::charSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::charSpacing));
}

void LCDScreenWidget::setCharSpacing(int value) {
    d_->adaptor.SetOrdinal(P::charSpacing, value);
}

QColor LCDScreenWidget::color() const {
    return d_->adaptor.Colour(P::color);
}

void LCDScreenWidget::setColor(const QColor& value) {
    d_->adaptor.SetColour(P::color, value);
}

LCDScreenWidget::TDotMatrix LCDScreenWidget::dotMatrix() const {
    return static_cast<TDotMatrix>(d_->adaptor.Ordinal(P::dotMatrix));
}

void LCDScreenWidget::setDotMatrix(TDotMatrix value) {
    d_->adaptor.SetOrdinal(P::dotMatrix, static_cast<int>(value));
}

// The ordinal of a set is its bit mask: 0 is the empty set, and two members with the values 1 and
// 4 read back as 5.
LCDScreenWidget::TDotMatrixBorders LCDScreenWidget::dotMatrixBorders() const {
    return TDotMatrixBorders::fromInt(static_cast<int>(d_->adaptor.Ordinal(P::dotMatrixBorders)));
}

void LCDScreenWidget::setDotMatrixBorders(TDotMatrixBorders value) {
    d_->adaptor.SetOrdinal(P::dotMatrixBorders, value.toInt());
}

LCDScreenWidget::THorzScrollMode LCDScreenWidget::horzScrollMode() const {
    return static_cast<THorzScrollMode>(d_->adaptor.Ordinal(P::horzScrollMode));
}

void LCDScreenWidget::setHorzScrollMode(THorzScrollMode value) {
    d_->adaptor.SetOrdinal(P::horzScrollMode, static_cast<int>(value));
}

int LCDScreenWidget::intensity() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::intensity));
}

void LCDScreenWidget::setIntensity(int value) {
    d_->adaptor.SetOrdinal(P::intensity, value);
}

// Returns a list of the caller's own. Changing it leaves the control alone until it is handed back
// through setLines.
QStringList LCDScreenWidget::lines() const {
    return d_->adaptor.List(P::lines);
}

void LCDScreenWidget::setLines(const QStringList& value) {
    d_->adaptor.SetList(P::lines, value);
}

int LCDScreenWidget::lineSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::lineSpacing));
}

void LCDScreenWidget::setLineSpacing(int value) {
    d_->adaptor.SetOrdinal(P::lineSpacing, value);
}

int LCDScreenWidget::noOfLines() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::noOfLines));
}

void LCDScreenWidget::setNoOfLines(int value) {
    d_->adaptor.SetOrdinal(P::noOfLines, value);
}

int LCDScreenWidget::noOfChars() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::noOfChars));
}

// With 10 characters set, writing 0 is refused: the property stays at 10, no change is announced
// and refused carries the reason.
void LCDScreenWidget::setNoOfChars(int value) {
    d_->adaptor.SetOrdinal(P::noOfChars, value);
}

int LCDScreenWidget::pixelHeight() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelHeight));
}

void LCDScreenWidget::setPixelHeight(int value) {
    d_->adaptor.SetOrdinal(P::pixelHeight, value);
}

QColor LCDScreenWidget::pixelOff() const {
    return d_->adaptor.Colour(P::pixelOff);
}

void LCDScreenWidget::setPixelOff(const QColor& value) {
    d_->adaptor.SetColour(P::pixelOff, value);
}

QColor LCDScreenWidget::pixelOn() const {
    return d_->adaptor.Colour(P::pixelOn);
}

void LCDScreenWidget::setPixelOn(const QColor& value) {
    d_->adaptor.SetColour(P::pixelOn, value);
}

LCDScreenWidget::TPixelShape LCDScreenWidget::pixelShape() const {
    return static_cast<TPixelShape>(d_->adaptor.Ordinal(P::pixelShape));
}

void LCDScreenWidget::setPixelShape(TPixelShape value) {
    d_->adaptor.SetOrdinal(P::pixelShape, static_cast<int>(value));
}

LCDScreenWidget::TPixelSize LCDScreenWidget::pixelSize() const {
    return static_cast<TPixelSize>(d_->adaptor.Ordinal(P::pixelSize));
}

void LCDScreenWidget::setPixelSize(TPixelSize value) {
    d_->adaptor.SetOrdinal(P::pixelSize, static_cast<int>(value));
}

int LCDScreenWidget::pixelSpacing() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelSpacing));
}

void LCDScreenWidget::setPixelSpacing(int value) {
    d_->adaptor.SetOrdinal(P::pixelSpacing, value);
}

int LCDScreenWidget::pixelWidth() const {
    return static_cast<int>(d_->adaptor.Ordinal(P::pixelWidth));
}

void LCDScreenWidget::setPixelWidth(int value) {
    d_->adaptor.SetOrdinal(P::pixelWidth, value);
}

LCDScreenWidget::TSpecialEffects LCDScreenWidget::specialEffects() const {
    return TSpecialEffects::fromInt(static_cast<int>(d_->adaptor.Ordinal(P::specialEffects)));
}

void LCDScreenWidget::setSpecialEffects(TSpecialEffects value) {
    d_->adaptor.SetOrdinal(P::specialEffects, value.toInt());
}

// Unlike the other properties, this one is the animator's code and not a property of the control,
// though it is read and written through the same adaptor calls.
QStringList LCDScreenWidget::script() const {
    return d_->adaptor.List(P::script);
}

void LCDScreenWidget::setScript(const QStringList& value) {
    d_->adaptor.SetList(P::script, value);
}

} // namespace lcd
