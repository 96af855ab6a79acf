// The billboards of the pack's unit templates in a battle: the grunt's HP
// bar after each hit, the boss's name, bar and damage chain, the world
// boss's points, a summon hiding its billboard, the guest tags and the
// super-transform gauge.

#include <memory>
#include <string>
#include <vector>

#include "campaign/hud/BattleGuestBillboard.h"
#include "campaign/hud/BattlePlayerBillboard.h"
#include "campaign/hud/BattleUnitBillboard.h"
#include "campaign/spawn/EnemySpawnProgramme.h"
#include "campaign/spawn/EnemySpawner.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/DamageResult.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/defs/NPCInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {
namespace {

// An empty component whose one use is to carry the routine that stands in for a transformation.
class RoutineHost : public engine::Component {};

// The tests take units from a started battle, find the billboard below each and deal hits
// directly, without attacks or an attacker.
class BillboardBattle : public DriverFixture {
protected:
    BattleLogicController* Battle(StageType type, const std::string& scene = "DriverBattleSpawn") {
        Own(m_Striker, "101");
        Party("101");
        Stage(type);
        BattleLogicController* d = StartBattle(scene);
        Frames(10);  // the spawned units' models are ready and their billboards bound
        return d;
    }
    // The living enemy that is (or is not) a boss.
    static Unit* Enemy(bool boss) {
        // Gives the first match in list order and skips units without stats or character info. The
        // result is null when there is none, so the tests check it before use.
        for (Unit* u : *Unit::livingUnits) {
            CharInfo* info = u->stats() ? u->stats()->getCharInfo() : nullptr;
            if (u->sideId == Unit::HOSTILE_SIDEID && info && info->isBossType() == boss) return u;
        }
        return nullptr;
    }
    static BattleUnitBillboard* BoardOf(Unit* u) {
        // The true includes inactive objects, which is needed because a grunt's billboard is
        // hidden until its first hit.
        return u->gameObject()->GetComponentInChildren<BattleUnitBillboard>(true);
    }
    // Looks at the whole chain of parents, so a bar under a hidden billboard counts as hidden, and
    // so does a null component.
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static float Fill(BattleBaseBillboard* b) { return b->m_UnitHPBar.Get()->fillAmount(); }
    static float HpFraction(Unit* u) {
        // Both values become float before the division, since dividing whole numbers would give 0
        // for any loss of HP.
        return static_cast<float>(u->stats()->CurHp()) / static_cast<float>(u->stats()->CurAttrib().hpMax);
    }
    // A hit as combat deals it: the HP loss, then the damage report.
    static void Hit(Unit* target, int amount) {
        // The two calls are separate: this one changes the HP, and onSufferDamage below reports
        // the amount. The world boss test relies on the points coming from the report alone.
        target->stats()->sufferDamage(nullptr, amount);
        AttackHitData hit;
        target->onSufferDamage(nullptr, DamageResult(amount), &hit, nullptr, 1, nullptr);
    }
};

TEST_F(BillboardBattle, AGruntsBarShowsForAWhileAfterEachHitAndADeadOneStaysHidden) {
    BattleLogicController* d = Battle(StageType::Normal);
    ASSERT_NE(d, nullptr);
    Unit* grunt = Enemy(false);
    ASSERT_NE(grunt, nullptr);
    BattleUnitBillboard* board = BoardOf(grunt);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->m_Inited);
    EXPECT_FALSE(Shown(board)) << "nothing to show before the first hit";
    EXPECT_FALSE(board->m_IsBoss);

    Hit(grunt, 10);
    Frames(1);
    EXPECT_TRUE(Shown(board->m_UnitHPBarRoot.Get()));
    EXPECT_FALSE(Shown(board->m_UnitName.Get())) << "a grunt's name stays hidden";
    EXPECT_NEAR(Fill(board), HpFraction(grunt), 1e-4f);
    EXPECT_LT(Fill(board), 1.0f);
    GameSeconds(2.0f);
    Hit(grunt, 10);  // a later hit starts the time again
    // This is 5 s after the first hit but only 3 s after the second, so the billboard shows only
    // if the second hit restarted the 3.5 s. Another 0.7 s makes 3.7 s and hides it.
    GameSeconds(3.0f);
    EXPECT_TRUE(Shown(board));
    EXPECT_NEAR(Fill(board), HpFraction(grunt), 1e-4f);
    GameSeconds(0.7f);
    EXPECT_FALSE(Shown(board)) << "hidden 3.5 s after the last hit";

    Kill(grunt);
    Frames(2);
    EXPECT_FALSE(Shown(board)) << "a dead target does not wake a hidden billboard";
}

