/*
 * Shows a constellation's boss as a live model and swaps it when the stages change. DataChanged
 * starts a routine that takes down the old model, releases its resources and then loads the new
 * one from the first stage. The model, the boss record and its load flag are shared by that
 * routine and OnDestroyed, and they change together.
 */
#include "progression/challenge/ConstellationSlot.h"

#include "combat/unit/Unit.h"
#include "menus/stage/BossModelRoutine.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(ConstellationSlot)

void ConstellationSlot::Reflect(engine::TypeBuilder<ConstellationSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_BossType", &ConstellationSlot::m_BossType)
        .Field("m_BossName", &ConstellationSlot::m_BossName)
        .Field("m_NameBar", &ConstellationSlot::m_NameBar)
        .Field("m_Bg", &ConstellationSlot::m_Bg)
        .Field("m_BossModelBase", &ConstellationSlot::m_BossModelBase)
        .Field("m_UnitTemplate", &ConstellationSlot::m_UnitTemplate)
        .Method("OnPress", &ConstellationSlot::OnPress);
}

void ConstellationSlot::DataChanged() {
    if (!m_StageInfo.empty()) StartRoutine(CreateBossModel());
}

// An index past the end of one array leaves that image as it is, but one empty array skips both
// images.
void ConstellationSlot::SetUpTexture(int32_t constellation) {
    if (m_NameBarSpriteArray.empty() || m_BgSpriteArray.empty() || constellation < 0) return;
    const size_t at = static_cast<size_t>(constellation);
    if (engine::Image* bar = m_NameBar.Get(); bar && at < m_NameBarSpriteArray.size())
        bar->SetSprite(m_NameBarSpriteArray[at].Get());
    if (engine::Image* bg = m_Bg.Get(); bg && at < m_BgSpriteArray.size()) bg->SetSprite(m_BgSpriteArray[at].Get());
}

void ConstellationSlot::OnPress() { m_OnPressEvent.Invoke(this); }

engine::Routine ConstellationSlot::CreateBossModel() {
    engine::GameObject* old = m_BossUnitTransform.Get();
    if (old) {
        old->SetActive(false);
        engine::Object::Destroy(old);
    }
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
    // The old record moves into locals and the fields are cleared before the first yield, so a
    // routine started meanwhile, or OnDestroyed, cannot free the same load a second time.
    std::shared_ptr<CharAttrib> taken = std::move(m_BossCharAttrib);
    const bool takenLoaded = m_bossCharAttribLoadRes;
    m_BossCharAttrib.reset();
    m_bossCharAttribLoadRes = false;
    StageInfo* hard = m_StageInfo.empty() ? nullptr : m_StageInfo.front().Get();
    CharInfo* boss = hard ? hard->bossModelInfo.Get() : nullptr;
    const float scale = hard ? hard->modelScale : 1.0f;
    SetUpTexture(m_ConstellationType);
    // Destruction is deferred, so the routine yields once to let the old model go before its
    // resources are freed below. With no old model there is nothing to wait for.
    if (old) co_yield nullptr;

    if (taken && takenLoaded) taken->freeRes();
    taken.reset();
    if (!boss) co_return;
    if (engine::UIText* name = m_BossName.Get()) name->SetText(boss->DisplayName());
    if (UICharElementType* element = m_BossType.Get()) element->SetByElementType(boss->defaultDamageElementType);
    co_yield boss_model::LoadBossModel(boss, scale, m_UnitTemplate.Get(), m_BossModelBase.Get(), gameObject()->layer(),
                                       m_BossCharAttrib, m_bossCharAttribLoadRes, m_BossUnitTransform);
}

// The flag guards freeRes, so a record whose load never finished is dropped without releasing a
// reference it does not hold.
void ConstellationSlot::OnDestroyed() {
    if (engine::GameObject* model = m_BossUnitTransform.Get()) engine::Object::Destroy(model);
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
    if (m_bossCharAttribLoadRes && m_BossCharAttrib) m_BossCharAttrib->freeRes();
    m_BossCharAttrib.reset();
    m_bossCharAttribLoadRes = false;
}
