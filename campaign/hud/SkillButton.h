#pragma once
// SkillButton — a battle skill button: greys out while its skill cools down
// or while the unit lacks the MP for it, shows the seconds left, and reports
// press and release as two notifications (OnPressed, OnReleased), bound in
// content to the battle input hub.
//
// States: cooling (seconds left > 0: disabled, overlay and label shown),
// short of MP (nothing left, MP below the cost: disabled, no overlay), ready
// (enabled). A button without a skill stays as it is.
//
// Presses bypass the selectable's own pointer bookkeeping (no selection
// focus): pointer down on an active interactable button presses it, pointer
// up releases it; every state transition recomputes the press state, so a
// held button that becomes non-interactable (its cool-down starts) releases
// through the transition the interactable change runs, and stays released
// until a new press. A button hidden or disabled while held releases too
// (the engine's Selectable forgets its own pointer then, not this button's
// press state), so the finger lifted later raises nothing. Its per-frame work counts in the step profile's Hud
// section.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Image;
class UIText;
}  // namespace engine

class SkillIconInfo;
class SkillInfo;

class SkillButton : public engine::Selectable {
    BD_REFLECT_OBJECT(SkillButton)
public:
    bool m_ShowCDLabel = false;                     // show the seconds label while cooling
    engine::Ref<engine::Image> m_ImgCDLayer;        // cool-down overlay (filled), optional
    engine::Ref<engine::UIText> m_LbCDText;         // seconds label, optional
    engine::Ref<SkillIconInfo> m_SkillIconInfo;     // icon table, optional
    engine::BoundEvent<> OnPressed;                 // the press state turned on
    engine::BoundEvent<> OnReleased;                // the press state turned off

    void SetSkillInfo(SkillInfo* targetSkillInfo, int skillLevel);
    void SetNextMP(int currentMP) { m_NextUnitMP = currentMP; }
    void StartCoolDown(float seconds);
    void SetCoolDown(float remainSecond, float maxSecond);
    void StopCoolDown();

    float m_CurrentCD() const { return m_currentCD; }
    void SetCurrentCD(float value);
    SkillInfo* skillInfo() const { return m_SkillInfo.Get(); }
    float totalCD() const { return m_TotalCD; }
    int mpCost() const { return m_MPCost; }
    bool pressState() const { return m_pressState; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

    void OnStarted() override;
    void OnFrame() override;
    void OnDisabled() override;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
    virtual bool calculateNewPressState() { return m_pointerPressState; }

private:
    void changePressState(bool state);

    bool m_pointerPressState = false;   // a pointer is down on the button
    bool m_pressState = false;          // the last reported press state
    float m_TotalCD = 0;                // length of the current cool-down
    float m_currentCD = 0;              // remaining cool-down, never below 0
    int m_LabelSecond = -1;             // the whole second the label was last given, -1 none
    engine::Ref<SkillInfo> m_SkillInfo;  // the skill on the button, or none
    int m_MPCost = 0;                   // MP cost at the skill's level
    int m_NextUnitMP = 0;               // the unit's MP as last reported
};
