// The formation battle: soldier counts by SP, placing, the damage formula,
// the order of formations, one exchange played through with the gaps
// closed afterwards, and the soldiers' pictures, models and references.
#include <cmath>
#include <memory>

#include "../unit/UnitFixture.h"
#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/soldiers/Soldier.h"
#include "combat/soldiers/SoldierFrameset.h"
#include "combat/soldiers/SoldierGroup.h"
#include "combat/soldiers/SoldierGroupTeam.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "profile/records/CharAttrib.h"

namespace unittest {
namespace {

// SetUp prepares the templates, picture sets and a bow carrier that MakeGroup combines into
// started formations. Tests then drive a formation through its own calls, or a pair of them
// through RunStep. The fixture owns the materials, and the frame sets just point at them.
class SoldierGroupTest : public UnitFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the critical rolls the same on each run.
        engine::Random::InitState(7);
        general = MakeSoldierTemplate("General", false);
        soldier = MakeSoldierTemplate("Soldier", true);
        for (int side = 0; side < 2; ++side) {
            SoldierFrameset* f = Template(side ? "RightFrames" : "LeftFrames")->AddComponent<SoldierFrameset>();
            // The idle animation gets four named pictures, idle0 to idle3, so a test can tell from
            // the material's name which frame is showing.
            for (int i = 0; i < 4; ++i) f->idleAnim.frameMaterials.emplace_back(MakeMaterial("idle" + std::to_string(i)));
            f->dieAnim.frameMaterials.emplace_back(MakeMaterial("die"));  // the walk has no pictures
            frames[side] = f;
        }
        bow = MakeCharWith(WeaponType::BOW);
    }

    // A soldier template; a rank-and-file one with a billboard quad per side.
    Soldier* MakeSoldierTemplate(const std::string& name, bool billboards) {
        engine::GameObject* go = Template(name);
        auto* s = go->AddComponent<Soldier>();
        // The general's template is made without billboards, and its soldier is expected to have
        // none later on.
        if (billboards) {
            s->leftBillboard = engine::GameObject::Create("Left", go->transform())->AddComponent<engine::Renderer>();
            s->rightBillboard = engine::GameObject::Create("Right", go->transform())->AddComponent<engine::Renderer>();
        }
        return s;
    }
    engine::Material* MakeMaterial(const std::string& name) {
        auto m = std::make_unique<engine::Material>();
        m->SetName(name);
        // The raw pointer is taken before ownership moves into the vector. It stays valid as the
        // vector grows, because the unique_ptr moves and the material does not.
        engine::Material* raw = m.get();
        materials.push_back(std::move(m));
        return raw;
    }
    // A character holding a default weapon of the kind, so its formation fights with it.
    std::shared_ptr<CharAttrib> MakeCharWith(WeaponType weapon) {
        CharInfo* info = MakeCharInfo("Archer");
        auto* w = Template("Bow")->AddComponent<AbstractWeaponOnHand>();
        w->weaponType = weapon;
        info->defaultWeaponPrefab = w;
        auto c = std::make_shared<CharAttrib>();
        c->charInfo = info;
        return c;
    }
    // A started formation with fixed attributes and full SP.
    SoldierGroup* MakeGroup(const std::string& name, float x, int spMax = 1000, int atk = 100, int def = 50,
                            int critical = 1, std::shared_ptr<CharAttrib> character = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({x, 0, 0});
        auto* g = go->AddComponent<SoldierGroup>();
        g->generalUnitPrefab = general;
        g->soldierUnitPrefab = soldier;
        g->soldierCharInfo = m_DefaultInfo;
        g->leftSoldierFrameSet = frames[0];
        g->rightSoldierFrameSet = frames[1];
        g->charAttrib = std::move(character);
        SoldierAttrib a;
        a.spMax = spMax;
        // Equal low and high attack remove the spread from the damage roll, so the tests can
        // expect exact amounts.
        a.phyAtkLow = a.phyAtkHigh = atk;
        a.phyDef = def;
        a.critical = critical;
        a.orderSpeed = 100;
        // The overrides go in before restart, so the formation starts from the fixed attributes
        // with its SP at spMax. A vector of zeros keeps modifiers out of the results.
        g->overrideModifierVector(std::vector<int32_t>(kModifierCount, 0));
        g->overrideCurAttrib(a);
        g->restart();
        return g;
    }
    static std::vector<int> Standing(SoldierGroup* g) {
        std::vector<int> out;
        // A soldier that is falling is still active, so the animation has to be checked as well as
        // the active flag.
        for (size_t i = 0; i < g->soldierArray.size(); ++i)
            if (g->soldierArray[i]->active() && g->soldierArray[i]->CurAnim() != Soldier::AnimEnum::DIE)
                out.push_back(static_cast<int>(i));
        return out;
    }
    // Runs one step on both formations to its end; the calls it took.
    static int RunStep(SoldierGroup* attacker, SoldierGroup* defender, int step) {
        // Both sides start the step before either is updated, so neither update meets an opponent
        // still in the previous step.
        attacker->playbackAttackStartStep(true, step);
        defender->playbackAttackStartStep(false, step);
        bool doneA = false, doneD = false;
        float t = 0;
        int calls = 0;
        // A side that has finished is not updated again while the other catches up. A step that
        // ends at once returns 1, and the cap of 1000 keeps a step that cannot end from hanging
        // the test.
        while (!(doneA && doneD) && calls < 1000) {
            if (!doneA) doneA = attacker->playbackAttackUpdate(true, step, t);
            if (!doneD) doneD = defender->playbackAttackUpdate(false, step, t);
            ++calls;
            engine::Application::StepFrame(0.02);
            t += 0.02f;
        }
        return calls;
    }

