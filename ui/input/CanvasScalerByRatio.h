#pragma once
// CanvasScalarAspectRatio — the campaign's canvas scaler. In the
// scale-with-screen-size mode it matches the reference height when the
// screen is at least as wide, for its height, as the reference (ry * w >= rx * h) and
// the width otherwise; and before each of its updates it sets the current
// event system's pixel drag threshold from the screen's density:
// trunc(dpi * 0.2) clamped to [5, min(w, h) / 5]. On Android the threshold
// is set once per scaler (a phone's screen does not change); elsewhere it
// follows the screen at every update. Without an event system nothing is
// set and the next update tries again. Zestrun::CanvasScalarAspectRatio is
// its identical arena twin, with its own class-wide switch.

#include "engine/core/app/Static.h"
#include "engine/ui/CanvasScaler.h"

namespace ui_input {
// The threshold rule above, for the screen as it is now.
int SuggestDragThreshold();
// Sets the threshold when `adjust`; marks `skip` on Android.
void AdjustDragThreshold(bool adjust, bool& skip);
// 1 (match the height) or 0 (match the width) for a reference and a screen.
float WidthOrHeightMatch(engine::Vector2 reference, int width, int height);
}  // namespace ui_input

class CanvasScalarAspectRatio : public engine::CanvasScaler {
    BD_REFLECT_OBJECT(CanvasScalarAspectRatio)
public:
    static engine::Static<bool> adjustDragThreshold;  // the threshold is set at all (nothing turns it off)
    bool skipAdjustDragThreshold = false;             // set once on Android, not set again

    static int suggestDragThreshold() { return ui_input::SuggestDragThreshold(); }

    void Handle() override;

protected:
    void HandleScaleWithScreenSize() override;
};
