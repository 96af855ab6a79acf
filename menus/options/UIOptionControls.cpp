/*
 * Connects the options screen's toggles and zoom buttons to the stored settings. Each toggle
 * control runs the same cycle: enabling shows the stored value silently and attaches its handlers,
 * a change makes a handler write to GameConfigManager, and disabling detaches what enabling
 * attached. Other code learns of a change from the setting itself, as the main menu does for its
 * music. The camera zoom needs no such cycle, since both its buttons go straight through Step.
 */
#include "menus/options/UIOptionControls.h"

#include <algorithm>
#include <cmath>

#include "campaign/config/GameConfigManager.h"
#include "engine/core/events/Delegate.h"

BD_REGISTER_TYPE(UIOptionBGM)
BD_REGISTER_TYPE(UIOptionSFX)
BD_REGISTER_TYPE(UIOptionSkillZoomType)
BD_REGISTER_TYPE(UIOptionCameraZoom)

void UIOptionBGM::Reflect(engine::TypeBuilder<UIOptionBGM>& type) {
    type.Base<engine::Component>()
        .Field("m_BGM_OldBGM", &UIOptionBGM::m_BGM_OldBGM)
        .Field("m_BGM_Off", &UIOptionBGM::m_BGM_Off)
        .Field("m_BGM_NewBGM", &UIOptionBGM::m_BGM_NewBGM)
        .Method("OnToggleValueChanged", &UIOptionBGM::OnToggleValueChanged)
        .Method("OnToggleValueChanged_BGM", &UIOptionBGM::OnToggleValueChanged_BGM);
}

void UIOptionSFX::Reflect(engine::TypeBuilder<UIOptionSFX>& type) {
    type.Base<engine::Component>()
        .Field("m_SFX_On", &UIOptionSFX::m_SFX_On)
        .Field("m_SFX_Off", &UIOptionSFX::m_SFX_Off)
        .Method("OnToggleValueChanged", &UIOptionSFX::OnToggleValueChanged);
}

void UIOptionSkillZoomType::Reflect(engine::TypeBuilder<UIOptionSkillZoomType>& type) {
    type.Base<engine::Component>()
        .Field("m_SkillZoomModeNormal", &UIOptionSkillZoomType::m_SkillZoomModeNormal)
        .Field("m_SkillZoomModeTest", &UIOptionSkillZoomType::m_SkillZoomModeTest)
        .Method("OnToggleValueChanged", &UIOptionSkillZoomType::OnToggleValueChanged);
}

void UIOptionCameraZoom::Reflect(engine::TypeBuilder<UIOptionCameraZoom>& type) {
    type.Base<engine::Component>()
        .Method("ZoomClose", &UIOptionCameraZoom::ZoomClose)
        .Method("ZoomAway", &UIOptionCameraZoom::ZoomAway);
}

