// The action state machine: requests, merging, retriggering, finishing,
// the buffer window and the pool.
#include "UnitFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"

namespace unittest {
namespace {

class ActionMachineTest : public UnitFixture {
protected:
    void SetUp() override {
        unit = MakeUnit({});
        Steps(2);  // started, IDLE current
    }
    Unit* unit = nullptr;
};

// Merging is recognised by pointer identity: curAction must stay the same object while its
// velocity takes the value of the latest request.
TEST_F(ActionMachineTest, WalkingEveryStepMergesIntoTheRunningMove) {
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 2));
    Steps(1);
    Unit::Action* move = unit->curAction;
    ASSERT_EQ(move->actionEnum, ActionEnum::WALK);
    // The first merged request makes the pool's second move object; later
    // ones reuse it.
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(1, 0, 0));
    Steps(1);
    // The count is taken after the first merge, so the second move object is already included and
    // the five requests below must add nothing.
    const int made = unit->actionObjectsCreated();
    for (int i = 0; i < 5; ++i) {
        unit->setPendingAction(ActionEnum::WALK, engine::Vector3(1, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(unit->curAction, move);
    EXPECT_EQ(static_cast<Unit::ActionMove*>(move)->velocity, engine::Vector3(1, 0, 0));
    // Six merged steps of 0.02 s follow the step that started the walk, which gives about 0.12 s.
    // A restart on any of the last few requests would leave the time below 0.09.
    EXPECT_GT(unit->curActionPlayedTime, 0.09f);  // never restarted
    EXPECT_EQ(unit->actionObjectsCreated(), made);
    // At 1 unit per second along x the merged steps cover about 0.12, so the bound of 0.05 proves
    // movement without demanding an exact path.
    EXPECT_GT(unit->transform()->position().x, 0.05f);
}

// The second request repeats the first one's skill and arguments exactly, so nothing in the data
// can cause the restart; it follows from the kind being a retriggering one.
TEST_F(ActionMachineTest, RetriggeringKindsRestartEvenWithTheSameStep) {
    SkillInfo* slash = MakeSkill("Slash", {Event(0.5f, SkillEventEnum::NONE)});
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, slash, 0, 0, 1);
    // Several steps pass first so that the played time is clearly above zero. Otherwise the final
    // check for zero could not tell a restart from an attack that simply went on.
    Steps(5);
    Unit::Action* first = unit->curAction;
    ASSERT_EQ(first->actionEnum, ActionEnum::MELEE_ATTACK);
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, slash, 0, 0, 1);
    Steps(1);
    EXPECT_EQ(unit->curAction->actionEnum, ActionEnum::MELEE_ATTACK);
    EXPECT_NEAR(unit->curActionPlayedTime, 0.0f, 1e-6f);  // a fresh start in this update
}

TEST_F(ActionMachineTest, AFinishedActionWithNothingPendingIsFollowedByIdleInTheSameUpdate) {
    SkillInfo* slash = MakeSkill("Slash", {Event(0.1f, SkillEventEnum::NONE)});
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, slash, 0, 0, 1);
    Steps(1);
    const float length = unit->curActionAnimationLength;
    EXPECT_NEAR(length, 0.6f, 1e-5f);  // the model's "Attack" clip
    int steps = 1;
    // The cap of 200 steps, or 4 s, keeps an attack that never finishes from hanging the run; the
    // IDLE check below then fails instead.
    while (unit->curAction->actionEnum == ActionEnum::MELEE_ATTACK && steps < 200) {
        Steps(1);
        ++steps;
    }
    EXPECT_EQ(unit->curAction->actionEnum, ActionEnum::IDLE);
    EXPECT_EQ(unit->pendingAction, nullptr);
    // The main animation plays through, the next update switches to the
    // (missing) end animation, the one after finishes.
    EXPECT_GT(steps * 0.02f, length);
    EXPECT_LT(steps * 0.02f, length + 0.1f);
}

