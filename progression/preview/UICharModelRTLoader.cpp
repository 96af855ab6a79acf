/*
 * Shows one character as a preview model whose resources load over several frames. Both setters
 * store the target and restart Create3DModel, which removes the old model, finishes any
 * interrupted load, loads the new record and reveals the unit once it is prepared.
 * m_CharAttribLoadRes marks that a load reference of m_CharAttrib is held, while m_Load and
 * m_LoadRecord keep a running load alive when its routine is stopped. m_CanAcceptActionValue lets
 * ModelAnimation play one action at a time.
 */
#include "progression/preview/UICharModelRTLoader.h"

#include <functional>
#include <string>

#include "combat/data/SkillInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UICharModelRTLoader)

void UICharModelRTLoader::Reflect(engine::TypeBuilder<UICharModelRTLoader>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitTemplate", &UICharModelRTLoader::m_UnitTemplate)
        .Field("m_ModelBase", &UICharModelRTLoader::m_ModelBase)
        .Method("ModelAnimation", &UICharModelRTLoader::ModelAnimation);
}

namespace {
std::string NameOf(const CharInfo* info) { return info ? info->gameObject()->GetName() : std::string("(none)"); }

// The height of the body is taken off the base height, so a body of 1.5 stands 1.5 below
// MODEL_BASE_HEIGHT. Without a definition the base height itself is used.
engine::Vector3 StandAt(const CharInfo* info) {
    return engine::Vector3(0, UICharModelRTLoader::MODEL_BASE_HEIGHT - (info ? info->bodyHeight : 0.0f), 0);
}

void SetLayerBelow(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (size_t i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i), layer);
}
}  // namespace

void UICharModelRTLoader::SetCharInfo(CharInfo* info, float scale) {
    // Asking again for the current definition does nothing, and a new scale is ignored with it.
    // SetCharAttrib has no such test: it shows a clone, so changes to the same record appear only
    // after a restart.
    if (info == m_TargetInfoValue) return;
    m_TargetInfoValue = info;
    m_TargetAttribValue.reset();
    Restart(scale);
}

void UICharModelRTLoader::SetCharAttrib(const std::shared_ptr<CharAttrib>& attrib, float scale) {
    m_TargetAttribValue = attrib;
    m_TargetInfoValue = attrib ? attrib->charInfo.Get() : nullptr;
    Restart(scale);
}

void UICharModelRTLoader::Restart(float scale) {
    // Set before the routines are stopped, because an action routine that is cut off cannot
    // restore the flag itself.
    m_CanAcceptActionValue = true;
    StopAllRoutines();
    StartRoutine(Create3DModel(scale));
}

void UICharModelRTLoader::ModelAnimation() {
    if (m_CanAcceptActionValue) StartRoutine(EnuModelDoAction());
}

void UICharModelRTLoader::OnDisabled() { m_CanAcceptActionValue = true; }

// Removes only the object. The load reference is handled apart from it, since Create3DModel gives
// it back a frame later.
void UICharModelRTLoader::DestroyModel() {
    if (engine::Transform* t = m_UnitTransformValue.Get()) {
        t->gameObject()->SetActive(false);
        engine::Object::Destroy(t->gameObject());
    }
    m_UnitTransformValue = engine::Ref<engine::Transform>();
}

void UICharModelRTLoader::OnDestroyed() {
    DestroyModel();
    if (m_CharAttribLoadRes && m_CharAttrib) m_CharAttrib->freeRes();
    m_CharAttrib.reset();
    m_CharAttribLoadRes = false;
}

