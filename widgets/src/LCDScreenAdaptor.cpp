// SPDX-License-Identifier: MIT
#include "LCDScreenAdaptor.h"

#include "lcd/CodePage.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Bitmap.h"
#include "tk/Color.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Properties.h"
#include "tk/StringList.h"
#include "tk/Timer.h"
#include "tkqt/Guard.h"
#include "tkqt/Services.h"
#include "tkqt/SurfaceView.h"

#include <QtGlobal>
#include <cstring>
#include <exception>
#include <utility>
#include <variant>
#include <vector>

namespace lcd {

namespace {

using Property = LCDScreenAdaptor::Property;

// System colours are resolved by ColorToRGB before the channels are taken out. The result is
// therefore a plain opaque colour, and writing it back stores that RGB value, not the system
// colour.
QColor ToQColor(tk::TColor color) {
    const tk::TColor rgb = tk::ColorToRGB(color);
    return QColor(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

// Colours in another model, such as HSV, become RGB first. Alpha is dropped, so a half-transparent
// red reaches the control as full red.
tk::TColor FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return tk::RGB(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                   static_cast<std::uint8_t>(rgb.blue()));
}

// Each code reads as its Windows-1252 character; the five codes the page leaves free stand for the C1
// characters of the same number, so that any line of bytes reads back as it was set.
char ControlCode(char32_t c) {
    // The code page comes first: U+20AC gives code 0x80.
    if (const auto code = lcd::Windows1252Code(c))
        return static_cast<char>(*code);
    // U+0081 has no character in the page and passes as code 0x81, while U+0080 falls through to
    // '?', because code 0x80 already stands for the euro sign.
    if (c >= 0x80 && c < 0xA0 && !lcd::Windows1252Character(static_cast<std::uint8_t>(c)))
        return static_cast<char>(c);
    return '?';
}

// One entry per line, in order; empty lines stay, so line numbers match on both sides.
std::vector<std::string> ToControlLines(const QStringList& lines) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        out.push_back(LCDScreenAdaptor::ToControlText(line));
    return out;
}

QStringList FromControlLines(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out.append(LCDScreenAdaptor::FromControlText(line));
    return out;
}

// Lists the element names of an enumeration or set for the refusal texts of OutsideType.
QString Joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list.join(QStringLiteral(", "));
}

// A property's value as the control holds it, to see whether it changed.
using Value = std::variant<std::int64_t, std::string, std::vector<std::string>>;

} // namespace

// The row number is the link between a Property and its names: NamesOf, infos_ and known_ are all
// indexed by it. A new property needs its enumerator and its row at the same position, or reads
// and writes would reach a different property.
const std::array<LCDScreenAdaptor::Names, LCDScreenAdaptor::kPropertyCount>& LCDScreenAdaptor::Table() {
    // In the order of Property; the Qt name is the control's with its first letter lowered.
    static const std::array<Names, kPropertyCount> table = {{
        {"about", "About", "aboutChanged"},
        {"animationDelay", "AnimationDelay", "animationDelayChanged"},
        {"animationEnabled", "AnimationEnabled", "animationEnabledChanged"},
        {"animationRepeating", "AnimationRepeating", "animationRepeatingChanged"},
        {"borderColor", "BorderColor", "borderColorChanged"},
        {"borderSpace", "BorderSpace", "borderSpaceChanged"},
        {"borderStyle", "BorderStyle", "borderStyleChanged"},
        {"charSpacing", "CharSpacing", "charSpacingChanged"},
        {"color", "Color", "colorChanged"},
        {"dotMatrix", "DotMatrix", "dotMatrixChanged"},
        {"dotMatrixBorders", "DotMatrixBorders", "dotMatrixBordersChanged"},
        {"horzScrollMode", "HorzScrollMode", "horzScrollModeChanged"},
        {"intensity", "Intensity", "intensityChanged"},
        {"lines", "Lines", "linesChanged"},
        {"lineSpacing", "LineSpacing", "lineSpacingChanged"},
        {"noOfLines", "NoOfLines", "noOfLinesChanged"},
        {"noOfChars", "NoOfChars", "noOfCharsChanged"},
        {"pixelHeight", "PixelHeight", "pixelHeightChanged"},
        {"pixelOff", "PixelOff", "pixelOffChanged"},
        {"pixelOn", "PixelOn", "pixelOnChanged"},
        {"pixelShape", "PixelShape", "pixelShapeChanged"},
        {"pixelSize", "PixelSize", "pixelSizeChanged"},
        {"pixelSpacing", "PixelSpacing", "pixelSpacingChanged"},
        {"pixelWidth", "PixelWidth", "pixelWidthChanged"},
        {"specialEffects", "SpecialEffects", "specialEffectsChanged"},
        {"script", "", "scriptChanged"},
    }};
    return table;
}

