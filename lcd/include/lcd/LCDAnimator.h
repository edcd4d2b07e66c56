// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Component.h"
#include "tk/Export.h"
#include "tk/StringList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lcd {

class TLCDAnimator;

/// Raised after the last line of the script ran.
using TEndCodeEvent = std::function<void(TLCDAnimator& Sender)>;
/// Raised after each script line ran, with the line's number.
using TLineExecutedEvent = std::function<void(TLCDAnimator& Sender, std::uint16_t LineNumber)>;

/// Holds an animation script and the position in it. A linked display control runs the script, one line per
/// timer event, moves CurrentLine on and raises the two events. Nothing here paints: the display does.
class KELVOR_LCD_EXPORT TLCDAnimator : public tk::TComponent {
public:
    /// An empty script at line 0.
    explicit TLCDAnimator(tk::TComponent* owner = nullptr);
    /// Linked displays hear of the removal and drop their link.
    ~TLCDAnimator() override;

    std::string About() const { return "About LCDAnimator"; } ///< Fixed text; writes are ignored.
    void SetAbout(const std::string&) {}

    /// The script, one line of statements per entry.
    const tk::TStringList& Code() const { return FCode; }
    tk::TStringList& Code() { return FCode; }
    /// Copies the given lines; CurrentLine and CodeErrorFound stay as they are.
    void SetCode(const tk::TStringList& code);

    /// Marks the script as holding syntax errors; a display asks before linking it at design time.
    bool CodeErrorFound() const { return FCodeErrorFound; }
    void SetCodeErrorFound(bool value) { FCodeErrorFound = value; }

    /// The line the next step runs.
    std::int16_t CurrentLine() const { return FCurrentLine; }
    /// A value above the number of lines becomes the last line (0 for an empty script); a value equal to the
    /// number of lines, or negative, is stored as it is.
    void SetCurrentLine(std::int16_t value);

    TEndCodeEvent OnEndCode;           ///< Called when set.
    TLineExecutedEvent OnLineExecuted; ///< Called when set.

private:
    tk::TStringList FCode;
    bool FCodeErrorFound = false;
    std::int16_t FCurrentLine = 0;
};

} // namespace lcd