engine::Routine UICharModelRTLoader::Create3DModel(float scale) {
    m_CanAcceptActionValue = false;
    CharInfo* info = m_TargetInfoValue;
    const bool hadModel = m_UnitTransformValue.Get() != nullptr;
    DestroyModel();
    const std::shared_ptr<CharAttrib> previous = std::move(m_CharAttrib);
    const bool previousHeld = m_CharAttribLoadRes;
    m_CharAttrib.reset();
    m_CharAttribLoadRes = false;
    // Whether the routine has waited a frame since the request.
    bool resumed = hadModel;
    if (hadModel) co_yield nullptr;
    // Given back after the frame's wait, so the old model has been taken down before its resources
    // are released.
    if (previousHeld && previous) previous->freeRes();
    // A load cut short by a newer request goes on to its end first: stopped
    // halfway it would stay "in progress" for every later holder. The
    // reference it took is given back at once.
    while (m_Load.MoveNext()) {
        resumed = true;
        co_yield nullptr;
    }
    m_Load = engine::Routine();
    // Moving the record out leaves the member empty, so the reference is returned once. A load
    // that failed has none to return.
    if (const std::shared_ptr<CharAttrib> superseded = std::move(m_LoadRecord))
        if (superseded->isLoadResSuccess()) superseded->freeRes();
    // A null target ends here, after the cleanup, which is how a request for nothing clears the
    // preview.
    if (!info) co_return;

    std::shared_ptr<CharAttrib> record;
    if (m_TargetAttribValue) {
        record = m_TargetAttribValue->Clone();
    } else {
        record = CharAttrib::createCharAttrib(info);
        // Only a record made from a bare definition gets this fixed weapon level; a record passed
        // in keeps its own.
        if (record && record->defaultWeaponData) record->defaultWeaponData->modLevel = 50;
    }
    if (!record) co_return;
    m_CharAttrib = record;
    m_CharAttribLoadRes = false;

    // A cold load starts on the routine's first resumption, not in the
    // request's call: a newer request in the same frame (a list's selection
    // jumping rows, a swap) stops this routine before anything is loaded, so
    // requests made in one frame load only the last. Resources already
    // loaded are shown at once.
    if (!resumed && !record->isLoadResFinish() && !record->isLoadResInProgress()) co_yield nullptr;
    if (record->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(info) + " but in progress");
        co_return;
    }
    if (record->isLoadResFinish()) {
        if (record->isLoadResSuccess()) record->addLoadResRefCount();
    } else {
        // Kept on the loader, not in this routine, so that a newer request
        // can finish it (see above).
        m_Load = record->loadRes();
        m_LoadRecord = record;
        while (m_Load.MoveNext()) co_yield nullptr;
        // Both are cleared once the load is complete. Otherwise the next request would take this
        // record for an interrupted one and return its reference a second time.
        m_Load = engine::Routine();
        m_LoadRecord.reset();
    }
    if (!record->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + NameOf(info) + " but failed");
        if (m_CharAttrib == record) m_CharAttrib.reset();
        co_return;
    }
    if (m_CharAttrib != record) {
        record->freeRes();
        co_return;
    }
    // Marked before the unit is made, so the reference is returned by the next request or by
    // OnDestroyed even when there is no template.
    m_CharAttribLoadRes = true;
    engine::Transform* base = m_ModelBase.Get();
    Unit* unit = m_UnitTemplate ? engine::Instantiate(m_UnitTemplate.Get(), base) : nullptr;
    if (!unit) {
        engine::Log::Error("UICharModelRTLoader: " + gameObject()->GetPath() + " has no unit template");
        co_return;
    }
    engine::Transform* root = unit->transform();
    root->SetLocalPosition(StandAt(info));
    root->SetLocalRotation(engine::Quaternion::identity);
    m_UnitTransformValue = root;
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = record;
    if (engine::CharacterController* cc = unit->characterController.Get()) cc->SetEnabled(false);
    if (engine::Rigidbody* body = unit->rigidbody()) body->SetUseGravity(false);
    if (base) SetLayerBelow(base, gameObject()->layer());
    unit->setInactiveOnStartDone();

    // The unit can be destroyed while it prepares, so the wait and the branches after it go by
    // this reference. A prepared unit is scaled and shown; if it has vanished, the record's
    // reference is returned and the members are emptied.
    engine::Ref<Unit> held(unit);
    while (held && !held->PrepareModelDone()) co_yield nullptr;
    if (held && m_CharAttrib == record) {
        root->SetLocalScale(engine::Vector3(scale, scale, scale));
        unit->gameObject()->SetActive(true);
        m_CanAcceptActionValue = true;
        MenuWalkReport::Say("preview: " + std::to_string(info->charInfoId) + " ready");
    } else if (!held && m_CharAttrib == record) {
        m_UnitTransformValue = engine::Ref<engine::Transform>();
        record->freeRes();
        m_CharAttrib.reset();
        m_CharAttribLoadRes = false;
    }
}

engine::Routine UICharModelRTLoader::EnuModelDoAction() {
    m_CanAcceptActionValue = false;
    engine::Transform* t = m_UnitTransformValue.Get();
    Unit* unit = t ? t->gameObject()->GetComponent<Unit>() : nullptr;
    CharInfo* d = unit ? unit->charInfo() : nullptr;
    // Every early exit sets the flag again, or the preview would ignore all later taps.
    if (!unit || !d) {
        m_CanAcceptActionValue = true;
        co_return;
    }
    const int skills = static_cast<int>(d->skillAttacks.size());
    const bool canTransform = !d->noTransformState;
    const int extra = (!unit->getTransformState() && canTransform) ? 1 : 0;
    const int r = engine::Random::Range(0, 100);
    // The sum is checked before the modulo: a definition without skills
    // that cannot transform has nothing to choose from.
    if (skills + extra == 0) {
        m_CanAcceptActionValue = true;
        co_return;
    }
    const int n = r % (skills + extra);
    // With two skills and the transform available, a roll of 50 gives 50 % 3 = 2 and so the
    // transform. A null skill also falls through to the transform, if the character has one.
    if (n < skills && d->skillAttacks[static_cast<size_t>(n)]) {
        unit->setPendingAction(ActionEnum::SKILL_ATTACK, d->skillAttacks[static_cast<size_t>(n)].Get(), 180.0f, n, 1);
    } else if (canTransform) {
        unit->setPendingAction(ActionEnum::TRANSFORM, d->transformSkill.Get(), 180.0f, 0, 1);
    }
    engine::Ref<Unit> held(unit);
    for (;;) {
        if (!held || held->isAcceptingAction()) break;
        // Held at its standing height each frame rather than at the origin, so the action cannot
        // shift it within the preview.
        held->transform()->SetLocalPosition(StandAt(d));
        co_yield nullptr;
    }
    m_CanAcceptActionValue = true;
}
