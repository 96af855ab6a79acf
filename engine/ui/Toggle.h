#pragma once
// engine::Toggle — an on/off selectable, optionally one of a ToggleGroup.
//
// Clicking or submitting flips it. Turning a grouped toggle on first turns
// the group's other toggles off (each reports its false), then it reports
// its own true; turning off the group's only toggle that is on is refused
// unless the group allows switching off. Its graphic (the check mark) is
// shown at alpha 1 when on, 0 when off. onValueChanged reports every
// change of isOn made by a click, a submit or SetIsOn, not by
// SetIsOnWithoutNotify.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    BD_REFLECT_OBJECT(Toggle)
public:
    bool m_IsOn = false;              // the state
    Ref<Graphic> m_Graphic;           // shown when on (the check mark)
    Ref<ToggleGroup> m_Group;         // the group it belongs to (none: on its own)
    BoundEvent<bool> m_OnValueChanged;  // raised with the new state

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return m_Group.Get(); }
    // Leaves the old group and joins `group` (null: none).
    void SetGroup(ToggleGroup* group);
    BoundEvent<bool>& onValueChanged() { return m_OnValueChanged; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    virtual void Set(bool value, bool notify);
    void InternalToggle();
    // Shows the graphic for the state.
    void PlayEffect();

private:
    friend class ToggleGroup;
    bool m_Registered = false;  // listed by its group
};

}  // namespace engine