TEST_F(BillboardBattle, ABossShowsItsNameAndBarAndItsBestChainStaysWithTheDriver) {
    BattleLogicController* d = Battle(StageType::Normal);
    ASSERT_NE(d, nullptr);
    Unit* boss = Enemy(true);
    ASSERT_NE(boss, nullptr);
    BattleUnitBillboard* board = BoardOf(boss);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->m_Inited);
    // The hits below add up to 60, so the boss outlives the test.
    ASSERT_GT(boss->stats()->CurHp(), 100);
    EXPECT_TRUE(Shown(board->m_UnitName.Get()));
    EXPECT_EQ(board->m_UnitName.Get()->text(), boss->stats()->getCharInfo()->DisplayName());
    EXPECT_TRUE(Shown(board->m_UnitHPBarRoot.Get()));
    engine::UIText* chain = board->m_BossAccDamageText.Get();
    EXPECT_FALSE(Shown(chain));

    Hit(boss, 30);
    Frames(1);
    // Within the 2.5 s limit, so the second hit joins the chain: 30 + 20 = 50.
    GameSeconds(2.0f);
    Hit(boss, 20);
    Frames(1);
    EXPECT_TRUE(Shown(chain));
    EXPECT_EQ(chain->text(), "50") << "hits within 2.5 s of each other add up";
    EXPECT_EQ(d->m_BossMaxChainDamage, 50);
    EXPECT_NEAR(Fill(board), HpFraction(boss), 1e-4f);

    // Just past 2.5 s since the second hit, which ends the chain but leaves the HP bar alone.
    GameSeconds(2.6f);
    EXPECT_FALSE(Shown(chain)) << "the total leaves 2.5 s after the last hit";
    EXPECT_TRUE(Shown(board->m_UnitHPBarRoot.Get())) << "a boss's bar stays";
    // A chain of 10 is below the best of 50, so the text starts afresh while the driver's record
    // must not change.
    Hit(boss, 10);
    Frames(1);
    EXPECT_EQ(chain->text(), "10") << "the next chain starts from 0";
    EXPECT_EQ(d->m_BossMaxChainDamage, 50) << "the best chain stays recorded";
    // Longer than the 3.5 s after which a grunt's billboard hides.
    GameSeconds(4.0f);
    EXPECT_TRUE(Shown(board)) << "a boss's billboard never hides";
}

TEST_F(BillboardBattle, AWorldBossStaysFullAndEachDamageCountsOnce) {
    BattleLogicController* d = Battle(StageType::WorldBossChallenge);
    ASSERT_NE(d, nullptr);
    Unit* boss = Enemy(true);
    ASSERT_NE(boss, nullptr);
    BattleUnitBillboard* board = BoardOf(boss);
    ASSERT_TRUE(board && board->m_Inited);
    const int full = boss->stats()->CurAttrib().hpMax;
    // The points are compared as a difference, so any that the battle had already counted do not
    // matter.
    const int before = d->m_WorldBossPoint;
    Hit(boss, 40);
    // Frames between the hits let each one be handled, and the boss healed, before the next.
    Frames(2);
    Hit(boss, 15);
    Frames(2);
    // 40 + 15 = 55. Counting the HP loss as well as the report would give 110.
    EXPECT_EQ(d->m_WorldBossPoint - before, 55) << "the damage report alone counts, each hit once";
    EXPECT_EQ(boss->stats()->CurHp(), full) << "healed to full after every change";
    EXPECT_FLOAT_EQ(Fill(board), 1.0f);
}

