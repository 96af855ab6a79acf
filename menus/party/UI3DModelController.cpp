/*
 * Keeps live battle units of the selected party on a turning platform and drives them with
 * routines. Inventory events and stand switches only set a dirty flag; OnLateFrame turns it into
 * one rebuild, which destroys the units, gives their resource references back and starts
 * CreateModels. Turn and IdleAction then share m_CanAcceptAction: each clears it while running and
 * sets it at the end, so the buttons and the timer in OnFrame cannot overlap them. UIPartyPanel
 * switches the pose through SetIndexMode. A second component moves the same kind of models to
 * another layer for the length of one camera's render.
 */
#include "menus/party/UI3DModelController.h"

#include <algorithm>
#include <string>

#include "combat/stats/CharAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"

BD_REGISTER_TYPE(UI3DModelController)
BD_REGISTER_TYPE(UIHideModelCameraController)

void UI3DModelController::Reflect(engine::TypeBuilder<UI3DModelController>& type) {
    // The strings are the registered names, odd spellings such as m_rotataionCurve included, so a
    // renamed member needs its string considered separately. Runtime state such as m_PlayerTeam
    // and m_CharAttribToFree is not registered.
    type.Base<engine::Component>()
        .Field("m_CameraAnimationControl", &UI3DModelController::m_CameraAnimationControl)
        .Field("m_RotationDuration", &UI3DModelController::m_RotationDuration)
        .Field("m_rotataionCurve", &UI3DModelController::m_rotataionCurve)
        .Field("m_PlatformTransform", &UI3DModelController::m_PlatformTransform)
        .Field("m_ModelDisplayTransform", &UI3DModelController::m_ModelDisplayTransform)
        .Field("m_ModelHoloTransform", &UI3DModelController::m_ModelHoloTransform)
        .Field("m_PlayerUnitTemplate", &UI3DModelController::m_PlayerUnitTemplate)
        .Field("m_TypeIcon", &UI3DModelController::m_TypeIcon)
        .Field("m_CharName", &UI3DModelController::m_CharName)
        .Field("m_SummonTransform", &UI3DModelController::m_SummonTransform)
        .Method("CenterButtonClicked", &UI3DModelController::CenterButtonClicked)
        .Method("LeftButtonClicked", &UI3DModelController::LeftButtonClicked)
        .Method("RightButtonClicked", &UI3DModelController::RightButtonClicked)
        .Method("ResetToMidRotation", &UI3DModelController::ResetToMidRotation);
}

namespace {

void Show(engine::Transform* t, bool show) {
    if (t) t->gameObject()->SetActive(show);
}

// Serves the log lines of LoadRecord; a record whose charInfo resolves to nothing is printed as
// "(none)" instead of being dereferenced.
std::string NameOf(const CharAttrib& record) {
    const CharInfo* info = record.charInfo.Get();
    return info ? info->gameObject()->GetName() : std::string("(none)");
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------

void UI3DModelController::OnCreated() {
    // Starts with no units and no held records, so the first reload finds nothing to destroy or
    // free.
    m_PlayerTeam = UnitTeam();
    m_CharAttribToFree.clear();
}

// Nothing is built here: the mark makes the next OnLateFrame run the first creation.
void UI3DModelController::OnStarted() { MarkDirty(); }

// Both handlers only mark the models dirty, so several changes within one frame still cost a
// single rebuild.
void UI3DModelController::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UI3DModelController::MarkDirty));
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UI3DModelController::CharAttribUpdated));
    }
}

void UI3DModelController::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UI3DModelController::MarkDirty));
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UI3DModelController::CharAttribUpdated));
    }
}

// Gives back the resource references held by m_CharAttribToFree, which would otherwise outlast the
// component.
void UI3DModelController::OnDestroyed() { DestroyTeamMember(); }

void UI3DModelController::OnFrame() {
    // The timed action takes the same path as a press, so CanPress also holds it back during a
    // turn or a creation. m_NextActionTime starts at the largest float, which keeps this quiet
    // until the first creation has finished.
    if (m_IsIndexMode && engine::Time::time() > m_NextActionTime) CenterButtonClicked();
}

