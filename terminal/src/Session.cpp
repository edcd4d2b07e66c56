// SPDX-License-Identifier: MIT
#include "term/Session.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace term {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// What the signal handlers need. Only plain data that the handler can use without locks or allocation; it is
// filled before the handlers are installed and cleared after they are removed.
struct ActiveSession {
    bool active = false;
    int outputFd = -1;
    int inputFd = -1;
    int terminalFd = -1; // the descriptor whose foreground process group decides, -1 when neither is one
    bool restoreInput = false;
    termios savedInput{};
    termios rawInput{};
    char restore[128] = {};
    std::size_t restoreLength = 0;
    char enter[128] = {};
    std::size_t enterLength = 0;
    TSignalAction action = TSignalAction::Notify;
    int wakeRead = -1;
    int wakeWrite = -1;
    struct sigaction previous[6] = {};
};

ActiveSession g_session;
volatile std::sig_atomic_t g_pendingSignal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_restored = 0;
volatile std::sig_atomic_t g_entries = 0;
// Continued (or started) in the background: the terminal is to be taken once the process is in the
// foreground.
volatile std::sig_atomic_t g_awaitingForeground = 0;

// Async-signal-safe: write only.
void WriteAll(int fd, const char* text, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, text + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: write, tcsetattr and nothing else.
void RestoreTerminal() {
    if (g_restored)
        return;
    g_restored = 1;
    WriteAll(g_session.outputFd, g_session.restore, g_session.restoreLength);
    if (g_session.restoreInput)
        ::tcsetattr(g_session.inputFd, TCSANOW, &g_session.savedInput);
}

// Async-signal-safe: tcgetpgrp and getpgrp. A process in the background must not touch the terminal: its
// writes would land on the shell's screen and its tcsetattr would stop it.
bool InForeground() {
    return g_session.terminalFd < 0 || ::tcgetpgrp(g_session.terminalFd) == ::getpgrp();
}

// The session's terminal state again, after a stop (Ctrl-Z) gave the terminal back to the shell; only once
// the process is in the foreground.
void ReenterTerminal() {
    if (!g_restored)
        return;
    if (!InForeground()) {
        g_awaitingForeground = 1;
        return;
    }
    g_awaitingForeground = 0;
    WriteAll(g_session.outputFd, g_session.enter, g_session.enterLength);
    if (g_session.restoreInput)
        ::tcsetattr(g_session.inputFd, TCSANOW, &g_session.rawInput);
    g_restored = 0;
    g_entries = g_entries + 1;
}

void Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_session.wakeWrite, &byte, 1);
}

void SetHandler(int signal, struct sigaction* previous);

extern "C" void OnSessionSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGTSTP) {
        // Stop with the terminal as the shell expects it; SIGCONT brings the session back.
        RestoreTerminal();
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        ::sigaction(SIGTSTP, &stop, nullptr);
        std::raise(SIGTSTP); // delivered when this handler returns
        errno = savedErrno;
        return;
    }
    if (signal == SIGCONT) {
        SetHandler(SIGTSTP, nullptr);
        ReenterTerminal();
        // The screen may have changed meanwhile: a redraw is due once the terminal is held again.
        if (!g_restored) {
            g_resized = 1;
            Wake();
        }
        errno = savedErrno;
        return;
    }
    if (signal == SIGWINCH) {
        g_resized = 1;
        Wake();
        errno = savedErrno;
        return;
    }
    if (g_session.action == TSignalAction::Notify && g_pendingSignal == 0) {
        g_pendingSignal = signal;
        Wake();
        errno = savedErrno;
        return;
    }
    RestoreTerminal();
    if (g_session.action == TSignalAction::Reraise) {
        std::signal(signal, SIG_DFL);
        std::raise(signal); // delivered when this handler returns
        errno = savedErrno;
        return;
    }
    ::_exit(128 + signal);
}

int SignalSlot(int signal) {
    switch (signal) {
    case SIGINT:
        return 0;
    case SIGTERM:
        return 1;
    case SIGHUP:
        return 2;
    case SIGTSTP:
        return 3;
    case SIGCONT:
        return 4;
    default:
        return 5; // SIGWINCH
    }
}

constexpr std::array<int, 3> kOtherSignals = {SIGTSTP, SIGCONT, SIGWINCH};

void SetHandler(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = OnSessionSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : kEndingSignals)
        sigaddset(&action.sa_mask, s);
    for (const int s : kOtherSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, previous);
}

void Install(int signal) {
    SetHandler(signal, &g_session.previous[SignalSlot(signal)]);
}

void Uninstall(int signal) {
    ::sigaction(signal, &g_session.previous[SignalSlot(signal)], nullptr);
}

constexpr std::chrono::milliseconds kForegroundCheck{100};

// The terminal taken again once the process is in the foreground, with the signals that change the session's
// state held off meanwhile; true when it was, and a redraw is then due.
bool TakeBackTerminal() {
    sigset_t block;
    sigset_t previous;
    sigemptyset(&block);
    for (const int s : kEndingSignals)
        sigaddset(&block, s);
    for (const int s : {SIGTSTP, SIGCONT, SIGWINCH})
        sigaddset(&block, s);
    ::pthread_sigmask(SIG_BLOCK, &block, &previous);
    ReenterTerminal();
    const bool taken = !g_restored;
    if (taken)
        g_resized = 1;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return taken;
}

template <std::size_t N> void Append(char (&buffer)[N], std::size_t& length, std::string_view text) {
    const std::size_t n = std::min(N - length, text.size());
    std::memcpy(buffer + length, text.data(), n);
    length += n;
}

} // namespace

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

std::optional<TTerminalSize> TerminalSize(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return std::nullopt;
    return TTerminalSize{size.ws_col, size.ws_row};
}

