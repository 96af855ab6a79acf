/*
 * Tests whether a pressed object is a usable control and, for one that is, raises a sound event
 * and then runs its click hooks. The input modules call the test first, because the raising
 * function reads the pressed object without a null check. Listeners and hooks may destroy what is
 * being worked on, so weak references are tested between calls.
 */
#include "ui/input/PressedControl.h"

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/input/ButtonClickOverrideBase.h"
#include "ui/input/ButtonSoundOverride.h"

namespace ui_input {

bool IsInteractableControl(engine::GameObject* pressed) {
    if (!pressed) return false;
    engine::Selectable* control = pressed->GetComponent<engine::Button>();
    // A Toggle is looked up only without a Button; a disabled Button is not rescued by an
    // interactable Toggle beside it.
    if (!control) control = pressed->GetComponent<engine::Toggle>();
    return control && control->IsInteractable();
}

void RaiseCampaignPress(engine::Component* module, engine::GameObject* pressed, engine::BoundEvent<>& buttonClicked,
                        engine::BoundEvent<>& negButtonClicked) {
    const engine::Ref<engine::GameObject> object(pressed);
    const engine::Ref<engine::Component> owner(module);
    const auto gone = [&] { return !object || !owner || !owner->isActiveAndEnabled(); };
    if (const ButtonSoundOverride* sound = pressed->GetComponent<ButtonSoundOverride>()) {
        if (sound->m_PlayNegativeSound) negButtonClicked.Invoke();
    } else {
        buttonClicked.Invoke();
    }
    if (gone()) return;
    // Hooks are collected before any runs, so a hook that adds or removes components cannot
    // disturb the loop.
    std::vector<engine::Ref<ButtonClickOverrideBase>> hooks;
    for (ButtonClickOverrideBase* hook : object->GetComponents<ButtonClickOverrideBase>())
        hooks.emplace_back(hook);
    for (const auto& hook : hooks) {
        if (gone()) return;
        // An earlier hook may have destroyed this one; it is then skipped and the rest still run.
        if (ButtonClickOverrideBase* h = hook.Get()) h->OnButtonClick();
    }
}

}  // namespace ui_input