TEST_F(BillboardBattle, ASummonCanHideTheBillboardOfItsCopy) {
    BattleLogicController* d = Battle(StageType::Normal);
    ASSERT_NE(d, nullptr);
    Unit* boss = Enemy(true);
    ASSERT_NE(boss, nullptr);
    // Borrows the grunt from the first spawn event of the scene, so that the summon uses a real
    // NPC of the pack.
    auto* programme = engine::GameObject::Find("Spawner")->GetComponent<EnemySpawnProgramme>();
    NPCInfo* grunt = programme->spawnEvents.at(0).spawnNPCInfo.Get();
    ASSERT_NE(grunt, nullptr);
    // The summon event names its NPC through an AttackHitInfo on the NPC's own object, so one is
    // added if the grunt has none. The second pass uses the same one.
    auto* holder = grunt->gameObject()->GetComponent<AttackHitInfo>();
    if (!holder) holder = grunt->gameObject()->AddComponent<AttackHitInfo>();
    Unit* tmpl = engine::GameObject::Find("EnemySpawnRoot")->GetComponent<EnemySpawner>()->npcUnitTemplate.Get();
    ASSERT_NE(tmpl, nullptr);
    // A para1 of 0 leaves the copy's billboard alone, and 2 hides it for good.
    for (int flags : {0, 2}) {
        SCOPED_TRACE(flags ? "hiding" : "keeping");
        auto* skill = engine::GameObject::Create("Summon" + std::to_string(flags))->AddComponent<SkillInfo>();
        SkillEvent e;
        e.eventTime = 0;
        e.skillEventType = SkillEventEnum::SUMMON_NPC;
        e.attackHitInfo = holder;
        e.paraPrefab = tmpl->transform();
        e.paraPos = {2, 0, 0};
        e.para1 = flags;
        e.para3 = 30;
        skill->events = {e};
        skill->levelInfoArray.resize(1);
        // New units join the end of the living list, so whatever stands at or after this index was
        // summoned. If nothing was, copy stays null and the check below stops the test.
        const size_t count = Unit::livingUnits->size();
        boss->executeSkillEvent(skill, 1, 0, 0);
        Frames(10);
        Unit* copy = nullptr;
        for (size_t i = count; i < Unit::livingUnits->size(); ++i) copy = (*Unit::livingUnits)[i];
        ASSERT_NE(copy, nullptr);
        BattleUnitBillboard* board = BoardOf(copy);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->gameObject()->activeSelf(), false) << "hidden either way until hit, or by the summon";
        // Both copies look the same until now, because a billboard that was never hit is hidden
        // anyway. Only a hit tells the two flags apart.
        Hit(copy, 5);
        Frames(1);
        EXPECT_EQ(Shown(board), flags == 0) << "a hit wakes only a billboard the summon did not hide";
    }
}

TEST_F(BillboardBattle, GuestTagsNameLadderRivalsInRedAndFriendsByTheirPlayerName) {
    BattleLogicController* d = Battle(StageType::Normal, "DriverBattle");
    ASSERT_NE(d, nullptr);
    Unit* guestTemplate = d->m_GuestUnitTemplate.Get();
    ASSERT_NE(guestTemplate, nullptr);
    // The guest below plays record, and other is a different character for friends who must not
    // match.
    auto record = CharAttrib::createCharAttrib(m_Striker);
    auto other = CharAttrib::createCharAttrib(m_Tinker);
    auto friendOf = [](std::string name, std::shared_ptr<CharAttrib> leader) {
        auto f = std::make_shared<FriendAttrib>();
        f->m_PlayerName = std::move(name);
        // The first member of a party is its leader, the one compared with the guest's character.
        f->m_PartyList = {std::move(leader)};
        return f;
    };
    struct Case {
        const char* name;
        StageType type;
        int side;
        std::vector<std::shared_ptr<FriendAttrib>> friends;
        bool shown;
        std::string text;  // "" for the character's name
        bool red;
    };
    // In the friend case Nell's leader is another character, while Orin and Pia both match. The
    // first match wins, so the tag reads Orin. A ladder ally, a friend without a match and a
    // normal stage all leave the tag hidden.
    const Case cases[] = {
        {"hostile ladder rival", StageType::LadderFight, 2, {}, true, "", true},
        {"ladder ally", StageType::LadderFight, 1, {}, false, "", false},
        {"friend leading the second party", StageType::FriendChallenge, 1,
         {friendOf("Nell", other), friendOf("Orin", record), friendOf("Pia", record)}, true, "Orin", false},
        {"no friend's leader matches", StageType::FriendChallenge, 1, {friendOf("Nell", other)}, false, "", false},
        {"normal stage", StageType::Normal, 1, {friendOf("Orin", record)}, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage(c.type);
        // The stage and the friends are set before the guest is made, because its tag takes its
        // text from them.
        m_Inv->battleFriendChallengeCharArray = c.friends;
        Unit* guest = engine::Instantiate(guestTemplate, engine::Vector3(3, 0, 3), engine::Quaternion::identity);
        guest->sideId = c.side;
        // Side and character are filled in right after the copy is made, before the frames in
        // which the tag is set up.
        guest->gameObject()->GetComponent<CharAttribCPN>()->charAttrib = record;
        auto* tag = guest->gameObject()->GetComponentInChildren<BattleGuestBillboard>(true);
        ASSERT_NE(tag, nullptr);
        Frames(10);
        ASSERT_TRUE(guest->PrepareModelDone());
        EXPECT_EQ(tag->gameObject()->activeSelf(), c.shown);
        engine::UIText* text = tag->m_UnitName.Get();
        if (c.shown) EXPECT_EQ(text->text(), c.text.empty() ? m_Striker->DisplayName() : c.text);
        // Checked for hidden tags as well: red belongs to the hostile ladder rival alone.
        EXPECT_EQ(text->color() == engine::Color(1, 0, 0, 1), c.red);
        // Each case uses a new guest, and the frame after this lets the old one go before the next
        // begins.
        engine::Object::Destroy(guest->gameObject());
        Frames(1);
    }
}

TEST_F(BillboardBattle, TheDriverShowsEachFriendGuestsPlayerName) {
    auto leader = CharAttrib::createCharAttrib(m_Tinker);
    auto f = std::make_shared<FriendAttrib>();
    f->m_PlayerName = "Orin";
    f->m_PartyList = {leader};
    // Must come before the battle starts, since the driver creates its friend guests from this
    // list. One friend gives one guest.
    m_Inv->battleFriendChallengeCharArray = {f};
    BattleLogicController* d = Battle(StageType::FriendChallenge, "DriverBattle");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_GuestUnits.size(), 1u);
    auto* tag = d->m_GuestUnits[0].Get()->gameObject()->GetComponentInChildren<BattleGuestBillboard>(true);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->gameObject()->activeSelf());
    EXPECT_EQ(tag->m_UnitName.Get()->text(), "Orin");
}

