// SPDX-License-Identifier: MIT
#include "lcd/LCDScreenWidget.h"

#include "lcd/CodePage.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Color.h"
#include "tk/Messages.h"
#include "tk/StringList.h"
#include "tk/Timer.h"
#include "tkqt/GraphicControlHost.h"
#include "tkqt/Guard.h"
#include "tkqt/Services.h"

#include <QEvent>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace lcd {

namespace {

// The widget's enumerations stand for the control's value for value.
static_assert(LCDScreenWidget::mat9x12 == static_cast<int>(TDotMatrix::mat9x12));
static_assert(LCDScreenWidget::pix16x16 == static_cast<int>(TPixelSize::pix16x16));
static_assert(LCDScreenWidget::psRound == static_cast<int>(TPixelShape::psRound));
static_assert(LCDScreenWidget::bsNone == static_cast<int>(TLCDBorder::bsNone));
static_assert(LCDScreenWidget::smDependant == static_cast<int>(THorzScrollMode::smDependant));
static_assert(LCDScreenWidget::mbTop == 1 << static_cast<int>(TDotMatrixBorder::mbTop));
static_assert(LCDScreenWidget::spInverse == 1 << static_cast<int>(TSpecialEffect::spInverse));

QColor ToQColor(tk::TColor color) {
    const tk::TColor rgb = tk::ColorToRGB(color);
    return QColor(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

tk::TColor FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return tk::RGB(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                   static_cast<std::uint8_t>(rgb.blue()));
}

// Each code reads as its Windows-1252 character; the five codes the page leaves free stand for the C1
// characters of the same number, so that any line of bytes reads back as it was set.
char ControlCode(char32_t c) {
    if (const auto code = lcd::Windows1252Code(c))
        return static_cast<char>(*code);
    if (c >= 0x80 && c < 0xA0 && !lcd::Windows1252Character(static_cast<std::uint8_t>(c)))
        return static_cast<char>(c);
    return '?';
}

} // namespace

class KELVOR_LCD_WIDGETS_NO_EXPORT LCDScreenWidget::Private {
public:
    explicit Private(LCDScreenWidget& widget)
        : widget_(widget), messages_(*this), timers_([this](const std::function<void()>& event) {
              const tk::ScopedMessageService scope(messages_);
              event();
          }) {
        // The control's animation timer takes the service in force when it is made.
        const tk::ScopedTimerService timerScope(timers_);
        const tk::ScopedMessageService messageScope(messages_);
        screen_ = std::make_unique<TLCDScreen>(nullptr);
    }

    // Runs a call into the control as Qt's own code may make it: its boxes are the widget's, and an error it
    // raises is shown, not thrown through Qt.
    template <class F> void Run(F&& call) {
        const tk::ScopedMessageService scope(messages_);
        tkqt::Guard(std::forward<F>(call));
    }

    // An 8-bit count or size, or Intensity: a value beyond the property's type is no value of it.
    template <class T> std::optional<T> InRange(const char* property, int value) const {
        constexpr int min = std::numeric_limits<T>::min();
        constexpr int max = std::numeric_limits<T>::max();
        if (value >= min && value <= max)
            return static_cast<T>(value);
        qWarning("lcd::LCDScreenWidget: %s = %d is outside %d to %d and was ignored", property, value, min,
                 max);
        return std::nullopt;
    }

    void FollowControlSize() {
        const QSize size(screen_->Width(), screen_->Height());
        host_->setGeometry(QRect(QPoint(0, 0), size));
        widget_.setFixedSize(size);
    }

    // The widget's message service: the handler when the program set one, Qt's boxes otherwise.
    class Messages final : public tk::MessageService {
    public:
        explicit Messages(Private& owner) : owner_(owner) {}
        tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                    const std::vector<tk::TMsgDlgBtn>& buttons) override {
            if (!owner_.handler_)
                return qt_.MessageDlg(text, type, buttons);
            owner_.handler_(FromControlText(text));
            return tk::FirstButton(buttons);
        }
        void ShowError(std::string_view caption, std::string_view message) override {
            if (owner_.handler_)
                owner_.handler_(FromControlText(message));
            else
                qt_.ShowError(caption, message);
        }