    Soldier* general = nullptr;
    Soldier* soldier = nullptr;
    SoldierFrameset* frames[2] = {};
    std::shared_ptr<CharAttrib> bow;
    std::vector<std::unique_ptr<engine::Material>> materials;
};

TEST_F(SoldierGroupTest, SoldiersStandingFollowTheShareOfSoldierPointsLeft) {
    SoldierGroup* g = MakeGroup("G", 0);
    // The pairs sit on both sides of each limit. With 1000 as the maximum the count changes at 80,
    // 50 and 25 percent, the limit itself belongs to the higher count, and a single point still
    // keeps four standing.
    const std::pair<int, int> cases[] = {{1000, 9}, {800, 9}, {799, 6}, {500, 6}, {499, 5},
                                         {250, 5}, {249, 4}, {100, 4}, {1, 4},   {0, 0}};
    for (const auto& [sp, count] : cases) {
        g->SetCurSp(sp);
        EXPECT_EQ(g->TargetSoldierCount(), count) << "SP " << sp;
    }
}

TEST_F(SoldierGroupTest, RestartPlacesTheGeneralInFrontAndNineSoldiersInRowsOfThree) {
    SoldierGroup* g = MakeGroup("G", 0);
    ASSERT_EQ(g->soldierArray.size(), 9u);
    // Index i stands in row i / 3 and column i % 3. The columns lie at x 0, -3.5 and 3.5, and each
    // row is 2 units behind the one before; index 5 is row 1, column 2, at (3.5, 0, -2).
    const engine::Vector3 expected[] = {{0, 0, 0},  {-3.5f, 0, 0},  {3.5f, 0, 0},  {0, 0, -2}, {-3.5f, 0, -2},
                                        {3.5f, 0, -2}, {0, 0, -4}, {-3.5f, 0, -4}, {3.5f, 0, -4}};
    for (size_t i = 0; i < 9; ++i) {
        Soldier* s = g->soldierArray[i].Get();
        EXPECT_NEAR((s->localPosition() - expected[i]).magnitude(), 0, 1e-5f) << i;
        EXPECT_EQ(s->Row(), static_cast<int>(i) / 3);
        EXPECT_EQ(s->SoldierInRow(), static_cast<int>(i) % 3);
        EXPECT_EQ(s->CurAnim(), Soldier::AnimEnum::IDLE);
        EXPECT_EQ(s->transform()->parent(), g->transform());
    }
    // The general has no pictures and shows the formation's character; the others the soldier character.
    EXPECT_FALSE(g->soldierArray[0]->leftSoldierFrameSet);
    EXPECT_EQ(g->soldierArray[0]->charAttrib, g->charAttrib);
    EXPECT_EQ(g->soldierArray[1]->leftSoldierFrameSet.Get(), frames[0]);
    EXPECT_EQ(g->soldierArray[1]->getCharInfo(), m_DefaultInfo);
    // A later restart at lower SP only switches soldiers off; none is made anew.
    Soldier* first = g->soldierArray[0].Get();
    g->SetCurSp(100);
    // With SP at 100 the target count is 4, and initSoldiers keeps the lowest indexes. Losses in
    // battle leave a different set standing, as the exchange test shows.
    g->initSoldiers();
    EXPECT_EQ(g->soldierArray.size(), 9u);
    EXPECT_EQ(g->soldierArray[0].Get(), first);
    EXPECT_EQ(Standing(g), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SoldierGroupTest, TheDamageFormulaScalesBySoldierPointsResistAndCriticals) {
    SoldierGroup* a = MakeGroup("A", -10);
    // A million SP lets the target take all the hits here without dying, so the amount can be read
    // off its remaining SP.
    SoldierGroup* d = MakeGroup("D", 10, 1'000'000, 0, 50);
    // Starts at 123 so that the reset to NOEFFECT is visible: damageTarget overwrites the result
    // passed in and returns the real one.
    DamageResult source(123);
    // (2 x 100 - 50) x (1000 x 0.6 / 1000 + 0.7) = 195, doubled on a critical.
    DamageResult r = a->damageTarget(d, source);
    EXPECT_EQ(source, DamageResult(DamageResult::NOEFFECT));
    EXPECT_EQ(r.amount(), r.has(DamageResult::CRITICAL) ? 390 : 195);
    EXPECT_EQ(d->CurSp(), 1'000'000 - r.amount());
    // Half the attacker's SP: x 1.0 instead of x 1.3.
    a->SetCurSp(500);
    // At 500 SP the factor is 0.3 + 0.7 = 1.0, so the base of 150 comes through unchanged and a
    // critical makes it 300.
    r = a->damageTarget(d, source);
    EXPECT_EQ(r.amount(), r.has(DamageResult::CRITICAL) ? 300 : 150);
    // Full resist: every hit does exactly 1.
    std::vector<int32_t> resist(kModifierCount, 0);
    resist[static_cast<size_t>(UnitAttribModifierEnum::PHY_DAMAGE_RESIST)] = 100;
    d->overrideModifierVector(resist);
    EXPECT_EQ(a->damageTarget(d, source).amount(), 1);
    // A dead target takes nothing.
    d->setDead(a);
    // The SP is stored after setDead, so the comparison covers the refused hit alone.
    const int spBefore = d->CurSp();
    EXPECT_TRUE(a->damageTarget(d, source).isNoEffect());
    EXPECT_EQ(d->CurSp(), spBefore);
}

TEST_F(SoldierGroupTest, AKillingHitEmptiesTheTargetAndCriticalChanceIsClampedToOneToEighty) {
    SoldierGroup* a = MakeGroup("A", -10);
    SoldierGroup* d = MakeGroup("D", 10, 1000, 0, 0);
    d->SetCurSp(50);
    DamageResult source;
    const DamageResult kill = a->damageTarget(d, source);
    EXPECT_TRUE(kill.has(DamageResult::KILL));
    // SP stops at 0 and does not go negative.
    EXPECT_EQ(d->CurSp(), 0);
    EXPECT_TRUE(d->IsDead());
    // The result reports the whole hit, not the 50 points that were left to lose. Without defence
    // it is 200 x 1.3 = 260, or 520 on a critical.
    EXPECT_GT(kill.amount(), 50);

    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {40, 40}, {95, 80}};  // authored, in force (percent)
    for (const auto& [authored, percent] : cases) {
        SoldierGroup* hitter = MakeGroup("Hitter", -10, 1000, 100, 0, authored);
        // The largest hit here is 520, so 20000 of them take about 10 million of the wall's
        // billion SP. It cannot die halfway, which would end the criticals and spoil the count.
        SoldierGroup* wall = MakeGroup("Wall", 10, 1'000'000'000, 0, 0);
        int criticals = 0;
        const int tries = 20000;
        for (int i = 0; i < tries; ++i) criticals += hitter->damageTarget(wall, source).has(DamageResult::CRITICAL);
        const double expected = tries * percent / 100.0;
        // The square root of the expected count is an upper bound for the spread of such a count,
        // so the margin is over five deviations. For 1 percent that is 200 give or take 76, which
        // rules out 0; for 80 percent it is 16000 give or take 637, which rules out the 19000 of
        // an unclamped 95.
        EXPECT_NEAR(criticals, expected, 5 * std::sqrt(expected) + 5) << "critical " << authored;
    }
}

TEST_F(SoldierGroupTest, KingModifiersAdjustTheSafeSetAndAnOutOfRangeSlotIsSkippedWithAnError) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* g = go->AddComponent<SoldierGroup>();  // no character: the safe set
    UnitAttribModifierInfo sp, def, bad;
    sp.modifierType = UnitAttribModifierEnum::SP_MAX_ADD;
    sp.modifierValue = 499;
    def.modifierType = UnitAttribModifierEnum::PHY_DEF_ADD;
    def.modifierValue = -5;
    // An index 3 past the end of the modifier vector. It stands between two good entries, so the
    // check on the defence also shows that the loop goes on after skipping it.
    bad.modifierType = static_cast<UnitAttribModifierEnum>(kModifierCount + 3);
    bad.modifierValue = 1000;
    g->kingAttribModifiers = {sp, bad, def};
    // The capture has to exist before the first read of CurAttrib, because that read builds the
    // modifiers and logs the error.
    engine::LogCapture log;
    // The safe set holds 1 SP, so adding 499 gives 500.
    EXPECT_EQ(g->CurAttrib().spMax, 500);
    EXPECT_EQ(g->CurAttrib().phyDef, 0);  // below 1 becomes 0
    EXPECT_EQ(g->CurAttrib().orderSpeed, 0);
    EXPECT_EQ(g->getModifier(UnitAttribModifierEnum::SP_MAX_ADD), 499);
    // One error after several reads shows that the built modifiers are kept and not worked out
    // again each time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "out of range"), 1);
    // Outdated modifiers are rebuilt on the next read.
    g->kingAttribModifiers[0].modifierValue = 999;
    // Changing an entry in place is not noticed, and the old 500 is still returned. Code that
    // edits the list has to call setModifierVectorOutdate, after which the next read gives 1 + 999
    // = 1000.
    EXPECT_EQ(g->CurAttrib().spMax, 500);
    g->setModifierVectorOutdate();
    EXPECT_EQ(g->CurAttrib().spMax, 1000);
}

