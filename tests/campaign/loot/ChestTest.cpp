// A chest in a real battle: where chests come from, who may open one, what
// the opening does, how long a chest lasts, and the chest behind a collider.
#include <algorithm>

#include "combat/data/IAttackedStatic.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/campaign/loot/LootFixture.h"

namespace loot_test {
namespace {

class ChestTest : public LootFixture {
protected:
    // A placed chest (copied from its template and given its table) in front of the hero.
    Chest* Placed(Chest* tmpl, ChestInfo* table, float metres = 2) {
        // The table is handed over after the copy is made, so one template can serve chests with
        // different tables; some tests pass a null table.
        Chest* chest = engine::Instantiate(tmpl, InFront(metres), engine::Quaternion::identity);
        chest->init(table);
        return chest;
    }
    bool Living(Chest* chest) const {
        const auto& list = *IAttackedStatic::livingAttackTargets;
        // The list holds IAttacked pointers, so the chest is converted to that base before the
        // search.
        return std::find(list.begin(), list.end(), static_cast<IAttacked*>(chest)) != list.end();
    }
    // Fires the skill's event directly, without playing the skill, so tests can check the hit
    // right after the call with no frame between.
    void Strike(Unit* by, SkillInfo* skill) { by->executeSkillEvent(skill, 1, 0, 0); }
};

TEST_F(ChestTest, AChestFromEachSourceOpensAtTheHerosHitAndDropsItsPrizeTurnedToTheCamera) {
    engine::GameObject* cam = engine::GameObject::Create("MainCam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // The camera has both a pitch of 20 and a yaw of 90, so the checks on the prize can show that
    // it takes over the yaw alone and stays upright.
    cam->transform()->SetRotation(engine::Quaternion::Euler(20, 90, 0));
    ItemOnFloor* prize = PrizeTemplate();
    ChestInfo* table = Table(prize, StrikeSkill());
    SkillInfo* strike = StrikeSkill();

    std::vector<IAttacked*> kills;
    hero->killEvent.Add([&](IAttacked* v) { kills.push_back(v); });
    enum class Source { Placed, UnitDrop };
    for (Source source : {Source::Placed, Source::UnitDrop}) {
        SCOPED_TRACE(source == Source::Placed ? "placed" : "dropped by a dying unit");
        Chest* tmpl = ChestTemplate("Box");
        Chest* chest = nullptr;
        if (source == Source::Placed) {
            chest = Placed(tmpl, table);
        } else {
            Unit* enemy = Enemy(InFront(2));
            ASSERT_NE(enemy, nullptr);
            // Prefab and drop list have to be set before the kill, because the box is expected as
            // soon as the unit has died.
            enemy->chestPrefab = tmpl;
            enemy->SetDropList(table);
            Frames(2);
            Kill(enemy);
            std::vector<engine::GameObject*> boxes = Roots("Box");
            // Exactly one box may stand here, so the chest of the first round must be gone by now;
            // the assertion also guards the access to boxes[0].
            ASSERT_EQ(boxes.size(), 1u);
            chest = boxes[0]->GetComponent<Chest>();
            EXPECT_NEAR(chest->transform()->position().y - enemy->transform()->position().y, 0.1f, 1e-4f);
            EXPECT_EQ(chest->chestInfo.Get(), table);
        }
        Frames(1);
        ASSERT_TRUE(Living(chest));
        const engine::Vector3 at = chest->transform()->position();
        // The enemy killed in the second round may already be in the list, while the check after
        // the strike expects the chest alone.
        kills.clear();

        Strike(hero, strike);
        EXPECT_TRUE(chest->hitted);
        EXPECT_EQ(kills, (std::vector<IAttacked*>{chest}));
        EXPECT_FALSE(Living(chest));
        EXPECT_FALSE(chest->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
        auto* anim = chest->gameObject()->GetComponent<engine::Animation>();
        EXPECT_TRUE(anim->enabled() && anim->isPlaying());
        std::vector<engine::GameObject*> prizes = Roots("Prize");
        ASSERT_EQ(prizes.size(), 1u);
        EXPECT_EQ(prizes[0]->transform()->position(), at);
        EXPECT_NEAR(prizes[0]->transform()->eulerAngles().y, 90.f, 1e-3f);
        EXPECT_NEAR(prizes[0]->transform()->eulerAngles().x, 0.f, 1e-3f);
        EXPECT_EQ(prizes[0]->GetComponent<ItemOnFloor>()->PrizeSkillInfo(), table->chestItemList[0].skillInfo.Get());

        // Gone after the opening clip's length (0.5 s), not before.
        const engine::Ref<Chest> opened = chest;
        // The clip lasts 0.5 s: the chest must still stand at 0.4 s and be gone at 0.6 s.
        GameSeconds(0.4f);
        EXPECT_TRUE(opened);
        GameSeconds(0.2f);
        EXPECT_FALSE(opened);
        // The prize outlives its chest, and left in place it would make the next round find two.
        engine::Object::Destroy(prizes[0]);
        Frames(1);
    }
}

TEST_F(ChestTest, OnlyAPlayerUnitsHostileAttackOpensAChest) {
    Unit* enemy = Enemy(InFront(8));
    ASSERT_NE(enemy, nullptr);
    Frames(2);
    struct Case {
        const char* name;
        Unit* by;
        SkillTargetEnum mask;
        bool opens;
    };
    // The mask decides for the hero, the side for the enemy: the same hostile mask that opens the
    // chest for the hero does nothing in the enemy's hands.
    const Case cases[] = {
        {"the hero, hostile", hero, SkillTargetEnum::HOSTILE, true},
        {"the hero, unfriendly (has the hostile bit)", hero, SkillTargetEnum::UNFRIEND, true},
        {"the hero, allies only", hero, SkillTargetEnum::ALLY, false},
        {"an enemy, hostile", enemy, SkillTargetEnum::HOSTILE, false},
    };
    Chest* tmpl = ChestTemplate("Box");
    // Home, facing and spot are read once before the loop, because the rounds move both units and
    // InFront would then give another place.
    const engine::Vector3 home = hero->transform()->position();
    const engine::Quaternion facing = hero->transform()->rotation();
    const engine::Vector3 spot = InFront(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chest* chest = engine::Instantiate(tmpl, spot, engine::Quaternion::identity);
        // The striker stands where the hero stood, facing the chest; the
        // other unit steps aside.
        Unit* aside = c.by == hero ? enemy : hero;
        aside->transform()->SetPosition(home + engine::Vector3(8, 0, 0));
        c.by->transform()->SetPosition(home);
        c.by->transform()->SetRotation(facing);
        Frames(1);
        // The frame may have turned the striker, so the facing is set again just before the blow.
        c.by->transform()->SetRotation(facing);
        // The target test and a real strike are checked side by side, since both have to give the
        // same answer.
        EXPECT_EQ(chest->isTargetType(c.by, c.by->SideId(), c.mask), c.opens);
        Strike(c.by, StrikeSkill(c.mask));
        EXPECT_EQ(chest->hitted, c.opens);
        // A chest that stayed shut would still be at the spot and could take the next round's
        // blow.
        engine::Object::Destroy(chest->gameObject());
        Frames(1);
    }
    Chest* chest = Placed(tmpl, nullptr);
    // Without an attacker the chest is no target, even with a hostile mask.
    EXPECT_FALSE(chest->isTargetType(nullptr, 1, SkillTargetEnum::HOSTILE));
}

TEST_F(ChestTest, TwoHitsInOneFrameOpenItOnceAndTheOpeningCountsAsOneKill) {
    Chest* chest = Placed(ChestTemplate("Box"), Table(PrizeTemplate(), nullptr));
    Frames(1);
    std::vector<IAttacked*> kills;
    std::vector<int> dealt;
    hero->killEvent.Add([&](IAttacked* v) { kills.push_back(v); });
    hero->damageHitEvent.Add([&](int amount) { dealt.push_back(amount); });
    SkillInfo* strike = StrikeSkill();
    // No frame runs between the strikes, so the second one meets a chest that is opened but not
    // yet destroyed.
    Strike(hero, strike);
    Strike(hero, strike);
    EXPECT_EQ(kills, (std::vector<IAttacked*>{chest}));
    EXPECT_TRUE(dealt.empty());  // the opening reports only the kill, no amount
    // A direct attack on the opened chest must also report no effect, and the prize count below
    // shows that nothing dropped twice.
    EXPECT_TRUE(chest->sufferAttackDamage(hero, DamageType::PHY_MELEE, nullptr, 0, 0, 0, 0, 0).isNoEffect());
    EXPECT_EQ(Roots("Prize").size(), 1u);
}

TEST_F(ChestTest, AnUnopenedChestGoesAfterThirtySecondsAndAnOpenedOneOnlyAfterItsClip) {
    TestHolder* holder = engine::GameObject::Create("Holder")->AddComponent<TestHolder>();
    struct Case {
        const char* name;
        bool open;          // opened right after it started
        float clipSeconds;  // its opening clip
        float aliveAt;      // still there at this many seconds
        float goneAt;       // gone at this many seconds
    };
    // With a duration of 30 s, the unopened chest must stand at 29.5 s and be gone at 30.5 s. The
    // opened one has a clip of 35 s and must stand at 31 s, which shows that opening it calls off
    // the time-out, and be gone at 36 s.
    const Case cases[] = {
        {"unopened", false, 0.5f, Chest::EXIST_DURATION - 0.5f, Chest::EXIST_DURATION + 0.5f},
        {"opened, a clip outlasting the time-out", true, Chest::EXIST_DURATION + 5, Chest::EXIST_DURATION + 1,
         Chest::EXIST_DURATION + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One holder serves both rounds, so its count starts again at 0 for each chest.
        holder->lost = 0;
        Chest* chest = Placed(ChestTemplate("Box", c.clipSeconds), nullptr, 6);
        Frames(1);
        chest->RefererList().push_back(holder);
        if (c.open) chest->openChest();
        // The chest is destroyed while time runs, so its presence is asked through a Ref, which
        // then turns false.
        const engine::Ref<Chest> ref = chest;
        GameSeconds(c.aliveAt);
        EXPECT_TRUE(ref);
        // GameSeconds advances from the current moment, hence the difference: 30.5 - 29.5 makes
        // one more second for the unopened chest.
        GameSeconds(c.goneAt - c.aliveAt);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(Living(chest));
        // The holder is told of the loss exactly once, whether the chest timed out or was opened.
        EXPECT_EQ(holder->lost, 1);
    }
}

TEST_F(ChestTest, AChestWithoutAnOpeningClipDropsAndGoesAtOnceWarningOncePerTemplate) {
    struct Case {
        const char* name;
        bool animation;  // an Animation without a default clip, or none
    };
    for (const Case& c : {Case{"no animation", false}, Case{"no default clip", true}}) {
        SCOPED_TRACE(c.name);
        // The warning is counted by template name, so each case needs its own; the separate prize
        // name likewise keeps the two counts apart.
        const std::string name = c.animation ? "ClipLess" : "Bare";
        Chest* tmpl = ChestTemplate(name, -1);
        if (c.animation) tmpl->gameObject()->AddComponent<engine::Animation>();
        ChestInfo* table = Table(PrizeTemplate(name + "Prize"), nullptr);
        engine::LogCapture log;
        // Two chests from one template must both drop their prize, yet together give a single
        // warning.
        for (int i = 0; i < 2; ++i) {
            Chest* chest = Placed(tmpl, table, 6 + 2.f * i);
            Frames(1);
            const engine::Ref<Chest> ref = chest;
            chest->openChest();
            // With no clip to wait for, one frame after the opening is enough for the chest to go.
            Frames(1);
            EXPECT_FALSE(ref);
        }
        EXPECT_EQ(Roots(name + "Prize").size(), 2u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"" + name + "\""), 1);
    }
}

TEST_F(ChestTest, GetChestFindsTheChestBehindItsOwnOrAChildsColliderOnAChestLayer) {
    const int chests = engine::LayerMask::NameToLayer("Chests");
    engine::GameObject* go = engine::GameObject::Create("Crate");
    go->SetLayer(chests);
    go->transform()->SetPosition(InFront(6));
    Chest* chest = go->AddComponent<Chest>();
    // Makes a child of the crate with a box collider on the given layer, so that layer and
    // parentage can be varied separately.
    auto child = [&](const char* name, int layer) {
        engine::GameObject* c = engine::GameObject::Create(name, go->transform());
        c->SetLayer(layer);
        return static_cast<engine::Collider*>(c->AddComponent<engine::BoxCollider>());
    };
    // Lid and own collider have both the chest and its layer, the stray one has the chest above it
    // but the wrong layer, and the loose one has the layer but no chest. Only the first two may
    // lead to the chest.
    engine::Collider* lid = child("Lid", chests);
    engine::Collider* stray = child("Stray", engine::LayerMask::NameToLayer("Default"));
    auto* own = static_cast<engine::Collider*>(go->AddComponent<engine::BoxCollider>());
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->SetLayer(chests);
    engine::Collider* looseBox = loose->AddComponent<engine::BoxCollider>();
    // The lid is already set up correctly here; what it lacks is the chest's first frame, after
    // which the same call finds the chest.
    EXPECT_EQ(Chest::getChest(lid), nullptr) << "no chest has started on that layer yet";
    Frames(1);
    EXPECT_EQ(Chest::getChest(own), chest);
    EXPECT_EQ(Chest::getChest(lid), chest);
    EXPECT_EQ(Chest::getChest(stray), nullptr);
    EXPECT_EQ(Chest::getChest(looseBox), nullptr);
    EXPECT_EQ(Chest::getChest(nullptr), nullptr);
}

}  // namespace
}  // namespace loot_test