const LCDScreenAdaptor::Names& LCDScreenAdaptor::NamesOf(Property property) {
    return Table()[static_cast<std::size_t>(property)];
}

// The state behind the adaptor. A write runs under messages_, which turns the control's message
// boxes into entries of pending_; Finish then hands these to the front end and Announce reports
// the values that differ from known_. Timer events take the same path through Step.
class KELVOR_LCD_WIDGETS_NO_EXPORT LCDScreenAdaptor::Private {
public:
    // Wrapping the timer callback in Step gives every animation step the same message handling and
    // the same Finish as a write.
    Private(const char* owner, Events events)
        : owner_(owner), events_(std::move(events)), messages_(*this),
          timers_([this](const std::function<void()>& event) { Step(event); }) {
        // The control's animation timer takes the service in force when it is made.
        const tk::ScopedTimerService timerScope(timers_);
        // Anything the control reports while it is being built waits in pending_ until the first
        // Finish.
        const tk::ScopedMessageService messageScope(messages_);
        screen_ = std::make_unique<TLCDScreen>(nullptr);
        const tk::TPropertyTable& table = TLCDScreen::PropertyTable();
        for (int i = 0; i < kPropertyCount; ++i) {
            const Names& names = Table()[static_cast<std::size_t>(i)];
            // Such an entry keeps a null info pointer, so it must be handled before Info is
            // called.
            if (*names.control == '\0')
                continue;
            infos_[static_cast<std::size_t>(i)] = table.Find(names.control);
            // The assertion is compiled out of ordinary release builds, so a changed name in Table
            // needs a run of a debug build.
            Q_ASSERT_X(infos_[static_cast<std::size_t>(i)] != nullptr, names.control, "not a property");
        }
        // The starting values count as already announced. Without this loop the first Finish would
        // compare against default variants and send a change signal for values nobody changed,
        // such as the 10 characters of a new control. It needs infos_ filled, since Read goes
        // through Info.
        for (int i = 0; i < kPropertyCount; ++i)
            known_[static_cast<std::size_t>(i)] = Read(static_cast<Property>(i));
    }

    // The property must have an entry in infos_; script has to be answered from the animator
    // instead.
    const tk::TPropertyInfo& Info(Property property) const {
        return *infos_[static_cast<std::size_t>(property)];
    }

    // The kind decides which alternative the Value holds: text, list, or an integer for everything
    // else. Restore and List rely on this when they pick the alternative out.
    Value Read(Property property) const {
        if (property == Property::script)
            return animator_ ? animator_->Code().Strings() : std::vector<std::string>{};
        const tk::TPropertyInfo& info = Info(property);
        switch (info.Kind) {
        case tk::TPropertyKind::String:
            return info.GetString(*screen_);
        case tk::TPropertyKind::Strings:
            return info.GetStrings(*screen_);
        default:
            return info.GetOrdinal(*screen_);
        }
    }