    private:
        Private& owner_;
        tkqt::QtMessageService qt_;
    };

    LCDScreenWidget& widget_;
    MessageHandler handler_;
    Messages messages_;
    tkqt::QtTimerService timers_;
    std::unique_ptr<TLCDScreen> screen_;
    // After the control: it goes first, and its removal notice clears the control's link.
    std::unique_ptr<TLCDAnimator> animator_;
    // A child of the widget that Qt would delete after this; the widget deletes it first.
    tkqt::GraphicControlHost* host_ = nullptr;
};

LCDScreenWidget::LCDScreenWidget(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(*this)) {
    d_->host_ = new tkqt::GraphicControlHost(*d_->screen_, *this);
    d_->host_->OnBoundsChanged = [this](tk::TGraphicControl&) {
        d_->FollowControlSize();
    };
    d_->FollowControlSize();
    d_->host_->show();
}

LCDScreenWidget::~LCDScreenWidget() {
    delete d_->host_;
    d_->host_ = nullptr;
}

TLCDScreen& LCDScreenWidget::Screen() {
    return *d_->screen_;
}

const TLCDScreen& LCDScreenWidget::Screen() const {
    return *d_->screen_;
}

TLCDAnimator* LCDScreenWidget::Animator() const {
    return d_->animator_.get();
}

void LCDScreenWidget::SetMessageHandler(MessageHandler handler) {
    d_->handler_ = std::move(handler);
}

QSize LCDScreenWidget::sizeHint() const {
    return {d_->screen_->Width(), d_->screen_->Height()};
}

QSize LCDScreenWidget::minimumSizeHint() const {
    return sizeHint();
}

std::string LCDScreenWidget::ToControlText(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t c : text.toUcs4())
        out += ControlCode(c);
    return out;
}

QString LCDScreenWidget::FromControlText(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        out += QChar(static_cast<char16_t>(lcd::Windows1252Character(code).value_or(code)));
    }
    return out;
}

void LCDScreenWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The control's Enabled is the widget's: a disabled control draws no cells.
    if (event->type() == QEvent::EnabledChange)
        d_->Run([this] { d_->screen_->SetEnabled(isEnabled()); });
}

// --- Properties
// -----------------------------------------------------------------------------------------------

QString LCDScreenWidget::About() const {
    return QString::fromStdString(d_->screen_->About());
}

void LCDScreenWidget::SetAbout(const QString&) {}

uint LCDScreenWidget::AnimationDelay() const {
    return d_->screen_->AnimationDelay();
}

void LCDScreenWidget::SetAnimationDelay(uint value) {
    d_->Run([&] { d_->screen_->SetAnimationDelay(value); });
}

bool LCDScreenWidget::AnimationEnabled() const {
    return d_->screen_->AnimationEnabled();
}

void LCDScreenWidget::SetAnimationEnabled(bool value) {
    d_->Run([&] { d_->screen_->SetAnimationEnabled(value); });
}

bool LCDScreenWidget::AnimationRepeating() const {
    return d_->screen_->AnimationRepeating();
}

void LCDScreenWidget::SetAnimationRepeating(bool value) {
    d_->Run([&] { d_->screen_->SetAnimationRepeating(value); });
}

QColor LCDScreenWidget::BorderColor() const {
    return ToQColor(d_->screen_->BorderColor());
}

void LCDScreenWidget::SetBorderColor(const QColor& value) {
    d_->Run([&] { d_->screen_->SetBorderColor(FromQColor(value)); });
}

int LCDScreenWidget::BorderSpace() const {
    return d_->screen_->BorderSpace();
}

