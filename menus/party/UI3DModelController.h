#pragma once
// UI3DModelController — the 3D party platform behind the main menu: a live
// battle unit of each character of the selected party stands on its stand
// (leader, member one, member two, in that order; characters that cannot
// be shown take no stand), the platform turns by 120 degrees per stand on
// the arrow buttons, the facing character's element and name are shown,
// and in the index pose the facing character plays a random skill or its
// transformation every 10 to 15 s.
//
// Routines, one step per frame: the creation (loads each record's
// resources, puts the units on their stands, then turns to stand 0), a turn
// (the platform's local rotation eased by m_rotataionCurve over
// m_RotationDuration; a duration of 0 or less snaps to the end at once),
// an idle action (the unit's pending skill or transformation; the unit is
// held on its stand until it accepts an action again).
//
// Invariants: m_PlayerTeam's units are in stand order, unit i on stand i;
// m_CharAttribToFree holds one resource reference per record shown, freed
// exactly when the units are destroyed; presses during a turn, an action
// or a creation are ignored (m_CanAcceptAction false).
//
// Rebuilds: the selected party or one shown character changing, or the
// stands being shown or hidden, mark the models dirty; after the frame,
// when no creation runs, the units are destroyed and created again.
// Hiding the stands during a creation only marks them dirty.
//
// A record whose load is under way or fails is logged ("dynload charAttrib
// of charInfo <name> but in progress" / "... but failed") and left out.

#include <limits>
#include <memory>
#include <vector>

#include "combat/stats/UnitTeam.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"

class CharAttrib;

class UI3DModelController : public engine::Component {
    BD_REFLECT_OBJECT(UI3DModelController)
public:
    static constexpr int kStandCount = 3;          // stands a turn wraps over
    static constexpr float kStandAngle = 120.0f;   // degrees between two stands
    static constexpr float kPartyPoseHeight = 2.4f; // unit height over its stand in the party pose, less its body
    static constexpr float kPartyPoseLift = 0.3f;   // added to that height

    engine::Ref<engine::Animator> m_CameraAnimationControl;     // camera rig; bool "isIndex"
    float m_RotationDuration = 1.0f;                            // seconds of one turn
    engine::AnimationCurve m_rotataionCurve;                    // easing of a turn
    engine::Ref<engine::Transform> m_PlatformTransform;         // the turning platform
    std::vector<engine::Ref<engine::Transform>> m_ModelDisplayTransform;  // the stands, in party order
    std::vector<engine::Ref<engine::Transform>> m_ModelHoloTransform;     // a placeholder per stand
    engine::Ref<Unit> m_PlayerUnitTemplate;                     // the unit copied per character
    engine::Ref<UICharElementType> m_TypeIcon;                  // element of the facing character
    engine::Ref<engine::UIText> m_CharName;                     // its name; the parent is the name plate
    engine::Ref<engine::Transform> m_SummonTransform;           // prompt shown while the facing stand is empty

    UnitTeam m_PlayerTeam;                                       // the units, in stand order
    std::vector<std::shared_ptr<CharAttrib>> m_CharAttribToFree; // records whose resources are held
    bool m_IsCreatingModel = false;
    bool m_IsModelDirty = false;
    bool m_CanAcceptAction = false;
    int m_FacingIndex = 0;
    int m_PendingIndex = 0;
    bool m_IsIndexMode = true;
    float m_NextActionTime = std::numeric_limits<float>::max();

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void CenterButtonClicked();
    void LeftButtonClicked();
    void RightButtonClicked();
    void ResetToMidRotation();
    void MarkDirty() { m_IsModelDirty = true; }
    void CharAttribUpdated(int32_t charInfoId);
    void ReloadTeamMembers(bool forceReload = false);
    void DestroyTeamMember();
    void SetIndexMode(bool isIndex);
    void EnableModels(bool show);

    // The unit on a stand, or none.
    Unit* UnitAt(int stand) const;

    engine::Routine CreateModels();
    engine::Routine Turn(int target);
    engine::Routine IdleAction(int stand);

private:
    // Loads one record's resources (or takes a reference of a finished
    // load); sets *loaded when it can be shown.
    engine::Routine LoadRecord(std::shared_ptr<CharAttrib> record, bool* loaded);
    void ShowFacing(Unit* unit);
    bool CanPress() const { return m_CanAcceptAction && !m_IsCreatingModel; }
};

// UIHideModelCameraController — on a camera that must not see the platform's
// models: before it culls, every renderer in the active part of the tree
// below each hidden object (the object included) takes the hidden layer;
// after it has rendered they take the shown layer again.
class UIHideModelCameraController : public engine::Component, public engine::ICameraRenderHandler {
    BD_REFLECT_OBJECT(UIHideModelCameraController)
public:
    engine::Ref<engine::GameObject> m_ShowObjectLayer;            // its layer is the models' own
    engine::Ref<engine::GameObject> m_HideObjectLayer;            // its layer is one this camera skips
    std::vector<engine::Ref<engine::GameObject>> m_HideObjects;   // what to hide

    void OnBeforeCull(engine::Camera& camera) override;
    void OnAfterRender(engine::Camera& camera) override;

private:
    void SetLayers(const engine::Ref<engine::GameObject>& layerOf);
};