TEST_F(SoldierGroupTest, FasterFormationsActFirstThenTheLeftSideThenTheLowerIndex) {
    SoldierGroup* left = MakeGroup("L", 0);
    SoldierGroup* right = MakeGroup("R", 0);
    right->soldierOnRight = true;
    // Both have speed 100 and index 0 here, so the side alone decides.
    EXPECT_TRUE(SoldierGroup::compareOrderSpeed(left, right));
    EXPECT_FALSE(SoldierGroup::compareOrderSpeed(right, left));
    SoldierAttrib fast = right->CurAttrib();
    fast.orderSpeed = 101;
    // One point more speed outweighs the side, and the right formation now goes first.
    right->overrideCurAttrib(fast);
    EXPECT_TRUE(SoldierGroup::compareOrderSpeed(right, left));
    SoldierGroup* second = MakeGroup("L2", 0);
    second->teammateIndex = 1;
    EXPECT_TRUE(SoldierGroup::compareOrderSpeed(left, second));
    // Targets: the nearer index, then the weaker one.
    SoldierGroup* me = MakeGroup("Me", 0);
    me->teammateIndex = 1;
    SoldierGroup* near = MakeGroup("Near", 0);
    near->teammateIndex = 2;
    SoldierGroup* far = MakeGroup("Far", 0);
    far->teammateIndex = 4;
    // A positive result means the first argument is the better target. From index 1, index 2 is
    // one place away and index 4 is three.
    EXPECT_GT(me->CompareTarget(near, far), 0);
    EXPECT_LT(me->CompareTarget(far, near), 0);
    SoldierGroup* weak = MakeGroup("Weak", 0);
    // Index 0 is also one place from index 1, so the distance ties with the near formation and the
    // lower SP, 10 against 1000, decides.
    weak->teammateIndex = 0;
    weak->SetCurSp(10);
    EXPECT_GT(me->CompareTarget(weak, near), 0);
    EXPECT_EQ(me->CompareTarget(near, near), 0);
}