// Walking is requested again with the same velocity, which would normally merge. Turning the
// object off and on must make the machine take the request as a new start instead.
TEST_F(ActionMachineTest, AfterReEnablingTheNextActionSwapsInHard) {
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
    Steps(1);
    Unit::Action* move = unit->curAction;
    unit->gameObject()->SetActive(false);
    unit->gameObject()->SetActive(true);
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
    Steps(1);
    EXPECT_NE(unit->curAction, nullptr);
    EXPECT_NEAR(unit->curActionPlayedTime, 0.0f, 1e-6f);  // swapped, not merged
    // The flag is spent by the first swap after re-enabling, so later requests follow the normal
    // merge rules again.
    EXPECT_FALSE(unit->forceAcceptActionAfterDisable);
    (void)move;
    // Played at once, not cross-faded in: its weight is full.
    engine::AnimationState* walk = unit->targetAnimationComponent->GetState("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->weight(), 1.0f);
}

// This overload carries no velocity, so it cannot build a new move object. It can succeed only
// when the pool already holds one, which is not yet so for WALK at the first call.
TEST_F(ActionMachineTest, RequestsAKindTheOverloadCannotMakeAreDroppedWithAnError) {
    engine::LogCapture log;
    unit->setPendingAction(ActionEnum::WALK);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unknown action class / missing parameter WALK"), 1);
    EXPECT_EQ(unit->pendingAction, nullptr);
    // A pooled object of the kind is accepted, keeping its own data.
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 3));
    Steps(1);
    // Switching to IDLE is what frees the move: an action goes back to the pool when another one
    // takes its place.
    unit->setPendingAction(ActionEnum::IDLE);
    Steps(1);  // the move returns to the pool
    unit->setPendingAction(ActionEnum::WALK);
    ASSERT_NE(unit->pendingAction, nullptr);
    // The velocity is left over from the earlier walk, because pooling does not clear it. Callers
    // of the short overload therefore get whatever the last user of the object stored.
    EXPECT_EQ(static_cast<Unit::ActionMove*>(unit->pendingAction)->velocity, engine::Vector3(0, 0, 3));
}

// The actions are made with plain new and handed to the unit through releaseAction. From then on
// the pool owns them, until allocAction gives ownership back to the caller.
TEST_F(ActionMachineTest, ThePoolKeepsTwoObjectsPerKindAndDropsAThird) {
    Unit::Action* a = new Unit::ActionIdle(unit);
    Unit::Action* b = new Unit::ActionIdle(unit);
    Unit::Action* c = new Unit::ActionIdle(unit);
    // Empty the IDLE slots first (the running idle may hold none).
    while (Unit::Action* pooled = unit->allocAction(ActionEnum::IDLE)) delete pooled;
    unit->releaseAction(a);
    unit->releaseAction(b);
    // Since c is freed by this call, the pointer must not be used afterwards, not even for a
    // comparison with later results.
    unit->releaseAction(c);  // dropped (freed)
    EXPECT_EQ(unit->allocAction(ActionEnum::IDLE), a);
    EXPECT_EQ(unit->allocAction(ActionEnum::IDLE), b);
    EXPECT_EQ(unit->allocAction(ActionEnum::IDLE), nullptr);
    // Both objects came back out through allocAction, so the pool no longer holds them and the
    // test has to free them.
    delete a;
    delete b;
    // Releasing null is allowed and does nothing, so callers need not check for an empty action
    // slot.
    unit->releaseAction(nullptr);
}

// The window flag is set by hand, so each part tests one route: under PEND an offer goes to
// pendingAction after its cost check, under BUFFER it goes to bufferedAction and leaves
// pendingAction alone.
TEST_F(ActionMachineTest, TheBufferWindowDecidesWhereOfferedInputGoes) {
    SkillInfo* skill = MakeSkill("Blast", {Event(0.1f, SkillEventEnum::NONE)});
    skill->levelInfoArray[0].reqLifePerMax = -50;  // usable only at or below half HP: not now
    SkillInfo* slash = MakeSkill("Slash", {Event(0.1f, SkillEventEnum::NONE)});
    // PEND: an unaffordable skill attack changes nothing.
    unit->acceptingBufferedActionFlag = BufferedActionWindow::PEND;
    unit->setBufferedAction(ActionEnum::SKILL_ATTACK, skill, 0, -1, 1);
    EXPECT_EQ(unit->pendingAction, nullptr);
    EXPECT_EQ(unit->bufferedAction, nullptr);
    // An affordable one becomes pending and is paid at once (its cool-down starts).
    SkillInfo* cheap = MakeSkill("Cheap", {Event(0.1f, SkillEventEnum::NONE)});
    cheap->levelInfoArray[0].skillCoolDown = 5;
    unit->setBufferedAction(ActionEnum::SKILL_ATTACK, cheap, 0, 0, 1);
    ASSERT_NE(unit->pendingAction, nullptr);
    EXPECT_EQ(unit->pendingAction->actionEnum, ActionEnum::SKILL_ATTACK);
    // The cool-down is 5 s, so more than 4 s remaining shows that it began with the offer and not
    // when the action would start to play.
    EXPECT_GT(StatsOf(unit)->getRemainUseSkillTime(0, cheap), 4.0f);
    // An IDLE request replaces the pending skill attack. It also serves as a marker for the end of
    // the test, where it must still be pending.
    unit->setPendingAction(ActionEnum::IDLE);
    // BUFFER: a later offer of another kind replaces the stored one, which goes to the pool.
    unit->acceptingBufferedActionFlag = BufferedActionWindow::BUFFER;
    unit->setBufferedAction(ActionEnum::MELEE_ATTACK, slash, 0, 0, 1);
    Unit::Action* melee = unit->bufferedAction;
    ASSERT_NE(melee, nullptr);
    unit->setBufferedAction(ActionEnum::DASH_STEP, slash, 0, 0, 1);
    EXPECT_EQ(unit->BufferedActionEnum(), ActionEnum::DASH_STEP);
    // Getting the very same pointer back proves that the replaced attack was pooled and not
    // deleted.
    EXPECT_EQ(unit->allocAction(ActionEnum::MELEE_ATTACK), melee);
    // allocAction took the attack out of the pool, so it is handed back here to avoid a leak.
    unit->releaseAction(melee);
    EXPECT_EQ(unit->pendingAction->actionEnum, ActionEnum::IDLE);
}