    // The value's check against its property's type; the reason when it is none of it.
    QString OutsideType(Property property, std::int64_t value) const {
        // An empty result means the value may go on to the control.
        const tk::TPropertyInfo& info = Info(property);
        const QString name = QString::fromLatin1(NamesOf(property).qt);
        switch (info.Kind) {
        case tk::TPropertyKind::Integer:
            // Both limits are themselves allowed: with a Max of 255, 255 passes and 256 is
            // refused.
            if (value < info.Min || value > info.Max)
                return QStringLiteral("%1 = %2 is outside %3 to %4")
                    .arg(name)
                    .arg(value)
                    .arg(info.Min)
                    .arg(info.Max);
            return {};
        case tk::TPropertyKind::Boolean:
            if (value != 0 && value != 1)
                return QStringLiteral("%1 = %2 is no Boolean").arg(name).arg(value);
            return {};
        case tk::TPropertyKind::Enumeration:
            // Ordinals run from 0 without gaps, so the number of names is the limit: with the
            // three dot matrices 0 to 2 pass and 99 is refused.
            if (value < 0 || value >= static_cast<std::int64_t>(info.Names.size()))
                return QStringLiteral("%1 = %2 is none of %3").arg(name).arg(value).arg(Joined(info.Names));
            return {};
        case tk::TPropertyKind::Set:
            // Each name owns one bit, so n names allow 0 to 2^n - 1. The four dot matrix borders
            // give 1 << 4 = 16: 15 (all four) passes, 16 is refused. The 64-bit one keeps the
            // shift from overflowing an int in larger sets.
            if (value < 0 || value >= (std::int64_t{1} << info.Names.size()))
                return QStringLiteral("%1 = %2 holds more than %3")
                    .arg(name)
                    .arg(value)
                    .arg(Joined(info.Names));
            return {};
        default:
            return {};
        }
    }

    // A write through the control's setter. Should the control give up on the way (a picture over the pixel
    // limit), every setting it changed goes back, so that the control and its front end keep their last
    // good state.
    void Write(const std::function<void()>& apply) {
        // All properties are saved, not just the one written, because a setter can change others,
        // as PixelSize does with PixelWidth and PixelHeight.
        std::array<Value, kPropertyCount> before;
        for (int i = 0; i < kPropertyCount; ++i)
            before[static_cast<std::size_t>(i)] = Read(static_cast<Property>(i));
        std::string failure;
        {
            // A setter that refuses by message box lands in messages_ and returns normally; only
            // an exception leads to the restore below.
            const tk::ScopedMessageService scope(messages_);
            try {
                apply();
            } catch (const std::exception& e) {
                failure = tk::ExceptionMessage(e);
            }
        }
        if (!failure.empty()) {
            // Restored before the refusal is reported, because Refuse may open a modal box, and
            // events handled meanwhile should meet the control in its old state.
            Restore(before);
            Refuse(FromControlText(failure));
        }
        // After a restore the values equal known_ again, so the front end gets the refusal without
        // change signals for the settings put back.
        Finish();
    }

