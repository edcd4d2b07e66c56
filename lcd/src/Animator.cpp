// SPDX-License-Identifier: MIT
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"

#include <algorithm>

namespace lcd {

TLCDAnimator::TLCDAnimator(tk::TComponent* owner) : tk::TComponent(owner) {}

TLCDAnimator::~TLCDAnimator() = default;

void TLCDAnimator::SetCode(const tk::TStringList& code) {
    FCode.Assign(code);
}

void TLCDAnimator::SetCurrentLine(std::int16_t value) {
    if (value == FCurrentLine)
        return;
    // Only values beyond one past the end are pulled back: one past the end and negative values are the
    // engine's to handle.
    const int count = FCode.Count();
    if (value > count)
        value = static_cast<std::int16_t>(std::max(0, count - 1));
    FCurrentLine = value;
}

void TLCDScreen::SetLCDAnimator(TLCDAnimator* value) {
    if (value == FLCDAnimator)
        return;
    if (value == nullptr) {
        UnlinkAnimator();
        return;
    }
    if (value->CodeErrorFound() && Designing()) {
        const tk::TModalResult answer =
            tk::MessageDlg("Code synthax error(s) detected in this TLCDAnimator.\r\n\r\nContinue anyway?",
                           tk::TMsgDlgType::mtWarning, {tk::TMsgDlgBtn::mbAbort, tk::TMsgDlgBtn::mbIgnore});
        // Only an explicit Ignore links; any other way out of the box keeps the previous link.
        if (answer != tk::TModalResult::mrIgnore)
            return;
    }
    // Engine reset: an abandoned sweep hands the timer back to the script.
    FInfoPanelColumn = 0;
    SetAnimationHandler(TAnimationStep::AnimationTick);
    PadDisplayLines();

    UnlinkAnimator();
    FLCDAnimator = value;
    FLCDAnimatorComponent = value;
    // The animator may have another owner than this control; its removal notice must reach us anyway.
    FreeNotification(*value);
}

void TLCDScreen::UnlinkAnimator() {
    if (FLCDAnimatorComponent != nullptr)
        RemoveFreeNotification(*FLCDAnimatorComponent);
    FLCDAnimator = nullptr;
    FLCDAnimatorComponent = nullptr;
}

void TLCDScreen::Notification(tk::TComponent& component, tk::TOperation operation) {
    tk::TGraphicControl::Notification(component, operation);
    // Compared as components: by now the animator may be no more than its base.
    if (operation == tk::TOperation::opRemove && FLCDAnimatorComponent != nullptr &&
        &component == FLCDAnimatorComponent) {
        FLCDAnimator = nullptr;
        FLCDAnimatorComponent = nullptr;
    }
}

} // namespace lcd
