#pragma once

#include "tk/Component.h"
#include "tk/Export.h"
#include "tk/StringList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lcd {

class TLCDAnimator;

using TEndCodeEvent = std::function<void(TLCDAnimator& Sender)>;
using TLineExecutedEvent = std::function<void(TLCDAnimator& Sender, std::uint16_t LineNumber)>;

// Holds an animation script and the position in it. A linked display control runs the script, one line per
// timer event, moves CurrentLine on and raises the two events.
class KELVOR_LCD_EXPORT TLCDAnimator : public tk::TComponent {
public:
    explicit TLCDAnimator(tk::TComponent* owner = nullptr);
    ~TLCDAnimator() override;

    std::string About() const { return "About LCDAnimator"; }
    void SetAbout(const std::string&) {}

    const tk::TStringList& Code() const { return FCode; }
    tk::TStringList& Code() { return FCode; }
    // Copies the given lines; CurrentLine and CodeErrorFound stay as they are.
    void SetCode(const tk::TStringList& code);

    bool CodeErrorFound() const { return FCodeErrorFound; }
    void SetCodeErrorFound(bool value) { FCodeErrorFound = value; }

    std::int16_t CurrentLine() const { return FCurrentLine; }
    // A value above the number of lines becomes the last line (0 for an empty script); a value equal to the
    // number of lines, or negative, is stored as it is.
    void SetCurrentLine(std::int16_t value);

    TEndCodeEvent OnEndCode;
    TLineExecutedEvent OnLineExecuted;

private:
    tk::TStringList FCode;
    bool FCodeErrorFound = false;
    std::int16_t FCurrentLine = 0;
};

} // namespace lcd
