// SPDX-License-Identifier: MIT
#pragma once

#include "ControlCodes.h"
#include "lcd/LCDTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lcd {

// The inverse and blink attributes along one display line, fed its codes in drawing order. Nothing carries
// over from one line to the next: each line gets a scan of its own.
class TLineAttributes {
public:
    struct TCell {
        bool Inverse = false;
        bool Blinking = false;
    };

    TLineAttributes(std::string_view line, TSpecialEffects effects)
        : inverseEnabled_(effects.Contains(TSpecialEffect::spInverse)),
          blinkEnabled_(effects.Contains(TSpecialEffect::spBlinking)),
          // An off-code ahead of the first on-code, or an on-code without an off-code, carries the attribute
          // in from the start of the line.
          inverseCarriesIn_(inverseEnabled_ &&
                            FirstPosition(line, code::InverseOff) < FirstPosition(line, code::InverseOn)),
          blinkCarriesIn_(blinkEnabled_ &&
                          FirstPosition(line, code::BlinkOff) < FirstPosition(line, code::BlinkOn)) {}

    // Applies a control code and returns true (it takes no cell); any other code is left alone.
    bool TakeControl(std::uint8_t c) {
        if (!code::IsControl(c))
            return false;
        switch (c) {
        case code::InverseOn:
            if (inverseEnabled_)
                inverse_ = true;
            break;
        case code::InverseOff:
            inverse_ = false;
            inverseOffMet_ = true;
            break;
        case code::BlinkOn:
            if (blinkEnabled_)
                blink_ = true;
            blinkOffMet_ = false;
            break;
        case code::BlinkOff:
            blink_ = false;
            blinkOffMet_ = true;
            break;
        default:
            break;
        }
        return true;
    }

    // The attributes of the visible character met next.
    TCell Visible() {
        if (inverseCarriesIn_ && !inverseOffMet_)
            inverse_ = true;
        if (blinkCarriesIn_)
            blink_ = true;
        return {inverse_, blink_ && !blinkOffMet_};
    }

    // Inverse as it stands, for the empty cells after the end of the text.
    bool Inverse() const { return inverse_; }

private:
    // 1-based position of the first `c` in the line, 0 when it has none. Plain integers: a line may be
    // longer than 255.
    static std::size_t FirstPosition(std::string_view line, std::uint8_t c) {
        const std::size_t at = line.find(code::Char(c));
        return at == std::string_view::npos ? 0 : at + 1;
    }

    bool inverseEnabled_;
    bool blinkEnabled_;
    bool inverseCarriesIn_;
    bool blinkCarriesIn_;
    bool inverse_ = false;
    bool blink_ = false;
    bool inverseOffMet_ = false;
    bool blinkOffMet_ = false;
};

} // namespace lcd