void UI3DModelController::OnLateFrame() {
    // A mark set during a creation is kept, not lost: the rebuild follows in the first late frame
    // after m_IsCreatingModel is cleared. Starting it earlier would stop CreateModels in the
    // middle of a resource load.
    if (!m_IsModelDirty || m_IsCreatingModel) return;
    ReloadTeamMembers();
    m_IsModelDirty = false;
}

// --- handlers -------------------------------------------------------------------

void UI3DModelController::CenterButtonClicked() {
    if (CanPress()) StartRoutine(IdleAction(m_FacingIndex));
}

void UI3DModelController::LeftButtonClicked() {
    // The index may leave the range here (stand 0 gives -1, stand 2 on the right button gives 3);
    // Turn wraps it.
    if (CanPress()) StartRoutine(Turn(m_FacingIndex - 1));
}

void UI3DModelController::RightButtonClicked() {
    if (CanPress()) StartRoutine(Turn(m_FacingIndex + 1));
}

void UI3DModelController::ResetToMidRotation() {
    // StopAllRoutines would also end a running CreateModels and leave m_IsCreatingModel set, which
    // would block every later rebuild and press.
    if (m_IsCreatingModel) return;
    StopAllRoutines();
    m_FacingIndex = m_PendingIndex;
    // The stopped turn or action can no longer set m_CanAcceptAction again; this new turn does so
    // when it ends.
    StartRoutine(Turn(0));
}

void UI3DModelController::CharAttribUpdated(int32_t charInfoId) {
    // Only characters whose resources are held for display matter; a change to any other character
    // causes no rebuild. One match is enough, since the whole team is rebuilt.
    for (const std::shared_ptr<CharAttrib>& rec : m_CharAttribToFree) {
        const CharInfo* info = rec ? rec->charInfo.Get() : nullptr;
        if (info && info->charInfoId == charInfoId) {
            MarkDirty();
            return;
        }
    }
}

// A reload drops the routines of the old units (a turn or an action under
// way): the creation starts from a still platform and sets
// m_CanAcceptAction itself.
void UI3DModelController::ReloadTeamMembers(bool forceReload) {
    (void)forceReload;
    // Stops the routines before the units go, so no turn or idle action goes on working with the
    // old team.
    StopAllRoutines();
    DestroyTeamMember();
    StartRoutine(CreateModels());
}

void UI3DModelController::DestroyTeamMember() {
    // The list is copied and emptied before the first Destroy, so UnitAt already answers null for
    // every stand while the units are going away.
    const std::vector<Unit*> units = m_PlayerTeam.units;
    m_PlayerTeam.units.clear();
    for (Unit* u : units)
        if (u) engine::Object::Destroy(u->gameObject());
    // The records are taken out of the member before they are freed, so a second call finds an
    // empty list and no reference is given back twice. The units were told to go first, because
    // they use these resources.
    const auto records = std::move(m_CharAttribToFree);
    m_CharAttribToFree.clear();
    for (const std::shared_ptr<CharAttrib>& rec : records)
        if (rec) rec->freeRes();
}

void UI3DModelController::SetIndexMode(bool isIndex) {
    engine::Animator* anim = m_CameraAnimationControl.Get();
    // Without the camera animator the call has no effect at all: m_IsIndexMode and the unit
    // positions stay as they were.
    if (!anim) return;
    anim->SetSpeed(2.0f);
    anim->SetBool("isIndex", isIndex);
    m_IsIndexMode = isIndex;
    for (Unit* u : m_PlayerTeam.units) {
        if (!u) continue;
        const CharInfo* info = u->charInfo();
        // In the party pose a taller body is set lower. With a bodyHeight of 1.8 the local height
        // is 2.4 - 1.8 + 0.3 = 0.9; a unit without a CharInfo counts as 0 and gets 2.7.
        const float body = info ? info->bodyHeight : 0.0f;
        u->transform()->SetLocalPosition(isIndex ? engine::Vector3::zero
                                                 : engine::Vector3(0, kPartyPoseHeight - body + kPartyPoseLift, 0));
    }
}

