// SPDX-License-Identifier: MIT
#include "tkqt/Services.h"

#include "tk/Exception.h"
#include "tkqt/Guard.h"
#include "tkqt/Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>

namespace tkqt {

// One QObject holds every Qt timer of the service; its timer events carry the id that names the TTimer.
class QtTimerService::Dispatcher final : public QObject {
public:
    explicit Dispatcher(QtTimerService& service) : service_(service) {}

protected:
    void timerEvent(QTimerEvent* event) override { service_.Fire(event->timerId()); }

private:
    QtTimerService& service_;
};

QtTimerService::QtTimerService(EventRunner runner)
    : runner_(std::move(runner)), dispatcher_(std::make_unique<Dispatcher>(*this)) {}

QtTimerService::~QtTimerService() {
    for (const auto& [id, timer] : timers_)
        dispatcher_->killTimer(id);
}

void QtTimerService::Stop(tk::TTimer& timer) {
    auto it = ids_.find(&timer);
    if (it == ids_.end())
        return;
    dispatcher_->killTimer(it->second);
    timers_.erase(it->second);
    ids_.erase(it);
}

void QtTimerService::TimerChanged(tk::TTimer& timer) {
    Stop(timer);
    if (!timer.Delivering())
        return;
    // Precise: a one-second clock must not drift by tens of milliseconds per tick.
    const int id = dispatcher_->startTimer(std::chrono::milliseconds(timer.Interval()), Qt::PreciseTimer);
    if (id == 0)
        throw tk::EOutOfResources("Not enough timers available");
    ids_.emplace(&timer, id);
    timers_.emplace(id, &timer);
}

void QtTimerService::TimerDestroyed(tk::TTimer& timer) {
    Stop(timer);
}

bool QtTimerService::Running(const tk::TTimer& timer) const {
    return ids_.count(&timer) != 0;
}

void QtTimerService::Fire(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    tk::TTimer& timer = *it->second;
    // The handler may restart, stop or destroy its own timer: nothing of it is touched afterwards.
    // An error of the handler is shown inside the runner, so that the runner's setting applies to its box.
    const auto event = [&timer] {
        Dispatch([&timer] { timer.Timer(); });
    };
    if (const EventRunner runner = runner_) // a copy: the event may end this service
        Dispatch([&] { runner(event); });
    else
        event();
}

namespace {

QWidget* BoxParent() {
    return QApplication::activeWindow();
}

QString DialogCaption(tk::TMsgDlgType type) {
    switch (type) {
    case tk::TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case tk::TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case tk::TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case tk::TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    case tk::TMsgDlgType::mtCustom:
        break;
    }
    return ToQString(ApplicationTitle());
}

QMessageBox::Icon DialogIcon(tk::TMsgDlgType type) {
    switch (type) {
    case tk::TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case tk::TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case tk::TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case tk::TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case tk::TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    tk::TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    tk::TModalResult Result;
};

constexpr ButtonMap kButtons[] = {
    {tk::TMsgDlgBtn::mbYes, QMessageBox::Yes, tk::TModalResult::mrYes},
    {tk::TMsgDlgBtn::mbNo, QMessageBox::No, tk::TModalResult::mrNo},
    {tk::TMsgDlgBtn::mbOK, QMessageBox::Ok, tk::TModalResult::mrOk},
    {tk::TMsgDlgBtn::mbCancel, QMessageBox::Cancel, tk::TModalResult::mrCancel},
    {tk::TMsgDlgBtn::mbAbort, QMessageBox::Abort, tk::TModalResult::mrAbort},
    {tk::TMsgDlgBtn::mbRetry, QMessageBox::Retry, tk::TModalResult::mrRetry},
    {tk::TMsgDlgBtn::mbIgnore, QMessageBox::Ignore, tk::TModalResult::mrIgnore},
};

} // namespace

tk::TModalResult QtMessageService::MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                              const std::vector<tk::TMsgDlgBtn>& buttons) {
    QMessageBox box(DialogIcon(type), DialogCaption(type), ToQString(text), QMessageBox::NoButton,
                    BoxParent());
    box.setTextFormat(Qt::PlainText);
    for (tk::TMsgDlgBtn b : buttons) {
        const auto* m = std::find_if(std::begin(kButtons), std::end(kButtons),
                                     [b](const ButtonMap& entry) { return entry.Button == b; });
        box.addButton(m->Qt);
    }
    if (buttons.empty())
        box.addButton(QMessageBox::Ok);
    const int answer = box.exec();
    for (const ButtonMap& m : kButtons)
        if (m.Qt == answer)
            return m.Result;
    // Closed without a button: the box's escape answer.
    return tk::TModalResult::mrCancel;
}

void QtMessageService::ShowError(std::string_view caption, std::string_view message) {
    QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(message), QMessageBox::Ok,
                    BoxParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool OpenLink(const std::string& url) {
    // No shell and one argument: the link cannot turn into options or commands.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {ToQString(url)});
}

} // namespace tkqt
