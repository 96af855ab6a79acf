#pragma once
// What the input modules add at the press of a control: the test that the
// pressed object is an interactable button or toggle, the campaign's click
// sound choice and the campaign's click hooks. Shared by the two campaign
// modules (the arena module has its own sound list and hook class).

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"

namespace ui_input {

// The object exists, carries a Button or a Toggle, and that control is
// interactable (its own flag and the groups above it).
bool IsInteractableControl(engine::GameObject* pressed);

// Without a ButtonSoundOverride the normal sound event; with one the
// negative event when it asks for it, else none. Then OnButtonClick on every
// ButtonClickOverrideBase of the object, in component order. Stops early
// when a listener or hook destroys the object or the module (`module`, the
// owner of both events), or switches the module off.
void RaiseCampaignPress(engine::Component* module, engine::GameObject* pressed, engine::BoundEvent<>& buttonClicked,
                        engine::BoundEvent<>& negButtonClicked);

}  // namespace ui_input
