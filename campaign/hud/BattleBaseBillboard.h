#pragma once
// BattleBaseBillboard — the panel floating over a battle object: its HP
// bar, name line, element icon and, for a boss, the damage summed over the
// current chain of hits, which it reports to the battle driver.
//
// Rules it keeps:
//   - it binds once its target is ready (InitProcess, started before the
//     first frame); a target missing at start leaves it unbound for good;
//   - the HP bar shows for m_HPBarAppearDuration after the last HP change
//     (always for a boss), the chain total for m_ChainDamageAppearDuration;
//   - the target's HP notice only marks it dirty (and turns its object on
//     when there is something to show; a dead target never wakes a hidden
//     billboard); the next frame does the work, so each change counts once;
//   - while bound its own object is off whenever it has nothing to show, and
//     an inactive billboard gets no frame updates;
//   - after each frame's updates it turns to the main camera's orientation
//     (FaceMainCamera); without a main camera it keeps its rotation;
//   - at destruction a bound billboard leaves its target's notice.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "profile/defs/StageInfo.h"

namespace engine {
class Image;
class Transform;
class UIText;
}  // namespace engine
class BattleLogicController;
class UICharElementType;

class BattleBaseBillboard : public engine::Component {
    BD_REFLECT_OBJECT(BattleBaseBillboard)
public:
    engine::Ref<engine::UIText> m_UnitName;                // name line
    engine::Ref<engine::Image> m_UnitHPBar;                // HP fraction (filled)
    engine::Ref<engine::Transform> m_UnitHPBarRoot;        // shown and hidden for the HP bar; found at start when empty
    engine::Ref<engine::UIText> m_BossAccDamageText;       // boss chain damage total
    engine::Ref<UICharElementType> m_UnitElementTypeIcon;  // element icon
    bool m_Inited = false;                                 // the target is bound
    bool m_IsHPMPChanged = false;                          // set by the HP notice, taken by the next frame
    float m_ChainDamageAppearDuration = 2.5f;              // s the total stays after the last change
    float m_HPBarAppearDuration = 3.5f;                    // s the HP bar stays after the last change
    bool m_HPBarAppearAlways = false;                      // the HP bar never hides by time
    float m_HPBarDisplayOffset = 0;                        // s since the last HP change
    int32_t m_LastHP = 0;                                  // HP seen by the last update
    int32_t m_AccDamage = 0;                               // damage summed over the current chain
    bool m_IsBoss = false;                                 // the target counts as a boss
    engine::Ref<BattleLogicController> m_BattleLogic;      // the battle driver, found at start

    virtual void findUnitHPBarRoot();
    virtual bool isTargetAvailable() const = 0;
    virtual bool isTargetInited() const = 0;
    virtual int CurHp() const = 0;
    virtual int MaxHp() const = 0;
    virtual bool ReportBossChainDamage() const = 0;
    virtual bool isShowAnyUI() const;
    virtual void attachTarget() = 0;
    virtual void detachTarget() = 0;

    // Where every target kind's HP notice ends.
    void OnUnitHPMPChanged();
    // The binding routine.
    engine::Routine InitProcess();

    // Turns `t` to the main camera's orientation: it looks at its own
    // position plus the camera's forward, with the camera's up as up.
    // Nothing without a main camera.
    static void FaceMainCamera(engine::Transform& t);
    // The battle stage's type (Normal without a profile).
    static StageType BattleStageType();
    // Shows or hides the object of a widget that may be missing.
    static void ShowPart(engine::Component* part, bool on);

    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void TakeHpChange();
    void RunTimers();
};