TEST_F(SoldierGroupTest, OneExchangeIsPlayedThroughAndTheColumnsCloseUp) {
    // fightBack is static and outlives a test, so it is set here instead of being taken as found.
    SoldierGroup::fightBack = false;
    SoldierGroup* attacker = MakeGroup("Attacker", -40);  // no weapon: melee
    SoldierGroup* defender = MakeGroup("Defender", 40);
    attacker->opponentGroup = defender;
    defender->opponentGroup = attacker;

    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::MOVE_STEP), 1);
    // The attacker covers the whole approach within the single call, moving EMPTY_SPACE_DIST along
    // +x toward the defender.
    EXPECT_NEAR(attacker->position().x, -40 + SoldierGroup::EMPTY_SPACE_DIST, 1e-4f);
    // Only the attacker swings, facing the defender; the defender is done at once.
    attacker->playbackAttackStartStep(true, SoldierGroup::ATTACK_STEP);
    // The attack step is driven by hand instead of through RunStep, so that each side can be asked
    // at chosen times.
    defender->playbackAttackStartStep(false, SoldierGroup::ATTACK_STEP);
    EXPECT_EQ(attacker->groupAction, Soldier::AnimEnum::ATTACK);
    EXPECT_EQ(defender->groupAction, Soldier::AnimEnum::IDLE);
    EXPECT_NEAR(attacker->soldierArray[4]->transform()->eulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(defender->playbackAttackUpdate(false, SoldierGroup::ATTACK_STEP, 0));
    // The swing is unfinished at exactly 0.5 s and done at 0.52 s: the time has to be passed, not
    // just reached.
    EXPECT_FALSE(attacker->playbackAttackUpdate(true, SoldierGroup::ATTACK_STEP, 0.5f));
    EXPECT_TRUE(attacker->playbackAttackUpdate(true, SoldierGroup::ATTACK_STEP, 0.52f));
    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::EFFECT_STEP), 1);  // nothing turns the effect on
    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::HITTED_STEP), 1);
    // The defender loses nine tenths of its SP: the general and positions 6, 4, 2 stay.
    defender->sufferDamagePlayback(attacker, DamageResult(900), 900);
    // 1000 - 900 leaves 100 points, a tenth of the maximum, which is enough for four soldiers.
    EXPECT_EQ(defender->CurSp(), 100);
    EXPECT_EQ(Standing(defender), (std::vector<int>{0, 2, 4, 6}));
    // Call n sees a time of (n - 1) x 0.02, so the 26th is the first to get to about 0.5 s.
    const int dying = RunStep(attacker, defender, SoldierGroup::DYING_STEP);
    EXPECT_GE(dying, 26);  // more than 0.5 s
    EXPECT_EQ(defender->groupAction, Soldier::AnimEnum::HITTED);
    EXPECT_EQ(defender->soldierArray[1]->CurAnim(), Soldier::AnimEnum::DIE);  // fallen stay fallen
    // With fightBack off nobody struck the attacker, so it plays no hit reaction.
    EXPECT_NE(attacker->groupAction, Soldier::AnimEnum::HITTED);
    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::HOME_STEP), 1);
    EXPECT_NEAR(attacker->position().x, -40, 1e-4f);
    EXPECT_EQ(attacker->groupAction, Soldier::AnimEnum::IDLE);
    EXPECT_NEAR(attacker->soldierArray[4]->transform()->eulerAngles().y, 0, 1e-3f);

    RunStep(attacker, defender, SoldierGroup::REFILL_VACANCY_STEP);
    // The fallen are switched off in this step, while the survivors stay active in their old
    // places until startRefillVacancy sets them walking.
    EXPECT_FALSE(defender->soldierArray[1]->active());
    EXPECT_TRUE(defender->soldierArray[6]->active());
    defender->startRefillVacancy();
    EXPECT_EQ(defender->groupAction, Soldier::AnimEnum::GROUP_REFILL);
    EXPECT_FALSE(defender->isRefillVacancyFinish());
    // Columns are indexes 0, 3, 6 then 1, 4, 7 then 2, 5, 8. With 3 gone, 6 moves up from row 2 to
    // row 1; with 1 gone, 4 moves up from row 1 to row 0. Number 2 already stands in front.
    EXPECT_EQ(defender->soldierArray[6]->CurAnim(), Soldier::AnimEnum::WALK);
    EXPECT_EQ(defender->soldierArray[2]->CurAnim(), Soldier::AnimEnum::IDLE);  // its column is whole
    int calls = 0;
    while (!defender->isRefillVacancyFinish() && calls < 100) {
        engine::Application::StepFrame(0.02);
        // The walk advances through this call, so the test makes it once per frame along with the
        // engine step.
        defender->fixedUpdate();
        ++calls;
    }
    EXPECT_GE(calls, 10);  // 2 units at 10 per second, 0.2 units a call
    EXPECT_LE(calls, 12);
    EXPECT_NEAR((defender->soldierArray[6]->localPosition() - engine::Vector3(0, 0, -2)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR((defender->soldierArray[4]->localPosition() - engine::Vector3(-3.5f, 0, 0)).magnitude(), 0, 1e-5f);
    // The row number is updated along with the position, so the soldier now counts as part of the
    // front row.
    EXPECT_EQ(defender->soldierArray[4]->Row(), 0);
    EXPECT_EQ(defender->soldierArray[6]->CurAnim(), Soldier::AnimEnum::IDLE);
    EXPECT_FALSE(defender->IsDead());
}

TEST_F(SoldierGroupTest, ARangedAttackerNeverMovesAndALossToZeroLeavesTheDeadFlagAlone) {
    // The bow in the character's default weapon makes this formation ranged. The others are built
    // without a character and fight as melee.
    SoldierGroup* attacker = MakeGroup("Archers", -40, 1000, 100, 50, 1, bow);
    SoldierGroup* defender = MakeGroup("Defender", 40);
    attacker->opponentGroup = defender;
    defender->opponentGroup = attacker;
    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::MOVE_STEP), 1);
    EXPECT_EQ(RunStep(attacker, defender, SoldierGroup::HOME_STEP), 1);
    // Both the approach and the way home finish in one call with the position unchanged, hence the
    // tighter tolerance than in the melee exchange.
    EXPECT_NEAR(attacker->position().x, -40, 1e-6f);
    defender->sufferDamagePlayback(attacker, DamageResult(5000), 5000);
    EXPECT_EQ(defender->CurSp(), 0);
    // sufferDamagePlayback takes the SP down to 0 and lets all the soldiers fall, but it does not
    // mark the formation dead. damageTarget does so on a kill, so code that plays back a loss
    // cannot read the outcome from IsDead.
    EXPECT_FALSE(defender->IsDead());
    EXPECT_TRUE(Standing(defender).empty());
}