void UI3DModelController::EnableModels(bool show) {
    bool switched = false;
    for (const engine::Ref<engine::Transform>& stand : m_ModelDisplayTransform) {
        engine::Transform* t = stand.Get();
        // Stands already in the wanted state are passed over, so repeating a call with the same
        // value triggers no rebuild.
        if (!t || t->gameObject()->activeSelf() == show) continue;
        t->gameObject()->SetActive(show);
        switched = true;
    }
    if (!switched) return;
    MarkDirty();
    // The old units go at once instead of waiting for the late frame. During a creation they must
    // stay, because CreateModels is still adding to the team; the dirty mark then brings the
    // rebuild afterwards.
    if (!m_IsCreatingModel) DestroyTeamMember();
}

Unit* UI3DModelController::UnitAt(int stand) const {
    // The negative test comes first, since a negative index cast to size_t would become a huge
    // number. A stand beyond the last unit counts as empty, which is how Turn and IdleAction
    // recognise it.
    if (stand < 0 || static_cast<size_t>(stand) >= m_PlayerTeam.units.size()) return nullptr;
    return m_PlayerTeam.units[static_cast<size_t>(stand)];
}

void UI3DModelController::ShowFacing(Unit* unit) {
    // A null unit, or one without a CharInfo, shows the NONE element and an empty name.
    const CharInfo* info = unit ? unit->charInfo() : nullptr;
    if (UICharElementType* icon = m_TypeIcon.Get())
        icon->SetByElementType(info ? info->defaultDamageElementType : DamageElementType::NONE);
    if (engine::UIText* name = m_CharName.Get()) name->SetText(info ? info->DisplayName() : std::string());
}

// --- routines -------------------------------------------------------------------

engine::Routine UI3DModelController::LoadRecord(std::shared_ptr<CharAttrib> record, bool* loaded) {
    *loaded = false;
    // A load begun elsewhere is not waited for; the character is left out of this creation. The
    // result goes through *loaded, so the caller's flag must live until this routine ends.
    if (record->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(*record) + " but in progress");
        co_return;
    }
    // A load that has already succeeded only needs one more reference, to match the freeRes in
    // DestroyTeamMember. One that finished with a failure gets none and drops through to the error
    // below.
    if (record->isLoadResFinish()) {
        if (record->isLoadResSuccess()) record->addLoadResRefCount();
    } else {
        // Steps the record's own load by hand and yields after each step, which spreads the work
        // over frames.
        engine::Routine load = record->loadRes();
        while (load.MoveNext()) co_yield nullptr;
    }
    if (!record->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(*record) + " but failed");
        co_return;
    }
    *loaded = true;
}

