// Registrations of the small per-button components of the input modules.
#include "ui/input/ButtonClickOverrideBase.h"
#include "ui/input/ButtonSoundOverride.h"
#include "ui/input/ZestrunButtonClickOverrideBase.h"
#include "ui/input/ZestrunButtonClickOverrideTrak.h"
#include "ui/input/ZestrunButtonSoundOverride.h"

// The Reflect bodies for these types are gathered here, so a new field on one of them must also be
// added below to be known to reflection.
BD_REGISTER_TYPE(ButtonSoundOverride)
BD_REGISTER_TYPE(ButtonClickOverrideBase)
BD_REGISTER_TYPE(Zestrun::ButtonSoundEnum)
BD_REGISTER_TYPE(Zestrun::ButtonSoundOverride)
BD_REGISTER_TYPE(Zestrun::ButtonClickOverrideBase)
BD_REGISTER_TYPE(Zestrun::ButtonClickOverrideTrak)

void ButtonSoundOverride::Reflect(engine::TypeBuilder<ButtonSoundOverride>& type) {
    type.Base<engine::Component>().Field("m_PlayNegativeSound", &ButtonSoundOverride::m_PlayNegativeSound);
}

// No fields are declared because the hook class holds no state, only a virtual method.
void ButtonClickOverrideBase::Reflect(engine::TypeBuilder<ButtonClickOverrideBase>& type) {
    type.Base<engine::Component>();
}

namespace Zestrun {

// A free function, because an enum cannot have a member Reflect. A new enumerator needs its own
// line here; Max is registered like the other values.
void Reflect(engine::EnumBuilder<ButtonSoundEnum>& e) {
    e.Value("Positive", ButtonSoundEnum::Positive)
        .Value("Negative", ButtonSoundEnum::Negative)
        .Value("Pause", ButtonSoundEnum::Pause)
        .Value("ChangeChar", ButtonSoundEnum::ChangeChar)
        .Value("ChapterSwitch", ButtonSoundEnum::ChapterSwitch)
        .Value("Max", ButtonSoundEnum::Max);
}

// Inside this namespace the plain name means the arena class, so the two sound overrides stay
// separate types.
void ButtonSoundOverride::Reflect(engine::TypeBuilder<ButtonSoundOverride>& type) {
    type.Base<engine::Component>().Field("m_PlayNegativeSound", &ButtonSoundOverride::m_PlayNegativeSound);
}

void ButtonClickOverrideBase::Reflect(engine::TypeBuilder<ButtonClickOverrideBase>& type) {
    type.Base<engine::Component>();
}

// Names the hook class as its base instead of engine::Component, and adds only ButtonName.
void ButtonClickOverrideTrak::Reflect(engine::TypeBuilder<ButtonClickOverrideTrak>& type) {
    type.Base<ButtonClickOverrideBase>().Field("ButtonName", &ButtonClickOverrideTrak::ButtonName);
}

}  // namespace Zestrun
