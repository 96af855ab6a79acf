// Unit effects: gem glow bands, foot dust, trails, the rarity colours and
// enhancement glows placed on a bone or on the weapon's own emitters.

#include <gtest/gtest.h>

#include <memory>

#include "combat/data/WeaponOnHand.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "fx/unit/InvItemEnhanceEffectData.h"
#include "fx/unit/TrailMesh.h"
#include "fx/unit/UnitFootDust.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

namespace {

class FxTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    void TearDown() override { m_App.reset(); }
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(FxTest, GemBands) {
    struct Case {
        int level, band;
    };
    for (Case c : {Case{0, -1}, {4, -1}, {5, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {99, 3}})
        EXPECT_EQ(UnitGemFXEffect::BandOf(c.level), c.band) << c.level;
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    auto* gem = unit->AddComponent<UnitGemFXEffect>();
    for (int i = 0; i < 4; ++i) gem->gemEffectPrefabs[size_t(i)] = engine::GameObject::Create("Glow" + std::to_string(i))->transform();
    gem->AttachFXByLevel(25);
    engine::Transform* first = gem->currentEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), unit->transform());
    EXPECT_EQ(first->GetName(), "Glow1 (Clone)");
    gem->AttachFXByLevel(30);  // same band: kept
    EXPECT_EQ(gem->currentEffect(), first);
    gem->AttachFXByLevel(60);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(gem->currentEffect()->GetName(), "Glow3 (Clone)");
    gem->AttachFXByLevel(2);  // below 5: the present one goes
    EXPECT_EQ(gem->currentEffect(), nullptr);
    EXPECT_EQ(gem->currentBand(), -1);
}

TEST_F(FxTest, GemWingsByIndexAlwaysReplace) {
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    auto* gem = unit->AddComponent<UnitGemFXEffect>();
    for (int i = 0; i < 4; ++i) gem->gemEffectPrefabs[size_t(i)] = engine::GameObject::Create("Wing" + std::to_string(i))->transform();
    gem->AttachFXByIndex(1);
    engine::Transform* first = gem->currentEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Wing1 (Clone)");
    gem->AttachFXByIndex(1);  // the same index: a new copy, the old one gone
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(gem->currentEffect()->GetName(), "Wing1 (Clone)");
    for (const int outside : {-1, 4}) {
        gem->AttachFXByIndex(outside);
        EXPECT_EQ(gem->currentEffect(), nullptr) << outside;
    }
}

TEST_F(FxTest, FootDustStartsAndStopsTheCurrentDust) {
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    auto* dust = unit->AddComponent<UnitFootDust>();
    engine::GameObject* area = engine::GameObject::Create("Sand");
    auto* ps = engine::GameObject::Create("Puff", area->transform())->AddComponent<engine::ParticleSystem>();
    ps->m_PlayOnAwake = false;
    ps->Stop();
    dust->SetIsWalking(true);  // no dust area: only the flag
    EXPECT_TRUE(dust->enabled());
    dust->SetCurrentDust(area->transform());
    EXPECT_TRUE(ps->isPlaying());
    dust->SetIsWalking(false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(dust->enabled());
    EXPECT_FALSE(dust->IsWalking());
}

TEST_F(FxTest, TrailKeepsSamplesWhileTaking) {
    auto* trail = engine::GameObject::Create("Trail")->AddComponent<TrailMesh>();
    trail->sampleSize = 3;
    trail->sampleIntervalTime = 0.02f;
    trail->isTakingSample = true;
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.03);
    EXPECT_EQ(trail->sampleCount(), 3);
    trail->isTakingSample = false;
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.03);
    EXPECT_EQ(trail->sampleCount(), 0);
}

TEST(RareColor, SixColoursByRarity) {
    const auto& c = InvItemEnhanceEffectInfo::rareColor;
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0], engine::Color(0.75f, 0.75f, 0.75f, 1));
    EXPECT_EQ(c[2], engine::Color(0, 0, 0.75f, 1));
    EXPECT_EQ(c[5], engine::Color(1, 0, 1, 1));
}

class GlowWeapon : public AbstractWeaponOnHand {
    BD_REFLECT_OBJECT(GlowWeapon)
public:
    engine::Ref<engine::Transform> point;
    void collectEnhanceParticleEmitter(std::vector<engine::Transform*>& p) override { p.push_back(point.Get()); }
};
void GlowWeapon::Reflect(engine::TypeBuilder<GlowWeapon>& type) { type.Base<AbstractWeaponOnHand>(); }

TEST_F(FxTest, EnhanceGlowOnTheBoneOrOnTheWeapon) {
    engine::GameObject* root = engine::GameObject::Create("Reference");
    engine::Transform* bip = engine::GameObject::Create("Bip001", root->transform())->transform();
    auto* effect = engine::GameObject::Create("EffectInfo")->AddComponent<InvItemEnhanceEffectInfo>();
    effect->enhanceParticleTemplate = engine::GameObject::Create("Shine")->transform();
    auto* info = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
    info->enhanceEffectInfo = effect;
    auto item = std::make_shared<InvItemData>();
    item->itemInfo = info;

    InvItemEnhanceEffectData data;
    data.updateInvItemData(item.get(), root->transform(), nullptr);
    ASSERT_EQ(data.placedEffects().size(), 1u);
    engine::Transform* shine = data.placedEffects()[0].Get();
    EXPECT_EQ(shine->parent(), bip);
    data.restore();
    EXPECT_FALSE(shine->IsAlive());
    EXPECT_FALSE(data.hasEffect());

    // On the weapon: its own emitter plays, and gets its emission back.
    effect->enhanceParticleOnWeapon = true;
    engine::GameObject* weaponGo = engine::GameObject::Create("Weapon");
    auto* weapon = weaponGo->AddComponent<GlowWeapon>();
    auto* ps = engine::GameObject::Create("Point", weaponGo->transform())->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    weapon->point = ps->transform();
    data.updateInvItemData(item.get(), root->transform(), weapon);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(data.placedEffects().empty());
    data.restore();
    EXPECT_FALSE(ps->isEmitting());
}

}  // namespace

BD_REGISTER_TYPE(GlowWeapon)