// Guards against allocation in steady play: once the pool is filled, repeating the same requests
// must find every object they need there.
TEST_F(ActionMachineTest, AWarmUnitCreatesNoActionObjectsForRepeatedRequests) {
    SkillInfo* slash = MakeSkill("Slash", {Event(0.05f, SkillEventEnum::NONE)});
    SkillInfo* dash = MakeSkill("Dash", {Event(0.05f, SkillEventEnum::NONE)});
    AttackHitData hit;
    hit.beingHitAnimName = "Hitted";
    // One cycle makes six requests over five kinds, including melee twice in a row, so a new
    // attack is needed while the old one is still current. The two steps after each request let
    // the swap and the release happen.
    auto cycle = [&]() {
        unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
        Steps(2);
        unit->setPendingAction(ActionEnum::MELEE_ATTACK, slash, 0, 0, 1);
        Steps(2);
        unit->setPendingAction(ActionEnum::MELEE_ATTACK, slash, 0, 1, 1);
        Steps(2);
        unit->setPendingAction(ActionEnum::DASH_STEP, dash, 0, 0, 1);
        Steps(2);
        unit->setPendingAction(ActionEnum::BEING_HIT, nullptr, hit);
        Steps(2);
        unit->setPendingAction(ActionEnum::IDLE);
        Steps(2);
    };
    cycle();
    cycle();
    // Two warm-up cycles come first because the second one starts from the state the first one
    // leaves. After that, 20 cycles make 120 requests and the count must not move.
    const int warm = unit->actionObjectsCreated();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(unit->actionObjectsCreated(), warm);
}

TEST_F(ActionMachineTest, ALoopedActionSoundAlreadyLoopingKeepsPlayingAcrossTheSwap) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName("Hum");
    engine::AudioClip* hum = clip.get();
    // The store takes over the clip here, which leaves the unique_ptr empty. That is why the raw
    // pointer was taken beforehand.
    engine::AssetStore::Adopt(std::move(clip));
    CharInfo* info = StatsOf(unit)->getCharInfo();
    // The sound arrays are indexed by action kind. WALK uses index 4, so five entries are the
    // least that can hold it.
    info->soundEffects.resize(5);
    info->soundEffectsLooped.resize(5);
    info->soundEffects[1] = hum;  // IDLE
    info->soundEffectsLooped[1] = 1;
    info->soundEffects[4] = hum;  // WALK
    info->soundEffectsLooped[4] = 1;
    unit->setPendingAction(ActionEnum::WALK, engine::Vector3(0, 0, 1));
    Steps(1);
    engine::AudioSource* src = unit->audioSource();
    EXPECT_TRUE(src->isPlaying());
    // The position is read after the walk's first step. Had the swap to IDLE restarted the clip,
    // it would have played for at most one step by the later check and could not be past this
    // value.
    const float into = src->time();
    Steps(5);
    unit->setPendingAction(ActionEnum::IDLE);
    Steps(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(src->time(), into);  // not restarted
    EXPECT_EQ(unit->audioPlaying, Unit::SoundSource::ACTION);
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

// Melee attacks retrigger, so each of the three requests starts afresh and looks the clip up
// again. One warning for three lookups shows that repeats are suppressed.
TEST_F(ActionMachineTest, AClipTheModelLacksLastsOneSecondWarnedOncePerModelAndName) {
    engine::LogCapture log;
    SkillInfo* odd = MakeSkill("Odd", {Event(0.1f, SkillEventEnum::NONE)}, 1, "Cartwheel");
    for (int i = 0; i < 3; ++i) {
        unit->setPendingAction(ActionEnum::MELEE_ATTACK, odd, 0, 0, 1);
        Steps(1);
        EXPECT_FLOAT_EQ(unit->curActionAnimationLength, Unit::UNKNOWN_ANIM_DURATION);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no animation 'Cartwheel'"), 1);
}

}  // namespace
}  // namespace unittest