engine::Routine UI3DModelController::CreateModels() {
    m_IsCreatingModel = true;
    // Every placeholder is shown first; each one is hidden again only when its character's
    // resources are ready.
    for (const engine::Ref<engine::Transform>& holo : m_ModelHoloTransform) Show(holo.Get(), true);
    size_t stand = 0;
    Inventory* inv = Inventory::mainInstance();
    const std::shared_ptr<PartyGroup> party = inv ? inv->getCurrentPartyGroup() : nullptr;
    if (party) {
        for (const engine::Text& id : party->GetEnumerator()) {
            // The number of units equals the next free stand, so this also keeps the index into
            // m_ModelDisplayTransform below in range.
            if (m_PlayerTeam.Count() >= m_ModelDisplayTransform.size()) break;
            const std::shared_ptr<CharAttrib> record = inv->getCharAttrib(id);
            if (!record) continue;
            bool loaded = false;
            co_yield LoadRecord(record, &loaded);
            // A skipped character does not advance stand, so the next one moves up: if the leader
            // fails to load, member one is placed on stand 0.
            if (!loaded) continue;
            // Noted before the unit is made, so the reference is still given back by
            // DestroyTeamMember when the template is missing and the loop breaks off.
            m_CharAttribToFree.push_back(record);
            if (stand < m_ModelHoloTransform.size()) Show(m_ModelHoloTransform[stand].Get(), false);
            engine::Transform* standAt = m_ModelDisplayTransform[stand].Get();
            Unit* unit = m_PlayerUnitTemplate ? engine::Instantiate(m_PlayerUnitTemplate.Get(), standAt) : nullptr;
            if (!unit) {
                engine::Log::Error("UI3DModelController: " + gameObject()->GetPath() + " has no player unit template");
                break;
            }
            if (standAt) unit->transform()->SetParent(standAt, false);
            unit->transform()->SetLocalPosition(engine::Vector3::zero);
            unit->transform()->SetLocalRotation(engine::Quaternion::identity);
            unit->transform()->SetLocalScale(engine::Vector3::one);
            if (engine::Transform* arrow = unit->faceDirArrow.Get()) arrow->gameObject()->SetActive(false);
            // The record is attached before the unit joins its team and before SetIndexMode asks
            // the unit for its CharInfo.
            if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = record;
            unit->SetTeam(&m_PlayerTeam);
            m_PlayerTeam.Add(unit);
            // The platform alone positions the units: with the controller off and gravity off,
            // physics does not pull them from their stands.
            if (engine::CharacterController* cc = unit->characterController.Get()) cc->SetEnabled(false);
            if (engine::Rigidbody* body = unit->rigidbody()) body->SetUseGravity(false);
            CharInfo* info = record->charInfo.Get();
            if (info && info->canUnlockEffect && info->effectBasePrefab && inv->isUnlockedEffect(info->charInfoId))
                engine::Instantiate(info->effectBasePrefab.Get(), unit->transform()->position(),
                                    unit->transform()->rotation(), unit->transform());
            ++stand;
        }
    }
    const bool empty = m_PlayerTeam.Count() == 0;
    if (UICharElementType* icon = m_TypeIcon.Get()) {
        if (!empty) ShowFacing(UnitAt(0));
        icon->gameObject()->SetActive(!empty);
    } else if (!empty) {
        ShowFacing(UnitAt(0));
    }
    Show(m_SummonTransform.Get(), empty);
    // Applies the current pose to the new units, which were all placed at local zero above.
    SetIndexMode(m_IsIndexMode);
    m_CanAcceptAction = true;
    // Cleared before the opening turn, so a dirty mark set meanwhile can rebuild at once. Presses
    // remain blocked, because Turn clears m_CanAcceptAction for itself.
    m_IsCreatingModel = false;
    co_yield Turn(0);
    // Counted from the end of the opening turn: finishing at time 20 puts the first timed action
    // between 30 and 35.
    m_NextActionTime = engine::Time::time() + engine::Random::Range(10.0f, 15.0f);
}

engine::Routine UI3DModelController::Turn(int target) {
    m_CanAcceptAction = false;
    // Stores the target before it is wrapped, so this can be -1 or 3, unlike m_FacingIndex, which
    // receives the wrapped value.
    m_PendingIndex = target;
    if (target < 0)
        target = kStandCount - 1;
    else if (target > kStandCount - 1)
        target = 0;
    Unit* unit = UnitAt(target);
    engine::Transform* plate = m_CharName ? m_CharName->transform()->parent() : nullptr;
    // An empty stand leaves the old name in place, because its plate is hidden and the summon
    // prompt shown instead.
    if (unit) ShowFacing(unit);
    Show(plate, unit != nullptr);
    Show(m_SummonTransform.Get(), unit == nullptr);

    engine::Transform* platform = m_PlatformTransform.Get();
    const engine::Quaternion start = platform ? platform->localRotation() : engine::Quaternion::identity;
    // The end is an absolute angle, not a step from the current one: stand 1 is 120 degrees and
    // stand 2 is 240, so repeated turns add up no error.
    const engine::Quaternion end = engine::Quaternion::Euler(0, static_cast<float>(target) * kStandAngle, 0);
    const std::vector<engine::Keyframe>& keys = m_rotataionCurve.keys();
    const float timeScale = keys.empty() ? m_RotationDuration : m_RotationDuration * keys.back().time;
    for (float passed = 0; passed < m_RotationDuration; passed += engine::Time::deltaTime()) {
        // With a duration of 2 and the last key at time 1, 0.5 seconds passed evaluates the curve
        // at 0.25. A zero scale goes straight to 1 instead of dividing by zero.
        const float at = timeScale > 0 ? std::clamp(passed / timeScale, 0.0f, 1.0f) : 1.0f;
        if (platform) platform->SetLocalRotation(engine::Quaternion::Lerp(start, end, m_rotataionCurve.Evaluate(at)));
        co_yield nullptr;
    }
    // The loop ends before it has evaluated the full duration, so the exact end rotation is set
    // here.
    if (platform) platform->SetLocalRotation(end);
    m_CanAcceptAction = true;
    m_FacingIndex = target;
}

