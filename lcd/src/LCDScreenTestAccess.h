// SPDX-License-Identifier: MIT
#pragma once

#include "CellPictureCache.h"
#include "lcd/LCDScreen.h"

#include <cstddef>
#include <cstdint>

namespace lcd {

// The control's internal steps, for tests and fuzz targets that check them one at a time. Nothing else calls
// these: the program reaches them through properties, paints and the animation timer.
struct TLCDScreenTestAccess {
    static tk::TStringList& DisplayLines(TLCDScreen& s) { return *s.FDisplayLines; }
    static tk::TTimer& AnimationTimer(TLCDScreen& s) { return *s.FAnimationTimer; }
    static void UpdateGeometry(TLCDScreen& s) { s.UpdateGeometry(); }
    static void AnimationTick(TLCDScreen& s) { s.AnimationTick(*s.FAnimationTimer); }
    static void HorzScroll(TLCDScreen& s, std::int8_t n) { s.HorzScroll(n); }
    static void VertScroll(TLCDScreen& s, std::int8_t n) { s.VertScroll(n); }
    static void ResetDisplay(TLCDScreen& s) { s.ResetDisplay(); }
    static void InfoPanelOnStep(TLCDScreen& s) { s.InfoPanelOnStep(*s.FAnimationTimer); }
    static void InfoPanelOffStep(TLCDScreen& s) { s.InfoPanelOffStep(*s.FAnimationTimer); }
    static void SetAnimationHandler(TLCDScreen& s, TAnimationStep step) { s.SetAnimationHandler(step); }
    static const tk::TComponent* AnimatorComponent(const TLCDScreen& s) { return s.FLCDAnimatorComponent; }
    static std::size_t CachedPixels(const TLCDScreen& s) { return s.FCellPictures->Pixels(); }
    // A paint that draws the whole face, as if nothing of the kept one were known.
    static void PaintWhole(TLCDScreen& s) {
        s.FCellPictures->ForgetFace();
        s.Paint();
    }
};

} // namespace lcd
