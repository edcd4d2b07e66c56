// SPDX-License-Identifier: MIT
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "lcd/ScriptParser.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace lcd {

namespace {

// The command words in the order a statement is matched against them.
enum class TCommand {
    horzscroll,
    vertscroll,
    setintensity,
    animationdelay,
    gotoline,
    resetdisplay,
    infopanelon,
    infopaneloff,
    none
};

constexpr std::array<std::string_view, 8> CommandWords = {"horzscroll",     "vertscroll",  "setintensity",
                                                          "animationdelay", "gotoline",    "resetdisplay",
                                                          "infopanelon",    "infopaneloff"};

TCommand FindCommand(std::string_view word) {
    const auto it = std::find(CommandWords.begin(), CommandWords.end(), word);
    return it == CommandWords.end() ? TCommand::none : static_cast<TCommand>(it - CommandWords.begin());
}

} // namespace

void TLCDScreen::AnimationTick(tk::TComponent& Sender) {
    if (FLCDAnimator == nullptr)
        return;
    FBlinkPhase = !FBlinkPhase;

    {
        // A copy: the script may change under a nested message loop while this tick runs.
        std::string line;
        const tk::TStringList& code = FLCDAnimator->Code();
        const int current = FLCDAnimator->CurrentLine();
        // A position that names no line runs as an empty line, and the end-of-line step moves on from it.
        if (current >= 0 && current < code.Count())
            line = code[current];

        // The records belong to this tick alone: handlers called below may run further ticks.
        const auto count = static_cast<std::uint8_t>(CountOccurrences(line, ';'));
        std::vector<CommandRecord> records(count);
        ParseCommandLine(line, records, count);
        for (const CommandRecord& record : records)
            RunStatement(record.Command, record.Argument, Sender);
    }

    // Each event is called through a copy and the link is looked up afresh after it: a handler may unlink or
    // destroy the animator.
    if (FLCDAnimator != nullptr) {
        if (TLineExecutedEvent onLineExecuted = FLCDAnimator->OnLineExecuted)
            onLineExecuted(*FLCDAnimator, static_cast<std::uint16_t>(FLCDAnimator->CurrentLine()));
    }
    if (FLCDAnimator != nullptr) {
        TLCDAnimator& animator = *FLCDAnimator;
        if (animator.CurrentLine() == animator.Code().Count() - 1) {
            animator.SetCurrentLine(0);
            if (!FAnimationRepeating)
                SetAnimationEnabled(false);
            if (TEndCodeEvent onEndCode = animator.OnEndCode)
                onEndCode(animator);
        } else {
            animator.SetCurrentLine(static_cast<std::int16_t>(animator.CurrentLine() + 1));
        }
    }
    Paint();
}

void TLCDScreen::RunStatement(const std::string& command, std::int32_t argument, tk::TComponent& Sender) {
    switch (FindCommand(command)) {
    case TCommand::horzscroll:
        HorzScroll(static_cast<std::int8_t>(argument));
        break;
    case TCommand::vertscroll:
        VertScroll(static_cast<std::int8_t>(argument));
        break;
    case TCommand::setintensity:
        SetIntensity(static_cast<std::int8_t>(argument));
        break;
    case TCommand::animationdelay:
        SetAnimationDelay(static_cast<std::uint32_t>(argument));
        break;
    case TCommand::gotoline:
        if (FLCDAnimator != nullptr)
            FLCDAnimator->SetCurrentLine(
                static_cast<std::int16_t>(std::min(argument, std::int32_t{FLCDAnimator->Code().Count()})));
        break;
    case TCommand::resetdisplay:
        ResetDisplay();
        break;
    case TCommand::infopanelon:
        StartSweep(TAnimationStep::InfoPanelOnStep, Sender);
        break;
    case TCommand::infopaneloff:
        StartSweep(TAnimationStep::InfoPanelOffStep, Sender);
        break;
    case TCommand::none:
        break;
    }
}

void TLCDScreen::StartSweep(TAnimationStep step, tk::TComponent& Sender) {
    if (FInfoPanelColumn == 0)
        FInfoPanelColumn = 1;
    SetAnimationHandler(step);
    if (step == TAnimationStep::InfoPanelOnStep)
        InfoPanelOnStep(Sender);
    else
        InfoPanelOffStep(Sender);
}

void TLCDScreen::SetAnimationHandler(TAnimationStep step) {
    FAnimationHandler = step;
    switch (step) {
    case TAnimationStep::AnimationTick:
        FAnimationTimer->SetOnTimer([this](tk::TComponent& sender) { AnimationTick(sender); });
        break;
    case TAnimationStep::InfoPanelOnStep:
        FAnimationTimer->SetOnTimer([this](tk::TComponent& sender) { InfoPanelOnStep(sender); });
        break;
    case TAnimationStep::InfoPanelOffStep:
        FAnimationTimer->SetOnTimer([this](tk::TComponent& sender) { InfoPanelOffStep(sender); });
        break;
    }
}

} // namespace lcd
