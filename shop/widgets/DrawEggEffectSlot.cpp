/*
 * Runs one egg from its closed pose through the opening to the prize, then clears it away. Prepare
 * must come before Animate, because it stores the mode that picks the animator state, clip,
 * particles and reveal time. Animate starts the visuals and a timed Reveal side by side, so the
 * prize appears by the clock and not by the end of a clip. m_Opening holds the pending reveal, and
 * Prepare, Animate and HideDisplay each cancel it first.
 */
#include "shop/widgets/DrawEggEffectSlot.h"

#include "engine/core/routine/Wait.h"

BD_REGISTER_TYPE(DrawEggEffectSlot)

void DrawEggEffectSlot::Reflect(engine::TypeBuilder<DrawEggEffectSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_InvItem", &DrawEggEffectSlot::m_InvItem)
        .Field("m_BallRenderer", &DrawEggEffectSlot::m_BallRenderer)
        .Field("m_BallMaterials", &DrawEggEffectSlot::m_BallMaterials)
        .Field("m_RareMarker", &DrawEggEffectSlot::m_RareMarker)
        .Field("m_Animator", &DrawEggEffectSlot::m_Animator)
        .Field("m_ModelAnimation", &DrawEggEffectSlot::m_ModelAnimation)
        .Field("m_ParticleEffect1", &DrawEggEffectSlot::m_ParticleEffect1)
        .Field("m_ParticleEffect2", &DrawEggEffectSlot::m_ParticleEffect2)
        .Field("m_AnimMoveTo", &DrawEggEffectSlot::m_AnimMoveTo);
}

namespace {

void Gather(const engine::Ref<engine::GameObject>& group, std::vector<engine::Ref<engine::ParticleSystem>>& list) {
    // Clearing first keeps a repeated call from listing a system twice. A missing group leaves the
    // list empty, and PlayAll then does nothing.
    list.clear();
    if (engine::GameObject* go = group.Get())
        for (engine::ParticleSystem* system : go->GetComponentsInChildren<engine::ParticleSystem>(true)) list.emplace_back(system);
}

void PlayAll(const std::vector<engine::Ref<engine::ParticleSystem>>& list) {
    for (const auto& system : list)
        if (engine::ParticleSystem* p = system.Get()) p->Play();
}

}  // namespace

void DrawEggEffectSlot::OnCreated() {
    Gather(m_ParticleEffect1, m_ParticleList1);
    Gather(m_ParticleEffect2, m_ParticleList2);
}

void DrawEggEffectSlot::OnStarted() {
    if (engine::Animation* model = m_ModelAnimation.Get()) model->m_PlayAutomatically = false;
    for (const auto* list : {&m_ParticleList1, &m_ParticleList2})
        for (const auto& system : *list)
            if (engine::ParticleSystem* p = system.Get()) p->m_PlayOnAwake = false;
}

void DrawEggEffectSlot::SetBallType(int index) {
    if (engine::Renderer* ball = m_BallRenderer.Get(); ball && index >= 0 && size_t(index) < m_BallMaterials.size())
        ball->SetSharedMaterial(m_BallMaterials[size_t(index)].Get());
    // The marker follows the index even when no material matches: with 3 materials, index 5 keeps
    // the old look but shows the marker, and -1 keeps it and hides the marker.
    if (engine::GameObject* marker = m_RareMarker.Get()) marker->SetActive(index > 0);
}

void DrawEggEffectSlot::Prepare(int mode) {
    if (m_Opening) StopRoutine(m_Opening);
    m_Opening = engine::RoutineHandle();
    // Must be set before OpenState() below, which reads m_Mode.
    m_Mode = mode;
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->Play(OpenState(), 0, 0.0f);
        animator->SetSpeed(0.0f);
    }
    if (engine::Animation* model = m_ModelAnimation.Get()) {
        // HideDisplay leaves the model inactive, so it is switched on again before it is posed.
        model->gameObject()->SetActive(true);
        if (model->Play(ShortClip))
            if (engine::AnimationState* state = model->GetState(ShortClip)) {
                state->SetTime(0);
                // Speed 0 keeps the clip playing but frozen on its first frame.
                state->SetSpeed(0);
            }
    }
    if (UIInvItemSlot* prize = m_InvItem.Get()) prize->gameObject()->SetActive(false);
}

void DrawEggEffectSlot::Animate() {
    // A second call restarts the opening instead of leaving two reveals pending.
    if (m_Opening) StopRoutine(m_Opening);
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->Play(OpenState(), 0, 0.0f);
        animator->SetSpeed(1.0f);
    }
    const bool isLong = m_Mode == LongOpenMode;
    if (engine::Animation* model = m_ModelAnimation.Get()) {
        const char* clip = isLong ? LongClip : ShortClip;
        // Prepare left the short clip at speed 0, so time and speed are reset here or that clip
        // would stay frozen.
        if (engine::AnimationState* state = model->GetState(clip)) {
            state->SetTime(0);
            state->SetSpeed(1);
        }
        model->Play(clip);
    }
    PlayAll(isLong ? m_ParticleList1 : m_ParticleList2);
    m_Opening = StartRoutine(Reveal(isLong ? LongRevealSeconds : ShortRevealSeconds));
}

void DrawEggEffectSlot::ShowInvItem() {
    if (engine::GameObject* marker = m_RareMarker.Get()) marker->SetActive(false);
    if (UIInvItemSlot* prize = m_InvItem.Get()) prize->gameObject()->SetActive(true);
}

void DrawEggEffectSlot::HideDisplay() {
    // Cancelled first, since a reveal still pending would bring the prize back after the egg was
    // hidden.
    if (m_Opening) StopRoutine(m_Opening);
    m_Opening = engine::RoutineHandle();
    if (UIInvItemSlot* prize = m_InvItem.Get()) prize->gameObject()->SetActive(false);
    if (engine::Animation* model = m_ModelAnimation.Get()) {
        model->Stop();
        model->gameObject()->SetActive(false);
    }
}

void DrawEggEffectSlot::MoveTo(engine::Transform* target, float delay) {
    // This handle is not kept, so Prepare and Animate do not cancel the flight: with a delay of
    // 0.5 the egg is hidden 0.6 s after the call.
    StartRoutine(Fly(engine::Ref<engine::Transform>(target), delay));
}

engine::Routine DrawEggEffectSlot::Fly(engine::Ref<engine::Transform> target, float delay) {
    if (AnimMoveTo* fly = m_AnimMoveTo.Get()) fly->MoveTo(target.Get(), delay);
    co_yield engine::WaitForSeconds{delay + 0.1f};
    HideDisplay();
}

engine::Routine DrawEggEffectSlot::Reveal(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    // The routine is about to end, so the handle is emptied to keep later calls from stopping a
    // finished one.
    m_Opening = engine::RoutineHandle();
    ShowInvItem();
}