TEST_F(SoldierGroupTest, TheSameTypeStrikesBackOnlyWhenFightBackIsOn) {
    SoldierGroup* attacker = MakeGroup("A", -40);
    SoldierGroup* defender = MakeGroup("D", 40);
    attacker->opponentGroup = defender;
    defender->opponentGroup = attacker;
    for (bool back : {false, true}) {
        SCOPED_TRACE(back);
        SoldierGroup::fightBack = back;
        // Puts the group back to idle, so an action left from an earlier pass cannot pass for the
        // result of this one.
        defender->groupStartAnim(Soldier::AnimEnum::IDLE);
        defender->playbackAttackStartStep(false, SoldierGroup::ATTACK_STEP);
        EXPECT_EQ(defender->groupAction, back ? Soldier::AnimEnum::ATTACK : Soldier::AnimEnum::IDLE);
        // A defender that strikes back is still swinging at 0.1 s and reports unfinished; one that
        // does not is done at once.
        EXPECT_EQ(defender->playbackAttackUpdate(false, SoldierGroup::ATTACK_STEP, 0.1f), !back);
        attacker->groupStartAnim(Soldier::AnimEnum::IDLE);
        attacker->playbackAttackStartStep(true, SoldierGroup::DYING_STEP);
        // The attacker reacts to a hit in the dying step just when the defender was allowed to
        // strike back.
        EXPECT_EQ(attacker->groupAction, back ? Soldier::AnimEnum::HITTED : Soldier::AnimEnum::IDLE);
    }
    // Restores the shared static for whatever test runs next.
    SoldierGroup::fightBack = false;
}