TerminalSession::TerminalSession(TSessionOptions options, int inputFd, int outputFd)
    : options_(options), inputFd_(inputFd), outputFd_(outputFd), outputIsTerminal_(IsTerminal(outputFd)) {
    if (g_session.active)
        throw std::logic_error("only one terminal session may be open at a time");
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("cannot make the session's wake-up pipe: ") +
                                 std::strerror(errno));

    g_session = ActiveSession{};
    g_session.outputFd = outputFd;
    g_session.inputFd = inputFd;
    g_session.action = options.OnSignal;
    g_session.wakeRead = pipeFds[0];
    g_session.wakeWrite = pipeFds[1];
    g_pendingSignal = 0;
    g_resized = 0;
    g_restored = 0;
    g_entries = 0;
    g_awaitingForeground = 0;

    if (outputIsTerminal_) {
        const TCapabilities fromTerm = options.Terminal ? TCapabilities{} : ReadTerminfo(std::getenv("TERM"));
        const TCapabilities& caps = options.Terminal ? *options.Terminal : fromTerm;
        // Entered screen first, then cursor; undone in the reverse order: attributes, cursor, screen. A
        // screen cleared on entry only where the terminal has another one to give back.
        if (options.AlternateScreen && !caps.EnterScreen.empty()) {
            Append(g_session.enter, g_session.enterLength, caps.EnterScreen);
            Append(g_session.enter, g_session.enterLength, caps.ClearScreen);
        }
        if (options.HideCursor)
            Append(g_session.enter, g_session.enterLength, caps.HideCursor);
        Append(g_session.restore, g_session.restoreLength, caps.ResetAttributes);
        if (options.HideCursor)
            Append(g_session.restore, g_session.restoreLength, caps.ShowCursor);
        if (options.AlternateScreen)
            Append(g_session.restore, g_session.restoreLength, caps.ExitScreen);
        g_session.terminalFd = outputFd;
    }
    if (options.RawInput && IsTerminal(inputFd) && ::tcgetattr(inputFd, &g_session.savedInput) == 0) {
        g_session.rawInput = g_session.savedInput;
        g_session.rawInput.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        g_session.rawInput.c_oflag &= static_cast<tcflag_t>(~ONLCR);
        g_session.rawInput.c_cc[VMIN] = 1;
        g_session.rawInput.c_cc[VTIME] = 0;
        g_session.restoreInput = true;
        if (g_session.terminalFd < 0)
            g_session.terminalFd = inputFd;
    }
    g_session.active = true;
    // Entered as after a stop, so that both ways share one routine.
    g_restored = 1;
    ReenterTerminal();
    for (const int s : kEndingSignals)
        Install(s);
    for (const int s : kOtherSignals)
        Install(s);
}

TerminalSession::~TerminalSession() {
    RestoreTerminal();
    for (const int s : kEndingSignals)
        Uninstall(s);
    for (const int s : kOtherSignals)
        Uninstall(s);
    ::close(g_session.wakeRead);
    ::close(g_session.wakeWrite);
    g_session = ActiveSession{};
}

bool TerminalSession::Holding() const {
    return !g_restored;
}

bool TerminalSession::LineFeedKeepsColumn() const {
    termios modes{};
    return !g_restored && ::tcgetattr(outputFd_, &modes) == 0 &&
           ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
}

int TerminalSession::Entries() const {
    return g_entries;
}

bool TerminalSession::Write(std::string_view text) const {
    // Stopped or in the background: the frame is dropped, and a redraw follows the return.
    if (g_restored && g_session.terminalFd >= 0)
        return true;
    while (!text.empty()) {
        const ssize_t n = ::write(outputFd_, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

TTerminalSize TerminalSession::Size() const {
    return TerminalSize(outputFd_).value_or(TTerminalSize{80, 24});
}

int TerminalSession::ReceivedSignal() const {
    return g_pendingSignal;
}

std::optional<char> TerminalSession::ReadKeyByte() {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(inputFd_, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno == EINTR)
            continue;
        return std::nullopt;
    }
}

TEvent TerminalSession::Wait(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (g_pendingSignal != 0)
            return {TEvent::Kind::Signal, 0, g_pendingSignal};
        if (g_resized) {
            g_resized = 0;
            return {TEvent::Kind::Resize, 0, 0};
        }
        if (g_awaitingForeground && TakeBackTerminal())
            continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return {};
        // A job that `fg` brings back while it runs gets no signal: look for the foreground now and then.
        if (g_awaitingForeground)
            left = std::min(left, kForegroundCheck);
        // Keys are read only while the terminal is held: a read from the background would stop the process.
        const bool readKeys = inputOpen_ && !g_restored;
        pollfd fds[2] = {{g_session.wakeRead, POLLIN, 0}, {readKeys ? inputFd_ : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno != EINTR)
            return {};
        if (ready <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(g_session.wakeRead, drain, sizeof drain) > 0) {
            }
            continue;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const std::optional<char> byte = ReadKeyByte();
            if (!byte) {
                inputOpen_ = false;
                return {TEvent::Kind::EndOfInput, 0, 0};
            }
            if (*byte != kEscape)
                return {TEvent::Kind::Key, *byte, 0};
            // Escape alone, or the start of a key's sequence that follows at once.
            pollfd more{inputFd_, POLLIN, 0};
            if (::poll(&more, 1, 30) <= 0)
                return {TEvent::Kind::Key, kEscape, 0};
            char rest[32];
            [[maybe_unused]] const ssize_t ignored = ::read(inputFd_, rest, sizeof rest);
            return {TEvent::Kind::Key, kOtherKey, 0};
        }
    }
}

} // namespace term