namespace {

// Sets a toggle from a stored value without raising its change.
void Show(engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

// Adds or removes one handler, skipping a missing toggle. Removal builds a new delegate, so it has
// to match by owner and method. Each attach in OnEnabled needs its twin in OnDisabled; otherwise
// the handler would stay on and be added a second time at the next enabling.
template <class C>
void Attach(engine::Toggle* toggle, C* owner, void (C::*handler)(bool), bool attach) {
    if (!toggle) return;
    const engine::Delegate<void(bool)> d(owner, handler);
    if (attach) toggle->onValueChanged().AddListener(d);
    else toggle->onValueChanged().RemoveListener(d);
}

}  // namespace

// --- UIOptionBGM -------------------------------------------------------------

void UIOptionBGM::OnEnabled() {
    GameConfigManager* config = GameConfigManager::I();
    const bool musicOn = config->EnableBGM->Value();
    const int type = config->BGMType->Value();
    Show(m_BGM_Off.Get(), !musicOn);
    // With music off, only m_BGM_Off is lit, whatever the type. With music on, type 1 lights the
    // old tune and type 0 the new one; another stored type lights none of the three.
    Show(m_BGM_OldBGM.Get(), musicOn && type == 1);
    Show(m_BGM_NewBGM.Get(), musicOn && type == 0);
    Attach(m_BGM_Off.Get(), this, &UIOptionBGM::OnToggleValueChanged, true);
    Attach(m_BGM_OldBGM.Get(), this, &UIOptionBGM::OnToggleValueChanged_BGM, true);
    Attach(m_BGM_NewBGM.Get(), this, &UIOptionBGM::OnToggleValueChanged_BGM, true);
}

void UIOptionBGM::OnDisabled() {
    Attach(m_BGM_Off.Get(), this, &UIOptionBGM::OnToggleValueChanged, false);
    Attach(m_BGM_OldBGM.Get(), this, &UIOptionBGM::OnToggleValueChanged_BGM, false);
    Attach(m_BGM_NewBGM.Get(), this, &UIOptionBGM::OnToggleValueChanged_BGM, false);
}

void UIOptionBGM::OnToggleValueChanged(bool isOn) {
    if (isOn) GameConfigManager::I()->EnableBGM->Value(false);
}

void UIOptionBGM::OnToggleValueChanged_BGM(bool /*isOn*/) {
    const engine::Toggle* old = m_BGM_OldBGM.Get();
    // The old toggle's own state decides, not the argument, because both tune toggles share this
    // handler. A missing old toggle counts as off and gives 0. UIMainScene listens to this
    // setting's change event to swap its clip.
    GameConfigManager::I()->BGMType->Value(old && old->isOn() ? 1 : 0);
}

// --- UIOptionSFX -------------------------------------------------------------

void UIOptionSFX::OnEnabled() {
    const bool on = GameConfigManager::I()->EnableSFX->Value();
    Show(m_SFX_On.Get(), on);
    Show(m_SFX_Off.Get(), !on);
    // Only m_SFX_On is listened to, so pressing m_SFX_Off reaches the setting only if m_SFX_On
    // changes along with it.
    Attach(m_SFX_On.Get(), this, &UIOptionSFX::OnToggleValueChanged, true);
}

void UIOptionSFX::OnDisabled() { Attach(m_SFX_On.Get(), this, &UIOptionSFX::OnToggleValueChanged, false); }

void UIOptionSFX::OnToggleValueChanged(bool /*isOn*/) {
    const engine::Toggle* on = m_SFX_On.Get();
    GameConfigManager::I()->EnableSFX->Value(on && on->isOn());
}

// --- UIOptionSkillZoomType ---------------------------------------------------

void UIOptionSkillZoomType::OnEnabled() {
    const bool slow = GameConfigManager::I()->EnableSkillSlowMotion->Value();
    // The listened toggle is again the one that stands for true: a stored true lights
    // m_SkillZoomModeTest, a stored false lights m_SkillZoomModeNormal.
    Show(m_SkillZoomModeTest.Get(), slow);
    Show(m_SkillZoomModeNormal.Get(), !slow);
    Attach(m_SkillZoomModeTest.Get(), this, &UIOptionSkillZoomType::OnToggleValueChanged, true);
}

void UIOptionSkillZoomType::OnDisabled() {
    Attach(m_SkillZoomModeTest.Get(), this, &UIOptionSkillZoomType::OnToggleValueChanged, false);
}

void UIOptionSkillZoomType::OnToggleValueChanged(bool /*isOn*/) {
    const engine::Toggle* test = m_SkillZoomModeTest.Get();
    // Reads the toggle instead of the argument, so the value written does not depend on what a
    // caller passes; a missing toggle stores false.
    GameConfigManager::I()->EnableSkillSlowMotion->Value(test && test->isOn());
}

// --- UIOptionCameraZoom ------------------------------------------------------

void UIOptionCameraZoom::ZoomClose() { Step(-STEP); }
void UIOptionCameraZoom::ZoomAway() { Step(STEP); }

// Both buttons end here with a signed step. From 0.95 one step away gives 1.05, stored as 1; from
// 0.05 one step closer gives -0.05, stored as 0.
void UIOptionCameraZoom::Step(float by) {
    // A reference to the stored setting itself, so the write below lands in the configuration.
    GCValue<float>& level = *GameConfigManager::I()->CameraZoomLevel;
    // NaN would pass through std::clamp unchanged, because its comparisons are all false, and
    // every later step would give NaN again. Starting from 0 brings the level back into range.
    const float from = std::isfinite(level.Value()) ? level.Value() : 0.0f;
    level.Value(std::clamp(from + by, 0.0f, 1.0f));
}