    // Two rounds, since one setting may only take once another is back (a dot size under pixCustom).
    void Restore(const std::array<Value, kPropertyCount>& before) {
        const tk::ScopedMessageService scope(quiet_);
        // Example: the old state was pixCustom with its own dot height. pixelHeight comes before
        // pixelSize in the table, so in round one it may not take while another size is still set;
        // pixelSize then goes back, and round two sets the height.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < kPropertyCount; ++i) {
                const auto property = static_cast<Property>(i);
                const Value& old = before[static_cast<std::size_t>(i)];
                // Only ordinal values are put back; texts, lists and the script stay as they are.
                // Values that already match are not written again, so the second round touches
                // only what the first left different.
                if (property == Property::script || !std::holds_alternative<std::int64_t>(old) ||
                    Read(property) == old)
                    continue;
                try {
                    Info(property).SetOrdinal(*screen_, std::get<std::int64_t>(old));
                } catch (const std::exception&) {
                    // Tried again in the second round.
                }
            }
    }

    // Like Write, but without a snapshot: if the call throws, what it changed before that stays
    // and is announced together with the refusal.
    void Run(const std::function<void()>& call) {
        {
            const tk::ScopedMessageService scope(messages_);
            try {
                call();
            } catch (const std::exception& e) {
                Refuse(FromControlText(tk::ExceptionMessage(e)));
            }
        }
        Finish();
    }

    // One animation step; what it raises and changes reaches the front end once the step is over, so that a
    // handler may change the control (even replace the script) without pulling it from under the engine.
    void Step(const std::function<void()>& event) {
        {
            const tk::ScopedMessageService scope(messages_);
            // The exception must end here, since the caller is a timer event and Qt does not
            // support exceptions passing through its event loop.
            try {
                event();
            } catch (const std::exception& e) {
                ScriptError(FromControlText(tk::ExceptionMessage(e)));
            }
        }
        Finish();
    }

    // Only queues the signal; the caller has to reach Finish for it to go out. This keeps handlers
    // from running in the middle of a setter.
    void Refuse(const QString& message) {
        qWarning("%s: %s", owner_, qUtf8Printable(message));
        pending_.push_back({Notice::Refused, message, 0});
        // Calls the Qt service directly. Going through the service in force would come back to
        // Messages, which calls Refuse again without end.
        if (boxes_)
            qt_.MessageDlg(ToControlText(message), tk::TMsgDlgType::mtError, {tk::TMsgDlgBtn::mbOK});
    }

    void ScriptError(const QString& message) {
        qWarning("%s: %s", owner_, qUtf8Printable(message));
        pending_.push_back({Notice::ScriptError, message, 0});
        if (boxes_)
            qt_.ShowError(tkqt::ApplicationTitle(), ToControlText(message));
    }

    // Notices go out in the order they were raised, and value changes follow. A lineExecuted
    // handler can therefore already read a new value whose change signal is still to come.
    void Finish() {
        // Taken out first: a handler may write again, which queues and finishes on its own.
        std::vector<Notice> notices;
        notices.swap(pending_);
        for (const Notice& notice : notices)
            switch (notice.kind) {
            case Notice::Refused:
                // Every callback is optional; calling an empty std::function would throw.
                if (events_.refused)
                    events_.refused(notice.text);
                break;
            case Notice::ScriptError:
                if (events_.scriptError)
                    events_.scriptError(notice.text);
                break;
            case Notice::LineExecuted:
                if (events_.lineExecuted)
                    events_.lineExecuted(notice.line);
                break;
            case Notice::CodeEnded:
                if (events_.codeEnded)
                    events_.codeEnded();
                break;
            }
        Announce();
    }

    void Announce() {
        // Each value read afresh, so that a handler's own writes are neither lost nor announced twice.
        for (int i = 0; i < kPropertyCount; ++i) {
            const auto property = static_cast<Property>(i);
            Value now = Read(property);
            Value& known = known_[static_cast<std::size_t>(i)];
            // Compares current with last announced, whoever made the change, so side effects of a
            // setter or script are found without any bookkeeping in the setters.
            if (now == known)
                continue;
            // Stored before the callback runs. Say noOfChars goes from 10 to 20 and the handler
            // sets 30: the nested Announce compares 30 with 20, signals once and stores 30, and
            // this loop goes on with the next property.
            known = std::move(now);
            if (events_.changed)
                events_.changed(property);
        }
    }

    void SetScript(const QStringList& lines) {
        Write([&] {
            if (lines.isEmpty()) {
                // Unlinked before it is destroyed, so that the control never holds a pointer to a
                // dead animator.
                screen_->SetLCDAnimator(nullptr);
                animator_.reset();
                return;
            }
            // The animator is kept from script to script, so a pointer from Animator() stays good
            // until an empty script removes it.
            if (!animator_) {
                animator_ = std::make_unique<TLCDAnimator>(nullptr);
                // Runs inside the engine's step, so it only queues; Step delivers the notice when
                // the engine is done.
                animator_->OnLineExecuted = [this](TLCDAnimator&, std::uint16_t line) {
                    pending_.push_back({Notice::LineExecuted, {}, line});
                };
                animator_->OnEndCode = [this](TLCDAnimator&) {
                    pending_.push_back({Notice::CodeEnded, {}, 0});
                };
            }
            // Setting the same script again restarts it but sends no scriptChanged, since Announce
            // finds equal lines.
            animator_->SetCode(tk::TStringList(ToControlLines(lines)));
            animator_->SetCurrentLine(0);
            // Linked afresh, the engine starts the new script from its first line.
            screen_->SetLCDAnimator(nullptr);
            screen_->SetLCDAnimator(animator_.get());
        });
    }

    // The adaptor's message service: a refusal or error is a signal; a box only when asked for.
    class Messages final : public tk::MessageService {
    public:
        explicit Messages(Private& owner) : owner_(owner) {}
        tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType,
                                    const std::vector<tk::TMsgDlgBtn>& buttons) override {
            owner_.Refuse(FromControlText(text));
            // Answers at once with the first button, so the control's code goes on without waiting
            // for a user.
            return tk::FirstButton(buttons);
        }
        // The title is dropped; ScriptError uses the application's title if it shows a box.
        void ShowError(std::string_view, std::string_view message) override {
            owner_.ScriptError(FromControlText(message));
        }

    private:
        Private& owner_;
    };

    // Takes the boxes of a restore, which only puts back values the control held before.
    class Quiet final : public tk::MessageService {
    public:
        tk::TModalResult MessageDlg(std::string_view, tk::TMsgDlgType,
                                    const std::vector<tk::TMsgDlgBtn>& buttons) override {
            return tk::FirstButton(buttons);
        }
        void ShowError(std::string_view, std::string_view) override {}
    };

    // The text belongs to Refused and ScriptError, the line to LineExecuted; the other kinds leave
    // them empty and 0.
    struct Notice {
        enum Kind { Refused, ScriptError, LineExecuted, CodeEnded } kind;
        QString text;
        int line;
    };

    // Kept as a pointer, not copied: the string must outlive the adaptor. It prefixes the Qt
    // warnings.
    const char* owner_;
    Events events_;
    bool boxes_ = false;
    Messages messages_;
    Quiet quiet_;
    tkqt::QtMessageService qt_;
    // Declared before the control so that it is destroyed after it: the control's animation timer
    // comes from this service.
    tkqt::QtTimerService timers_;
    std::unique_ptr<TLCDScreen> screen_;
    // After the control: it goes first, and its removal notice clears the control's link.
    std::unique_ptr<TLCDAnimator> animator_;
    std::array<const tk::TPropertyInfo*, kPropertyCount> infos_{};
    // The values last announced, which may lag behind the control after a direct change through
    // Screen().
    std::array<Value, kPropertyCount> known_;
    // Filled by refusals, errors and script events, emptied by Finish.
    std::vector<Notice> pending_;
};