void LCDScreenWidget::SetBorderSpace(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("BorderSpace", value))
        d_->Run([&] { d_->screen_->SetBorderSpace(*v); });
}

LCDScreenWidget::TLCDBorder LCDScreenWidget::BorderStyle() const {
    return static_cast<TLCDBorder>(d_->screen_->BorderStyle());
}

void LCDScreenWidget::SetBorderStyle(TLCDBorder value) {
    d_->Run([&] { d_->screen_->SetBorderStyle(static_cast<lcd::TLCDBorder>(value)); });
}

int LCDScreenWidget::CharSpacing() const {
    return d_->screen_->CharSpacing();
}

void LCDScreenWidget::SetCharSpacing(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("CharSpacing", value))
        d_->Run([&] { d_->screen_->SetCharSpacing(*v); });
}

QColor LCDScreenWidget::Color() const {
    return ToQColor(d_->screen_->Color());
}

void LCDScreenWidget::SetColor(const QColor& value) {
    d_->Run([&] { d_->screen_->SetColor(FromQColor(value)); });
}

LCDScreenWidget::TDotMatrix LCDScreenWidget::DotMatrix() const {
    return static_cast<TDotMatrix>(d_->screen_->DotMatrix());
}

void LCDScreenWidget::SetDotMatrix(TDotMatrix value) {
    d_->Run([&] { d_->screen_->SetDotMatrix(static_cast<lcd::TDotMatrix>(value)); });
}

LCDScreenWidget::TDotMatrixBorders LCDScreenWidget::DotMatrixBorders() const {
    return TDotMatrixBorders::fromInt(d_->screen_->DotMatrixBorders().Bits());
}

void LCDScreenWidget::SetDotMatrixBorders(TDotMatrixBorders value) {
    const auto bits = static_cast<std::uint8_t>(value.toInt() & 0x0F);
    d_->Run([&] { d_->screen_->SetDotMatrixBorders(lcd::TDotMatrixBorders::FromBits(bits)); });
}

LCDScreenWidget::THorzScrollMode LCDScreenWidget::HorzScrollMode() const {
    return static_cast<THorzScrollMode>(d_->screen_->HorzScrollMode());
}

void LCDScreenWidget::SetHorzScrollMode(THorzScrollMode value) {
    d_->Run([&] { d_->screen_->SetHorzScrollMode(static_cast<lcd::THorzScrollMode>(value)); });
}

int LCDScreenWidget::Intensity() const {
    return d_->screen_->Intensity();
}

void LCDScreenWidget::SetIntensity(int value) {
    if (const auto v = d_->InRange<std::int8_t>("Intensity", value))
        d_->Run([&] { d_->screen_->SetIntensity(*v); });
}

QStringList LCDScreenWidget::Lines() const {
    QStringList lines;
    for (const std::string& line : d_->screen_->Lines().Strings())
        lines.append(FromControlText(line));
    return lines;
}

void LCDScreenWidget::SetLines(const QStringList& value) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(value.size()));
    for (const QString& line : value)
        lines.push_back(ToControlText(line));
    const tk::TStringList list(std::move(lines));
    d_->Run([&] { d_->screen_->SetLines(list); });
}

int LCDScreenWidget::LineSpacing() const {
    return d_->screen_->LineSpacing();
}

void LCDScreenWidget::SetLineSpacing(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("LineSpacing", value))
        d_->Run([&] { d_->screen_->SetLineSpacing(*v); });
}

int LCDScreenWidget::NoOfLines() const {
    return d_->screen_->NoOfLines();
}

void LCDScreenWidget::SetNoOfLines(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("NoOfLines", value))
        d_->Run([&] { d_->screen_->SetNoOfLines(*v); });
}

int LCDScreenWidget::NoOfChars() const {
    return d_->screen_->NoOfChars();
}

