/*
 * The routine takes a record and a reference on its resources, builds a copy of the template, then
 * waits for the copy's model. The caller's `held`, `loaded` and `model` can change at each
 * suspension, so they are compared again with the local record and copy before anything is shown
 * or given back.
 */
#include "menus/stage/BossModelRoutine.h"

#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

namespace boss_model {

engine::Routine LoadBossModel(CharInfo* boss, float scale, Unit* unitTemplate, engine::Transform* base, int layer,
                              std::shared_ptr<CharAttrib>& held, bool& loaded, engine::Ref<engine::GameObject>& model) {
    std::shared_ptr<CharAttrib> record = CharAttrib::createCharAttrib(boss);
    held = record;
    if (!record) co_return;
    if (record->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + boss->GetName() + " but in progress");
        co_return;
    }
    // freeRes further down gives back one reference, so a record that is already loaded has to add
    // one here.
    if (record->isLoadResFinish()) {
        if (record->isLoadResSuccess()) record->addLoadResRefCount();
    } else {
        co_yield record->loadRes();
    }
    if (!record->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + boss->GetName() + " but failed");
        if (held == record) held.reset();
        co_return;
    }
    if (held != record) {
        record->freeRes();
        co_return;
    }
    loaded = true;
    // Without a template or an anchor the record stays held with `loaded` true: the reference is
    // still the caller's to give back.
    const engine::Ref<Unit> tmpl(unitTemplate);
    const engine::Ref<engine::Transform> anchor(base);
    if (!tmpl || !anchor) co_return;
    Unit* unit = engine::Instantiate(tmpl.Get(), anchor.Get());
    // A boss with bodyHeight 1.8 stands at y = 2.4 - 1.8 = 0.6.
    unit->transform()->SetLocalPosition(engine::Vector3(0.0f, MODEL_TOP - boss->bodyHeight, 0.0f));
    unit->transform()->SetLocalRotation(engine::Quaternion::identity);
    engine::GameObject* copy = unit->gameObject();
    model = engine::Ref<engine::GameObject>(copy);
    if (auto* stats = copy->GetComponent<CharAttribCPN>()) stats->charAttrib = record;
    if (auto* controller = copy->GetComponent<engine::CharacterController>()) controller->SetEnabled(false);
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->SetUseGravity(false);
    for (engine::Transform* t : anchor->gameObject()->GetComponentsInChildren<engine::Transform>(false))
        t->gameObject()->SetLayer(layer);
    unit->setInactiveOnStartDone();

    // The wait ends when the copy is destroyed or when the caller clears `model`.
    engine::Ref<Unit> live(unit);
    while (live && model && !live->PrepareModelDone()) co_yield nullptr;
    // If the unit lives but `model` or `held` has changed, neither branch runs and this routine
    // frees nothing.
    if (live && model.Get() == copy && held == record) {
        copy->transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
        copy->SetActive(true);
    } else if (!live && held == record) {
        model = engine::Ref<engine::GameObject>();
        record->freeRes();
        held.reset();
        loaded = false;
    }
}

}  // namespace boss_model