TEST_F(SoldierGroupTest, ABillboardShowsItsFramesInTurnAndAnimationsWithoutPicturesUseTheModel) {
    SoldierGroup* g = MakeGroup("G", 0);
    Soldier* s = g->soldierArray[1].Get();
    // The model has a clip for each animation used here, and the walk plays the one named run.
    engine::Animation* model = MakeModel("SoldierModel", {{"Idle", 1}, {"run", 1}, {"die", 1}});
    s->targetAnimationComponent = engine::Instantiate(model);
    s->targetAnimationComponent->transform()->SetParent(s->transform(), false);
    s->startAnim(Soldier::AnimEnum::IDLE);
    EXPECT_TRUE(s->leftBillboard->enabled());
    EXPECT_TRUE(s->rightBillboard->enabled());
    EXPECT_EQ(s->leftBillboard->sharedMaterial()->GetName(), "idle0");
    EXPECT_FALSE(s->targetAnimationComponent->enabled());
    // The frame clock runs: a looped second of four pictures shows the third at 0.5 s.
    for (int i = 0; i < 25; ++i) {
        engine::Application::StepFrame(0.02);
        // The group's update moves the billboard pictures on, so it is called after each frame.
        // Four pictures in one second last 0.25 s each, and the third, idle2, begins at 0.5 s.
        g->update();
    }
    EXPECT_EQ(s->leftBillboard->sharedMaterial()->GetName(), "idle2");
    EXPECT_EQ(s->rightBillboard->sharedMaterial()->GetName(), "idle2");
    // The walk has no pictures: the model runs, hard after the billboard.
    s->startAnim(Soldier::AnimEnum::WALK);
    EXPECT_FALSE(s->leftBillboard->enabled());
    EXPECT_TRUE(s->targetAnimationComponent->enabled());
    EXPECT_EQ(s->curActionAnimationName, "run");
    EXPECT_TRUE(s->targetAnimationComponent->IsPlaying("run"));
    EXPECT_FALSE(s->forceAcceptActionAfterDisable);
    // The same clip again restarts from its beginning.
    engine::Application::StepFrame(0.3);
    // Makes sure the clip has really advanced before it is started again; otherwise the zero below
    // would also hold if startAnim did nothing.
    ASSERT_GT(s->targetAnimationComponent->GetState("run")->time(), 0.1f);
    s->startAnim(Soldier::AnimEnum::WALK);
    EXPECT_NEAR(s->targetAnimationComponent->GetState("run")->time(), 0, 1e-6f);
    // The general has no pictures and keeps no billboard.
    EXPECT_FALSE(g->soldierArray[0]->leftBillboard);
}

