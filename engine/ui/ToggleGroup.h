#pragma once
// engine::ToggleGroup — at most one of its toggles is on (exactly one unless
// allowSwitchOff). Toggles are kept in the order they joined (enabled
// order). When it starts with none on and switching off is not allowed, the
// first toggle is turned on; with several on, all but the first are turned
// off. ActiveToggles lists those on, in that order.

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
    BD_REFLECT_OBJECT(ToggleGroup)
public:
    bool m_AllowSwitchOff = false;  // every toggle may be off

    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool v) { m_AllowSwitchOff = v; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle off (each reports when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off (even when switching off is not allowed).
    void SetAllTogglesOff(bool notify = true);
    // Applies the one-on rule (start-up, and when toggles join).
    void EnsureValidState();

    void OnStarted() override;

private:
    std::vector<Ref<Toggle>> m_Toggles;  // members, in joining order
};

}  // namespace engine