LCDScreenAdaptor::LCDScreenAdaptor(const char* owner, Events events)
    : d_(std::make_unique<Private>(owner, std::move(events))) {}

// Defaulted here because the unique_ptr can only delete Private where that class is complete.
LCDScreenAdaptor::~LCDScreenAdaptor() = default;

TLCDScreen& LCDScreenAdaptor::Screen() {
    return *d_->screen_;
}

const TLCDScreen& LCDScreenAdaptor::Screen() const {
    return *d_->screen_;
}

// The pointer is the adaptor's own and ends with the next empty script.
TLCDAnimator* LCDScreenAdaptor::Animator() const {
    return d_->animator_.get();
}

std::int64_t LCDScreenAdaptor::Ordinal(Property property) const {
    return d_->Info(property).GetOrdinal(*d_->screen_);
}

QColor LCDScreenAdaptor::Colour(Property property) const {
    return ToQColor(static_cast<tk::TColor>(Ordinal(property)));
}

// Text and SetText convert by UTF-8, unlike List and SetList, which go by the code page.
QString LCDScreenAdaptor::Text(Property property) const {
    return QString::fromStdString(d_->Info(property).GetString(*d_->screen_));
}

// Goes through Read so that script works as well; a property that is no list would throw
// std::bad_variant_access.
QStringList LCDScreenAdaptor::List(Property property) const {
    return FromControlLines(std::get<std::vector<std::string>>(d_->Read(property)));
}

void LCDScreenAdaptor::SetOrdinal(Property property, std::int64_t value) {
    // Checked in 64 bits before the control's setter sees the value. Nothing has changed yet, so
    // no restore is needed, but Finish is, to send the refusal.
    if (const QString outside = d_->OutsideType(property, value); !outside.isEmpty()) {
        d_->Refuse(outside);
        d_->Finish();
        return;
    }
    d_->Write([&] { d_->Info(property).SetOrdinal(*d_->screen_, value); });
}

