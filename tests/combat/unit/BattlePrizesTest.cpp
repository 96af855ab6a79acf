// The battle's prizes as units meet them: a chest opened by hits, the prize
// it leaves, and a prize on the floor taken by the player's unit.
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

    // A chest in front of the hero, opened after `hits` hits, with a table
    // of one entry.
    Chest* MakeChest(int hits, const ChestInfo::ChestItem& entry, int failWeight = 0) {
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
        chest->openHitCount = hits;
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

TEST_F(PrizesTest, AChestOpensAtItsHitCountAndLeavesItsPrizeOnce) {
    ChestInfo::ChestItem entry;
    entry.probability = 1;
    entry.itemOnFloorPrefab = PrizeTemplate();
    entry.skillInfo = ChimeSkill({0});
    entry.skilllevel = 1;
    Chest* chest = MakeChest(3, entry);
    ASSERT_NE(std::find(IAttackedStatic::livingAttackTargets->begin(), IAttackedStatic::livingAttackTargets->end(),
                        static_cast<IAttacked*>(chest)),
              IAttackedStatic::livingAttackTargets->end());
    TestReferer* holder = engine::GameObject::Create("Holder")->AddComponent<TestReferer>();
    chest->RefererList().push_back(holder);
    std::vector<int> dealt;
    hero->damageHitEvent.Add([&](int amount) { dealt.push_back(amount); });
    std::vector<IAttacked*> kills;
    hero->killEvent.Add([&](IAttacked* v) { kills.push_back(v); });

    Strike();
    Strike();
    EXPECT_EQ(dealt, (std::vector<int>{1, 1}));  // every hit counts one, whatever the attack
    EXPECT_FALSE(chest->opened);
    EXPECT_TRUE(chest->Targetable());
    EXPECT_EQ(CountRoots("Prize"), 0);

    Strike();
    EXPECT_TRUE(chest->opened);
    EXPECT_EQ(kills, (std::vector<IAttacked*>{chest}));
    EXPECT_EQ(holder->lost, 1);
    EXPECT_EQ(CountRoots("Prize"), 1);
    ASSERT_NE(chest->droppedPrize(), nullptr);
    EXPECT_EQ(chest->droppedPrize()->PrizeSkillInfo.Get(), entry.skillInfo.Get());
    EXPECT_EQ(chest->droppedPrize()->transform()->position(), engine::Vector3(0, 0, 2));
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
    EXPECT_EQ(dealt.size(), 3u);
}

TEST_F(PrizesTest, AnEntryWithoutAFloorPrizeHasTheOpenerPlayItsSkillAndTheFailWeightGivesNothing) {
    struct Case {
        const char* name;
        int failWeight;      // weight of drawing nothing (the entry weighs 1)
        size_t chimes;       // sounds the opener plays
    };
    const Case cases[] = {{"skill only", 0, 1}, {"fail draw", 1000000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioRecorder::Clear();
        ChestInfo::ChestItem entry;
        entry.probability = 1;
        entry.skillInfo = ChimeSkill({0});
        Chest* chest = MakeChest(1, entry, c.failWeight);
        Strike();
        EXPECT_TRUE(chest->opened);
        Steps(2);
        EXPECT_EQ(Chimes(), c.chimes);
        EXPECT_EQ(CountRoots("Prize"), 0);
        EXPECT_EQ(CountRoots("Chest"), 0);
    }
}

TEST_F(PrizesTest, AChestIsInsideASearchOnlyByItsBox) {
    ChestInfo::ChestItem entry;
    Chest* chest = MakeChest(1, entry, 1);
    const engine::Vector3 delta(0, 0, 2), box(2, 2, 4), sector(0, 0, 0);
    EXPECT_TRUE(chest->inUnitSearchArea(hero->transform(), delta, 0.5f, 2, box, sector));
    engine::Object::DestroyImmediate(chest->gameObject()->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(chest->inUnitSearchArea(hero->transform(), delta, 0.5f, 2, box, sector));
}

TEST_F(PrizesTest, OnlyThePlayersLivingUnitTakesAFloorPrizeAndOnlyOnce) {
    ItemOnFloor* tmpl = PrizeTemplate();
    ItemOnFloor* prize = engine::Instantiate(tmpl, engine::Vector3(0, 0, 6), engine::Quaternion::identity);
    SkillInfo* chimes = ChimeSkill({0, 4.9f, 6}, 2);  // two events inside 0..5 s, one after
    prize->PrizeSkillInfo = chimes;
    prize->PrizeSkilllevel = 2;
    Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = {6, 0, 0}});
    Steps(2);
    EXPECT_FALSE(enemy->canClaimFloorPrize());

    // An enemy walking over it leaves it.
    enemy->transform()->SetPosition({0, 0, 6});
    Steps(2);
    EXPECT_FALSE(prize->claimed);
    EXPECT_EQ(Chimes(), 0u);
    enemy->transform()->SetPosition({6, 0, 0});
    Steps(2);

    // The player's unit touching it runs the events from 0 to 5 s at once;
    // the prize is gone at the end of the frame.
    const engine::Ref<ItemOnFloor> touched = prize;
    hero->transform()->SetPosition({0, 0, 6});
    Steps(1);
    EXPECT_FALSE(touched);
    EXPECT_EQ(Chimes(), 2u);
    EXPECT_EQ(CountRoots("Prize"), 0);

    // A prize is given once, even when asked twice before it is gone.
    ItemOnFloor* again = engine::Instantiate(tmpl, engine::Vector3(0, 0, 20), engine::Quaternion::identity);
    again->PrizeSkillInfo = chimes;
    again->PrizeSkilllevel = 2;
    EXPECT_TRUE(again->Claim(hero));
    EXPECT_FALSE(again->Claim(hero));
    EXPECT_EQ(Chimes(), 4u);
    Steps(1);

    // A dead player's unit takes none.
    ItemOnFloor* second = engine::Instantiate(tmpl, engine::Vector3(0, 0, 20), engine::Quaternion::identity);
    StatsOf(hero)->setDead(nullptr);
    EXPECT_FALSE(hero->canClaimFloorPrize());
    EXPECT_FALSE(second->Claim(hero));
    EXPECT_FALSE(second->claimed);
}

}  // namespace
}  // namespace unittest
