// The battle's prizes as units meet them: a chest opened by a player's hit,
// the prize it leaves, and a prize on the floor taken by a player unit.
#include "UnitFixture.h"

#include <algorithm>

#include "campaign/battle/Chest.h"
#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/Instantiate.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

class PrizesTest : public UnitFixture {
protected:
    void SetUp() override {
        hero = MakeUnit({.name = "Hero", .side = 1, .player = true});
        Steps(2);
        auto clip = std::make_unique<engine::AudioClip>();
        clip->SetName("Chime");
        chime = clip.get();
        engine::AssetStore::Adopt(std::move(clip));
        engine::AudioRecorder::Clear();
    }

    // A chest in front of the hero with a table of one entry.
    Chest* MakeChest(const ChestInfo::ChestItem& entry, int failWeight = 0) {
        auto* table = Template("Drops")->AddComponent<ChestInfo>();
        table->chestItemList = {entry};
        table->failProbability = failWeight;
        engine::GameObject* go = engine::GameObject::Create("Chest");
        go->SetLayer(engine::LayerMask::NameToLayer("Chests"));
        go->transform()->SetPosition({0, 0, 2});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 0.5f, 0});
        box->SetSize({1, 1, 1});
        Chest* chest = go->AddComponent<Chest>();
        chest->init(table);
        Steps(1);
        return chest;
    }
    // A floor-prize template (a trigger sphere on the floor-item layer).
    ItemOnFloor* PrizeTemplate() {
        engine::GameObject* go = Template("Prize");
        go->SetLayer(engine::LayerMask::NameToLayer("FloorItems"));
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        return go->AddComponent<ItemOnFloor>();
    }
    // A skill that chimes at the given times.
    SkillInfo* ChimeSkill(std::vector<float> times, int levels = 1) {
        std::vector<SkillEvent> events;
        for (float t : times) {
            SkillEvent e = Event(t, SkillEventEnum::SOUND_ONESHOT);
            e.sound = chime;
            events.push_back(e);
        }
        return MakeSkill("Chimes", events, levels);
    }
    void Strike() { hero->executeSkillEvent(strike, 1, 0, 0); }
    static int CountRoots(const std::string& name) {
        int n = 0;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(name, 0) == 0 && go->IsAlive()) ++n;
        return n;
    }
    static size_t Chimes() { return engine::AudioRecorder::records().size(); }

    Unit* hero = nullptr;
    engine::AudioClip* chime = nullptr;
    SkillInfo* strike = MakeSkill("Strike", {Hit(0, SkillEventEnum::DAMAGE_SINGLE)});
};

TEST_F(PrizesTest, AChestOpensAtThePlayersFirstHitAndLeavesItsPrizeOnce) {
    ChestInfo::ChestItem entry;
    entry.probability = 1;
    entry.itemOnFloorTemplate = PrizeTemplate();
    entry.skillInfo = ChimeSkill({0});
    entry.skilllevel = 1;
    Chest* chest = MakeChest(entry);
    ASSERT_NE(std::find(IAttackedStatic::livingAttackTargets->begin(), IAttackedStatic::livingAttackTargets->end(),
                        static_cast<IAttacked*>(chest)),
              IAttackedStatic::livingAttackTargets->end());
    TestReferer* holder = engine::GameObject::Create("Holder")->AddComponent<TestReferer>();
    chest->RefererList().push_back(holder);
    std::vector<int> dealt;
    hero->damageHitEvent.Add([&](int amount) { dealt.push_back(amount); });
    std::vector<IAttacked*> kills;
    hero->killEvent.Add([&](IAttacked* v) { kills.push_back(v); });

    // One hit opens it and counts as a kill, with no damage amount.
    Strike();
    EXPECT_TRUE(chest->hitted);
    EXPECT_FALSE(chest->Targetable());
    EXPECT_TRUE(dealt.empty());
    EXPECT_EQ(kills, (std::vector<IAttacked*>{chest}));
    EXPECT_EQ(holder->lost, 1);
    EXPECT_EQ(CountRoots("Prize"), 1);
    std::vector<ItemOnFloor*> prizes;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* p = go->GetComponent<ItemOnFloor>()) prizes.push_back(p);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0]->PrizeSkillInfo(), entry.skillInfo.Get());
    EXPECT_EQ(prizes[0]->transform()->position(), engine::Vector3(0, 0, 2));
    EXPECT_EQ(std::find(IAttackedStatic::livingAttackTargets->begin(), IAttackedStatic::livingAttackTargets->end(),
                        static_cast<IAttacked*>(chest)),
              IAttackedStatic::livingAttackTargets->end());
    EXPECT_EQ(Chimes(), 0u);  // the prize waits on the floor

    // A spent chest takes no more hits and drops nothing more.
    EXPECT_TRUE(chest->sufferAttackDamage(hero, DamageType::PHY_MELEE, nullptr, 0, 0, 0, 0, 0).isNoEffect());
    Steps(1);
    EXPECT_EQ(CountRoots("Chest"), 0);
    Strike();
    EXPECT_EQ(CountRoots("Prize"), 1);
    EXPECT_EQ(kills.size(), 1u);
}

