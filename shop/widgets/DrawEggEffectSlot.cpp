#include "shop/widgets/DrawEggEffectSlot.h"

#include "engine/core/routine/Wait.h"

BD_REGISTER_TYPE(DrawEggEffectSlot)

void DrawEggEffectSlot::Reflect(engine::TypeBuilder<DrawEggEffectSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_InvItem", &DrawEggEffectSlot::m_InvItem)
        .Field("m_BallRenderer", &DrawEggEffectSlot::m_BallRenderer)
        .Field("m_BallMaterials", &DrawEggEffectSlot::m_BallMaterials)
        .Field("m_RareMarker", &DrawEggEffectSlot::m_RareMarker)
        .Field("m_Animator", &DrawEggEffectSlot::m_Animator);
}

void DrawEggEffectSlot::SetBallType(int index) {
    if (engine::Renderer* ball = m_BallRenderer.Get(); ball && index >= 0 && size_t(index) < m_BallMaterials.size())
        ball->SetSharedMaterial(m_BallMaterials[size_t(index)].Get());
    if (engine::GameObject* marker = m_RareMarker.Get()) marker->SetActive(index > 0);
}

void DrawEggEffectSlot::Prepare(int mode) {
    if (m_Opening) StopRoutine(m_Opening);
    m_Opening = engine::RoutineHandle();
    m_Mode = mode;
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->Play(OpenState(), 0, 0.0f);
        animator->SetSpeed(0.0f);
    }
    if (UIInvItemSlot* prize = m_InvItem.Get()) prize->gameObject()->SetActive(false);
}

void DrawEggEffectSlot::Animate() {
    if (m_Opening) StopRoutine(m_Opening);
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->Play(OpenState(), 0, 0.0f);
        animator->SetSpeed(1.0f);
    }
    m_Opening = StartRoutine(Reveal(m_Mode == LongOpenMode ? LongRevealSeconds : ShortRevealSeconds));
}

engine::Routine DrawEggEffectSlot::Reveal(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    m_Opening = engine::RoutineHandle();
    if (UIInvItemSlot* prize = m_InvItem.Get()) prize->gameObject()->SetActive(true);
}