TEST_F(SoldierGroupTest, ALoadedSoldierHandsItsReferenceBackOnceAndADestroyedOneFreesItsOwn) {
    SoldierGroup* g = MakeGroup("G", 0);
    // Both soldiers taken below are from the ranks and share m_DefaultInfo, so their loads count
    // on this one reference.
    auto* modelRef = static_cast<DynLoadedRes*>(m_DefaultInfo->modelPrefabRef.Get());
    Soldier* a = g->soldierArray[1].Get();
    Soldier* b = g->soldierArray[2].Get();
    for (Soldier* s : {a, b}) {
        engine::Routine load = s->loadRes();
        // loadRes is a routine that needs frames to pass, so each MoveNext is followed by one. The
        // limit of 20 keeps a load that does not finish from blocking the test.
        for (int i = 0; i < 20 && load.MoveNext(); ++i) engine::Application::StepFrame(0.02);
        EXPECT_TRUE(s->loadResFlag);
    }
    // One count for each soldier: the holders share the resource but take their references
    // separately.
    EXPECT_EQ(modelRef->getLoadVars()->loadRefCount, 2);
    engine::Routine again = a->loadRes();  // loaded once only
    // Runs the routine out without stepping any frames, since a soldier that is already loaded has
    // nothing to wait for.
    while (again.MoveNext()) {}
    EXPECT_EQ(modelRef->getLoadVars()->loadRefCount, 2);
    // Loading and building are separate steps: the animation component is checked after this call,
    // not after loadRes.
    a->onLoadResStateFinish();
    ASSERT_TRUE(a->targetAnimationComponent);
    EXPECT_TRUE(a->forceAcceptActionAfterDisable);

    // Hands the soldier's holding over to the caller, who now has to call freeRes on it. The
    // soldier forgets it at the same time, so a second call returns nothing.
    std::vector<IStoreAssetPath*> handed = a->gatherFreeRes();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], static_cast<IStoreAssetPath*>(m_DefaultInfo));
    EXPECT_TRUE(a->gatherFreeRes().empty());
    // Releasing the handed entry drops the count from 2 to 1, which leaves the reference held by
    // the second soldier.
    handed[0]->freeRes();
    EXPECT_EQ(modelRef->getLoadVars()->loadRefCount, 1);
    engine::Object::Destroy(a->gameObject());  // gathered already: frees nothing
    engine::Object::Destroy(b->gameObject());  // still holding: frees its own
    // The count is read after a frame, once both destructions have been carried out. It goes from
    // 1 to 0; a second release by the first soldier would have taken it below zero.
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(modelRef->getLoadVars()->loadRefCount, 0);
}

}  // namespace
}  // namespace unittest