TEST_F(PrizesTest, AnEntryWithoutAFloorPrizeAndTheFailWeightLeaveNothingAtAChest) {
    struct Case {
        const char* name;
        int failWeight;  // weight of drawing nothing (the entry weighs 1)
    };
    const Case cases[] = {{"skill only", 0}, {"fail draw", 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioRecorder::Clear();
        ChestInfo::ChestItem entry;
        entry.probability = 1;
        entry.skillInfo = ChimeSkill({0});
        Chest* chest = MakeChest(entry, c.failWeight);
        Strike();
        EXPECT_TRUE(chest->hitted);
        Steps(2);
        EXPECT_EQ(Chimes(), 0u);  // the skill of an entry is the floor prize's, never the opener's
        EXPECT_EQ(CountRoots("Prize"), 0);
        EXPECT_EQ(CountRoots("Chest"), 0);
    }
}

TEST_F(PrizesTest, AChestIsInsideASearchOnlyByItsBox) {
    ChestInfo::ChestItem entry;
    Chest* chest = MakeChest(entry, 1);
    const engine::Vector3 delta(0, 0, 2), box(2, 2, 4), sector(0, 0, 0);
    EXPECT_TRUE(chest->inUnitSearchArea(hero->transform(), delta, 0.5f, 2, box, sector));
    engine::Object::DestroyImmediate(chest->gameObject()->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(chest->inUnitSearchArea(hero->transform(), delta, 0.5f, 2, box, sector));
}

TEST_F(PrizesTest, OnlyAPlayerUnitTakesAFloorPrizeAndOnlyOnce) {
    ItemOnFloor* tmpl = PrizeTemplate();
    ItemOnFloor* prize = engine::Instantiate(tmpl, engine::Vector3(0, 0, 6), engine::Quaternion::identity);
    SkillInfo* chimes = ChimeSkill({0, 4.9f, 6}, 2);  // two events inside 0..5 s, one after
    prize->SetPrizeSkillInfo(chimes);
    prize->SetPrizeSkilllevel(2);
    Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = {6, 0, 0}});
    Steps(2);
    EXPECT_FALSE(enemy->isPlayer());

    // An enemy walking over it leaves it.
    enemy->transform()->SetPosition({0, 0, 6});
    Steps(2);
    EXPECT_FALSE(prize->claimed);
    EXPECT_EQ(Chimes(), 0u);
    enemy->transform()->SetPosition({6, 0, 0});
    Steps(2);

    // The player's unit touching it runs the events from 0 to 5 s at once;
    // the prize is gone 0.1 s later.
    const engine::Ref<ItemOnFloor> touched = prize;
    hero->transform()->SetPosition({0, 0, 6});
    Steps(1);
    EXPECT_TRUE(prize->claimed);
    EXPECT_EQ(Chimes(), 2u);
    Steps(6);
    EXPECT_FALSE(touched);
    EXPECT_EQ(CountRoots("Prize"), 0);

    // A prize is given once, even when entered twice before it is gone.
    ItemOnFloor* again = engine::Instantiate(tmpl, engine::Vector3(0, 0, 20), engine::Quaternion::identity);
    again->SetPrizeSkillInfo(chimes);
    again->SetPrizeSkilllevel(2);
    engine::Collider* body = hero->gameObject()->GetComponent<engine::Collider>();
    again->OnZoneEntered(*body);
    again->OnZoneEntered(*body);
    EXPECT_EQ(Chimes(), 4u);
}

}  // namespace
}  // namespace unittest