engine::Routine UI3DModelController::IdleAction(int stand) {
    Unit* unit = UnitAt(stand);
    // Leaves before m_CanAcceptAction is cleared, so an empty stand does not block the buttons.
    if (!unit) co_return;
    m_CanAcceptAction = false;
    // The wait restarts with the action, not at its end, and a pressed action postpones the timed
    // one in the same way.
    m_NextActionTime = engine::Time::time() + engine::Random::Range(10.0f, 15.0f);
    CharInfo* info = unit->charInfo();
    const int r = engine::Random::Range(0, 100);
    const int n = info ? static_cast<int>(info->skillAttacks.size()) : 0;
    const bool canTransform = info && !info->noTransformState;
    // One extra choice for the transformation, offered only while the unit is not transformed
    // already.
    const int e = (!unit->getTransformState() && canTransform) ? 1 : 0;
    // n + e is checked before the modulo: a character without skills that
    // cannot transform has nothing to choose from (r modulo 0 is undefined).
    if (n + e > 0) {
        // Values below n pick a skill and n itself picks the transformation. With 3 skills and e =
        // 1, r = 6 gives skill 2, while r = 7 gives 3, the transformation.
        const int k = r % (n + e);
        if (k < n && info->skillAttacks[static_cast<size_t>(k)]) {
            unit->setPendingAction(ActionEnum::SKILL_ATTACK, info->skillAttacks[static_cast<size_t>(k)].Get(), 180.0f,
                                   k, 1);
        } else if (canTransform) {
            unit->setPendingAction(ActionEnum::TRANSFORM, info->transformSkill.Get(), 180.0f, 0, 1);
        }
    }
    // The unit can be destroyed between two frames, so a reference that can be tested is kept
    // across the yields instead of the bare pointer.
    engine::Ref<Unit> held(unit);
    for (;;) {
        // Yields before the first test, so the pending action has a frame to begin; a unit still
        // accepting actions would end the loop immediately.
        co_yield nullptr;
        if (!held || UnitAt(stand) != held.Get() || held->isAcceptingAction()) break;
        // Undoes in each frame whatever distance the action has moved the unit.
        held->transform()->SetLocalPosition(engine::Vector3::zero);
    }
    m_CanAcceptAction = true;
}

// --- the hiding camera ------------------------------------------------------------

void UIHideModelCameraController::Reflect(engine::TypeBuilder<UIHideModelCameraController>& type) {
    type.Base<engine::Component>()
        .Field("m_ShowObjectLayer", &UIHideModelCameraController::m_ShowObjectLayer)
        .Field("m_HideObjectLayer", &UIHideModelCameraController::m_HideObjectLayer)
        .Field("m_HideObjects", &UIHideModelCameraController::m_HideObjects);
}

void UIHideModelCameraController::SetLayers(const engine::Ref<engine::GameObject>& layerOf) {
    const engine::GameObject* source = layerOf.Get();
    // Without a layer source the renderers keep the layer they have.
    if (!source) return;
    const int layer = source->layer();
    for (const engine::Ref<engine::GameObject>& ref : m_HideObjects) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) r->gameObject()->SetLayer(layer);
    }
}

void UIHideModelCameraController::OnBeforeCull(engine::Camera& camera) {
    (void)camera;
    SetLayers(m_HideObjectLayer);
}

void UIHideModelCameraController::OnAfterRender(engine::Camera& camera) {
    (void)camera;
    // The earlier layers are not remembered: every renderer found gets the single layer of
    // m_ShowObjectLayer, whatever it had before.
    SetLayers(m_ShowObjectLayer);
}
