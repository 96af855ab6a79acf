#pragma once
// Zestrun::VisibilitySwitch — the visibility notices of a component that
// switches itself off while its object's renderer is seen by no camera and
// on again when it is, when its auto-enable flag (Self::AutoEnables) is set.

#include "engine/core/events/IVisibilityHandler.h"

namespace Zestrun {

template <class Self>
class VisibilitySwitch : public engine::IVisibilityHandler {
public:
    void OnBecameVisible() override { OnShown(); }
    void OnBecameInvisible() override { OnHidden(); }
    void OnShown() { Switch(true); }
    void OnHidden() { Switch(false); }

private:
    void Switch(bool on) {
        Self& self = static_cast<Self&>(*this);
        if (self.AutoEnables()) self.SetEnabled(on);
    }
};

}  // namespace Zestrun