void LCDScreenAdaptor::SetColour(Property property, const QColor& value) {
    // An invalid QColor has zero channels and would otherwise arrive as black.
    if (!value.isValid()) {
        d_->Refuse(QStringLiteral("%1: an invalid colour").arg(QString::fromLatin1(NamesOf(property).qt)));
        d_->Finish();
        return;
    }
    d_->Write([&] { d_->Info(property).SetOrdinal(*d_->screen_, FromQColor(value)); });
}

void LCDScreenAdaptor::SetText(Property property, const QString& value) {
    d_->Write([&] { d_->Info(property).SetString(*d_->screen_, value.toStdString()); });
}

void LCDScreenAdaptor::SetList(Property property, const QStringList& value) {
    // The script belongs to the animator and has no property info to write through.
    if (property == Property::script) {
        d_->SetScript(value);
        return;
    }
    d_->Write([&] { d_->Info(property).SetStrings(*d_->screen_, ToControlLines(value)); });
}

void LCDScreenAdaptor::Refuse(const QString& message) {
    d_->Refuse(message);
    d_->Finish();
}

void LCDScreenAdaptor::Run(const std::function<void()>& call) {
    d_->Run(call);
}

// Reports changed values only; queued notices wait for the next Finish.
void LCDScreenAdaptor::Announce() {
    d_->Announce();
}

bool LCDScreenAdaptor::MessageBoxesEnabled() const {
    return d_->boxes_;
}

// Decides about boxes only; warnings and signals come either way.
void LCDScreenAdaptor::SetMessageBoxesEnabled(bool value) {
    d_->boxes_ = value;
}

// Shows the surface as last painted; unlike Image, it does not paint first.
void LCDScreenAdaptor::Draw(QPainter& painter, QSize logicalSize, const QColor& margin) const {
    tkqt::DrawSurface(painter, d_->screen_->Surface(), logicalSize, margin);
}

QImage LCDScreenAdaptor::Image() const {
    TLCDScreen& screen = *d_->screen_;
    {
        // A picture that cannot be drawn leaves the last one on the surface, and that is what is shown.
        const tk::ScopedMessageService scope(d_->quiet_);
        tkqt::Guard([&] { screen.Paint(); });
    }
    const tk::TBitmap& surface = screen.Surface();
    // An empty surface gives a null QImage. Otherwise rows lie one after another at width * 4
    // bytes, so a picture 157 pixels wide has 628 bytes per row.
    if (surface.Width() == 0 || surface.Height() == 0)
        return {};
    // The surface's words are RGB32's; the copy makes the image independent of later paints.
    return QImage(reinterpret_cast<const uchar*>(surface.Pixels().data()), surface.Width(), surface.Height(),
                  static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32)
        .copy();
}

bool LCDScreenAdaptor::WithinPixelLimit(int width, int height) {
    // Negative sizes are ruled out first, as the casts would turn them into huge numbers. The
    // product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32. With a limit of 2^26,
    // 8192 by 8192 just passes.
    return width >= 0 && height >= 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= tk::TBitmap::kMaxPixels;
}

std::string LCDScreenAdaptor::ToControlText(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Goes by whole code points, so a character outside the basic plane, a surrogate pair in the
    // QString, becomes one '?' and not two.
    for (const char32_t c : text.toUcs4())
        out += ControlCode(c);
    return out;
}

QString LCDScreenAdaptor::FromControlText(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text) {
        // Plain char may be signed; without the cast, code 0x80 would be -128 and miss its place
        // in the page.
        const auto code = static_cast<unsigned char>(ch);
        // Code 0x80 becomes U+20AC; 0x81 has no character and keeps its number as U+0081, which
        // ControlCode turns back into 0x81.
        out += QChar(static_cast<char16_t>(lcd::Windows1252Character(code).value_or(code)));
    }
    return out;
}

} // namespace lcd
