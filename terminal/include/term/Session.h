// SPDX-License-Identifier: MIT
#pragma once

#include "term/Terminal.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace term {

/// Whether the descriptor is a terminal.
bool IsTerminal(int fd);

struct TTerminalSize {
    int Columns = 0;
    int Lines = 0;
};

/// The size of the terminal on `fd`; nullopt when it is none or does not say.
std::optional<TTerminalSize> TerminalSize(int fd);

/// What the session does on SIGINT, SIGTERM and SIGHUP. The terminal is always put back first.
enum class TSignalAction {
    /// The first such signal is only recorded: Wait returns it, and the caller ends its loop and lets the
    /// session's destructor restore the terminal. A second one restores and exits with 128 + signal.
    Notify,
    /// Restore in the handler, then exit at once with 128 + signal.
    Exit,
    /// Restore in the handler, then die of the signal as if no handler had been installed.
    Reraise,
};

struct TSessionOptions {
    bool AlternateScreen = true; ///< draw on the alternate screen, leaving the shell's screen untouched
    bool HideCursor = true;
    /// Keys arrive one by one without echo (no line editing). Ctrl-C still sends SIGINT. A line feed written
    /// then moves straight down, no carriage return added (write "\r\n" for a new line).
    bool RawInput = false;
    TSignalAction OnSignal = TSignalAction::Notify;
    /// The terminal's capabilities, which give the screen and cursor sequences; none: those of TERM's entry.
    /// A terminal without them (dumb, unknown) gets no sequence at all.
    const TCapabilities* Terminal = nullptr;
};

/// What Wait saw first.
struct TEvent {
    enum class Kind {
        Timeout,    ///< nothing happened before the time was up
        Key,        ///< a key: see Key
        Resize,     ///< the terminal changed its size (SIGWINCH), or the program continued after a stop
        Signal,     ///< SIGINT, SIGTERM or SIGHUP under TSignalAction::Notify: see Signal
        EndOfInput, ///< the input was closed; later waits only wait
    };
    Kind What = Kind::Timeout;
    char Key = 0;   ///< the byte of the key; kEscape for Escape alone, kOtherKey for a key sequence
    int Signal = 0; ///< the signal's number
};

inline constexpr char kEscape = '\x1b';
/// A key that sends a sequence (arrows, function keys): not one of the letters a program listens for.
inline constexpr char kOtherKey = '\0';

/// The terminal as a program draws on it. On construction: alternate screen, hidden cursor and raw input as
/// asked, and handlers for SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT and SIGWINCH. On destruction, and in the
/// signal handler when a signal ends the program, the terminal gets back what the session changed:
/// attributes reset, cursor shown, the shell's screen back, the input modes as they were; the earlier signal
/// handlers return. A stop (Ctrl-Z) restores the terminal the same way before the program stops, and the
/// continue signal enters the session's state again and reports a Resize, so that the caller redraws.
/// A process continued in the background (or started there) leaves the terminal to the shell: it enters
/// only once its process group is the terminal's foreground again (Wait looks for that every 100 ms: `fg`
/// sends a running job no signal), and until then Write drops its text and Wait reads no key.
///
/// The signal handlers need the saved state in static storage, so only one session may live at a time (a
/// second one throws std::logic_error). Output that is no terminal is left without any control sequence.
class TerminalSession {
public:
    explicit TerminalSession(TSessionOptions options = {}, int inputFd = 0, int outputFd = 1);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    /// Writes all of the text to the output (retrying after interruptions); false when the output fails.
    bool Write(std::string_view text) const;

    /// The terminal's size now; 80 by 24 when it does not say.
    TTerminalSize Size() const;

    /// Waits up to `timeout` for a key, a resize or a signal. A pending signal or resize is returned first.
    TEvent Wait(std::chrono::milliseconds timeout);

    /// The signal Wait has reported (or would report next), 0 when none arrived.
    int ReceivedSignal() const;

    /// Whether the output is a terminal (and so gets control sequences).
    bool OutputIsTerminal() const { return outputIsTerminal_; }

    /// Whether a line feed written now moves the cursor straight down, keeping its column.
    bool LineFeedKeepsColumn() const;

    /// Whether the session holds the terminal now: false while stopped or in the background.
    bool Holding() const;
    /// How many times the session has taken the terminal: once at the start, once more after each stop.
    int Entries() const;

private:
    std::optional<char> ReadKeyByte();
    TSessionOptions options_;
    int inputFd_;
    int outputFd_;
    bool outputIsTerminal_ = false;
    bool inputOpen_ = true;
};

} // namespace term
