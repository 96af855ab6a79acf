/*
 * Gives a skill its two model copies, creating each on first need and keeping it in a static
 * holder for later skill objects. OnStarted moves the copies to this object and hides them; each
 * play method then shows its model and schedules the matching stop.
 */
#include "combat/parts/VozIziDazoReveCompoundSkill.h"

#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"

BD_REGISTER_TYPE(VozIziDazoReveCompoundSkill)

engine::Static<engine::Ref<engine::GameObject>> VozIziDazoReveCompoundSkill::appearModelInst;
engine::Static<engine::Ref<engine::GameObject>> VozIziDazoReveCompoundSkill::bigSkillModelInst;

void VozIziDazoReveCompoundSkill::Reflect(engine::TypeBuilder<VozIziDazoReveCompoundSkill>& type) {
    using V = VozIziDazoReveCompoundSkill;
    // Delayed calls name their method by string, so those strings have to match the names
    // registered here.
    type.Base<engine::Component>()
        .Field("appearModelPrefab", &V::appearModelPrefab)
        .Field("bigSkillModelPrefab", &V::bigSkillModelPrefab)
        .Field("appearFxPrefab", &V::appearFxPrefab)
        .Field("bigSkillFxPrefab", &V::bigSkillFxPrefab)
        .Method("playAppearAnim", &V::playAppearAnim)
        .Method("stopAppearAnim", &V::stopAppearAnim)
        .Method("playBigSkillAnim", &V::playBigSkillAnim)
        .Method("stopBigSkillAnim", &V::stopBigSkillAnim);
}

namespace {
// Creates the copy only when the holder is empty. With neither a copy nor a template it returns
// null, and that half of the skill is skipped.
engine::GameObject* Shared(engine::Static<engine::Ref<engine::GameObject>>& inst, engine::Transform* tmpl,
                           const char* name) {
    if (!*inst && tmpl) {
        engine::GameObject* copy = engine::Instantiate(tmpl->gameObject());
        copy->SetName(name);
        *inst = copy;
    }
    return inst->Get();
}
}  // namespace

void VozIziDazoReveCompoundSkill::OnStarted() {
    engine::Transform* me = transform();
    if (engine::GameObject* a = Shared(appearModelInst, appearModelPrefab.Get(), "VozIziDazoReveAppear")) {
        a->transform()->SetPosition(me->position());
        a->transform()->SetRotation(me->rotation());
        a->SetActive(false);
        playAppearAnim();
    }
    if (engine::GameObject* b = Shared(bigSkillModelInst, bigSkillModelPrefab.Get(), "VozIziDazoReveBigSkill")) {
        b->transform()->SetPosition(me->position());
        b->transform()->SetRotation(me->rotation());
        b->SetActive(false);
        // This delay equals the appearance's duration in playAppearAnim, so the two values must
        // change together to keep one model following the other without a gap or overlap.
        Invoke("playBigSkillAnim", 1.03f);
    }
}

void VozIziDazoReveCompoundSkill::play(engine::GameObject* model, engine::Transform* fx) {
    if (!model) return;
    model->SetActive(true);
    // The effect is a fresh copy for each play, unlike the shared model.
    if (fx) engine::Instantiate(fx->gameObject(), transform()->position(), transform()->rotation());
    if (auto* anim = model->GetComponent<engine::Animation>()) {
        // A shared model may still be playing from an earlier skill object, so its clip is stopped
        // before it is started again.
        if (anim->isPlaying()) anim->Stop();
        anim->Play();
    }
}

void VozIziDazoReveCompoundSkill::playAppearAnim() {
    play(appearModelInst->Get(), appearFxPrefab.Get());
    Invoke("stopAppearAnim", 1.03f);
}
void VozIziDazoReveCompoundSkill::stopAppearAnim() {
    if (engine::GameObject* a = appearModelInst->Get()) a->SetActive(false);
}
void VozIziDazoReveCompoundSkill::playBigSkillAnim() {
    play(bigSkillModelInst->Get(), bigSkillFxPrefab.Get());
    Invoke("stopBigSkillAnim", 3.8f);
}
void VozIziDazoReveCompoundSkill::stopBigSkillAnim() {
    if (engine::GameObject* b = bigSkillModelInst->Get()) b->SetActive(false);
}