// The gauge fills at each use of the super-transform skill, waits full
// until the transformation runs, then empties over 5 s; a second use while
// the first runs starts a second countdown beside it, so the first one's end
// hides the gauge.
TEST_F(BillboardBattle, TheSuperTransformGaugeCountsDownOncePerUseSideBySide) {
    BattleLogicController* d = Battle(StageType::Normal, "DriverBattle");
    ASSERT_NE(d, nullptr);
    Unit* leader = d->m_ControlUnit.Get();
    ASSERT_NE(leader, nullptr);
    auto* gauge = leader->gameObject()->GetComponentInChildren<BattlePlayerBillboard>(true);
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->m_UnitSTBase.Get()->activeSelf());
    auto* stats = static_cast<CharAttribCPN*>(leader->stats());
    auto* transformSkill = engine::GameObject::Create("SuperTransform")->AddComponent<SkillInfo>();
    gauge->m_SuperTransformSkill = transformSkill;  // as for a character past its first super-transform step
    auto* other = engine::GameObject::Create("Other")->AddComponent<SkillInfo>();

    // A different skill goes first, while the gauge is still hidden, so a gauge that reacted to
    // just any skill would show up here.
    stats->skillUsedEvent.Invoke(other, 0);
    Frames(1);
    EXPECT_FALSE(gauge->m_UnitSTBase.Get()->activeSelf()) << "another skill starts nothing";
    stats->skillUsedEvent.Invoke(transformSkill, 0);
    // A whole second passes with the gauge still full, so the countdown does not begin with the
    // use of the skill.
    GameSeconds(1.0f);
    EXPECT_TRUE(gauge->m_UnitSTBase.Get()->activeSelf());
    EXPECT_FLOAT_EQ(gauge->m_UnitSTBar.Get()->fillAmount(), 1.0f) << "full until the transformation runs";

    // The transformation runs (a routine of the unit's standing in for it).
    auto* host = engine::GameObject::Create("TransformHost")->AddComponent<RoutineHost>();
    // The routine never ends, so the unit counts as transforming for the rest of the test, and
    // both countdowns can run their course.
    leader->transformBackgroundSkillCoroutine = host->StartRoutine([]() -> engine::Routine {
        for (;;) co_yield nullptr;
    }());
    ASSERT_TRUE(leader->IsSuperTransformProgress());
    // Half of the 5 s countdown, so the gauge should be half empty.
    GameSeconds(2.5f);
    const float half = gauge->m_UnitSTBar.Get()->fillAmount();
    EXPECT_NEAR(half, 0.5f, 0.02f);
    stats->skillUsedEvent.Invoke(transformSkill, 0);  // a second use, 2.5 s into the first countdown
    Frames(1);
    // The first countdown is now at about 4.8 s and the gauge still shows. Another 0.4 s takes it
    // past 5 s and hides the gauge, although the second countdown has run for only about 2.7 s.
    GameSeconds(2.3f);
    EXPECT_TRUE(gauge->m_UnitSTBase.Get()->activeSelf());
    GameSeconds(0.4f);
    EXPECT_FALSE(gauge->m_UnitSTBase.Get()->activeSelf()) << "the first countdown's end hides it";
}

}  // namespace
}  // namespace campaign_test
