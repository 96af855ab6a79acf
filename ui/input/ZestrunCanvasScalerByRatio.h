#pragma once
// Zestrun::CanvasScalarAspectRatio — the arena's twin of the campaign
// scaler (see CanvasScalarAspectRatio), with its own class-wide switch.

#include "ui/input/CanvasScalerByRatio.h"

namespace Zestrun {

class CanvasScalarAspectRatio : public engine::CanvasScaler {
    BD_REFLECT_OBJECT(CanvasScalarAspectRatio)
public:
    static engine::Static<bool> adjustDragThreshold;  // the threshold is set at all
    bool skipAdjustDragThreshold = false;             // set once on Android, not set again

    static int suggestDragThreshold() { return ui_input::SuggestDragThreshold(); }

    void Handle() override;

protected:
    void HandleScaleWithScreenSize() override;
};

}  // namespace Zestrun