void LCDScreenWidget::SetNoOfChars(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("NoOfChars", value))
        d_->Run([&] { d_->screen_->SetNoOfChars(*v); });
}

int LCDScreenWidget::PixelHeight() const {
    return d_->screen_->PixelHeight();
}

void LCDScreenWidget::SetPixelHeight(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("PixelHeight", value))
        d_->Run([&] { d_->screen_->SetPixelHeight(*v); });
}

QColor LCDScreenWidget::PixelOff() const {
    return ToQColor(d_->screen_->PixelOff());
}

void LCDScreenWidget::SetPixelOff(const QColor& value) {
    d_->Run([&] { d_->screen_->SetPixelOff(FromQColor(value)); });
}

QColor LCDScreenWidget::PixelOn() const {
    return ToQColor(d_->screen_->PixelOn());
}

void LCDScreenWidget::SetPixelOn(const QColor& value) {
    d_->Run([&] { d_->screen_->SetPixelOn(FromQColor(value)); });
}

LCDScreenWidget::TPixelShape LCDScreenWidget::PixelShape() const {
    return static_cast<TPixelShape>(d_->screen_->PixelShape());
}

void LCDScreenWidget::SetPixelShape(TPixelShape value) {
    d_->Run([&] { d_->screen_->SetPixelShape(static_cast<lcd::TPixelShape>(value)); });
}

LCDScreenWidget::TPixelSize LCDScreenWidget::PixelSize() const {
    return static_cast<TPixelSize>(d_->screen_->PixelSize());
}

void LCDScreenWidget::SetPixelSize(TPixelSize value) {
    d_->Run([&] { d_->screen_->SetPixelSize(static_cast<lcd::TPixelSize>(value)); });
}

int LCDScreenWidget::PixelSpacing() const {
    return d_->screen_->PixelSpacing();
}

void LCDScreenWidget::SetPixelSpacing(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("PixelSpacing", value))
        d_->Run([&] { d_->screen_->SetPixelSpacing(*v); });
}

int LCDScreenWidget::PixelWidth() const {
    return d_->screen_->PixelWidth();
}

void LCDScreenWidget::SetPixelWidth(int value) {
    if (const auto v = d_->InRange<std::uint8_t>("PixelWidth", value))
        d_->Run([&] { d_->screen_->SetPixelWidth(*v); });
}

LCDScreenWidget::TSpecialEffects LCDScreenWidget::SpecialEffects() const {
    return TSpecialEffects::fromInt(d_->screen_->SpecialEffects().Bits());
}

void LCDScreenWidget::SetSpecialEffects(TSpecialEffects value) {
    const auto bits = static_cast<std::uint8_t>(value.toInt() & 0x03);
    d_->Run([&] { d_->screen_->SetSpecialEffects(lcd::TSpecialEffects::FromBits(bits)); });
}

QStringList LCDScreenWidget::Script() const {
    QStringList lines;
    if (d_->animator_)
        for (const std::string& line : d_->animator_->Code().Strings())
            lines.append(FromControlText(line));
    return lines;
}

void LCDScreenWidget::SetScript(const QStringList& lines) {
    d_->Run([&] {
        if (lines.isEmpty()) {
            d_->screen_->SetLCDAnimator(nullptr);
            d_->animator_.reset();
            return;
        }
        std::vector<std::string> code;
        code.reserve(static_cast<std::size_t>(lines.size()));
        for (const QString& line : lines)
            code.push_back(ToControlText(line));
        if (!d_->animator_)
            d_->animator_ = std::make_unique<TLCDAnimator>(nullptr);
        d_->animator_->SetCode(tk::TStringList(std::move(code)));
        d_->animator_->SetCurrentLine(0);
        // Linked afresh, the engine starts the new script from its first line.
        d_->screen_->SetLCDAnimator(nullptr);
        d_->screen_->SetLCDAnimator(d_->animator_.get());
    });
}

} // namespace lcd
