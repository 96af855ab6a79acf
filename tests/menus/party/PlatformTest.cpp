// The 3D party platform on real battle units: what stands where for a
// party, turns (wrapping, curve timing, bad durations and curves), hiding
// the stands during a creation, rebuilds on a record's change, records
// whose resources fail, the idle action of a character without skills
// that cannot transform, and the camera that must not see the models.

#include <cmath>
#include <string>
#include <vector>

#include "PartyFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"

namespace menus_test {
namespace {

class PlatformTest : public PartyFixture {};

TEST_F(PlatformTest, ALeaderOnlyPartyStandsOnStandZeroAndTheEmptyStandsShowTheirPlaceholders) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10000");
        inv.partyGroupArray = {Group(0, "10000")};
    });
    // The platform is made after the profile, since it builds its models from the selected party.
    // Settled then waits until they stand.
    MakePlatform();
    ASSERT_GE(Settled(), 0);
    ASSERT_EQ(m_Platform->m_PlayerTeam.Count(), 1u);
    EXPECT_EQ(StandName(0), "Striker");
    EXPECT_EQ(m_Platform->UnitAt(0)->transform()->parent(), m_Platform->m_ModelDisplayTransform[0].Get());
    EXPECT_EQ(m_Platform->m_CharAttribToFree.size(), 1u);
    // A placeholder shows exactly where no unit stands: stand 0 is taken, 1 and 2 are free.
    const std::vector<bool> holos = {false, true, true};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Active(m_Platform->m_ModelHoloTransform[i]), holos[i]) << i;
    // The label's parent is the plate. The plate as a whole is switched on and off, so checking
    // the label's own flag would miss it.
    engine::Transform* plate = m_Platform->m_CharName->transform()->parent();
    EXPECT_TRUE(plate->gameObject()->activeSelf());
    EXPECT_FALSE(Active(m_Platform->m_SummonTransform));
    EXPECT_EQ(m_Platform->m_CharName->text(), Def("Striker")->DisplayName());

    // Turning to the empty stand 1: the plate goes, the summon prompt comes.
    m_Platform->RightButtonClicked();
    // One frame is enough for the plate and the prompt to change. They follow the target stand
    // when the turn begins, not when it ends.
    Step();
    EXPECT_FALSE(plate->gameObject()->activeSelf());
    EXPECT_TRUE(Active(m_Platform->m_SummonTransform));
    ASSERT_GE(Settled(), 0);
    EXPECT_EQ(m_Platform->m_FacingIndex, 1);
    // Three stands share the circle, so each step is 360 / 3 = 120 degrees and stand 1 faces front
    // at 120.
    EXPECT_NEAR(PlatformAngle(), 120.0f, 0.01f);
}

TEST_F(PlatformTest, LeftFromStandZeroTurnsToStandTwoAndPressesDuringATurnAreIgnored) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10001");
        Own(inv, Def("Guardian"), "10002");
        Own(inv, Def("Ranger"), "10003");
        inv.partyGroupArray = {Group(0, "10001", "10002", "10003")};
    });
    MakePlatform();
    ASSERT_GE(Settled(), 0);
    EXPECT_EQ(StandName(0), "Striker");
    EXPECT_EQ(StandName(1), "Guardian");
    EXPECT_EQ(StandName(2), "Ranger");
    // Left from stand 0 would be -1 and wraps to 2, which is 2 * 120 = 240 degrees. The turn
    // starts within the press itself, so m_PendingIndex is already back at -1 on the next line.
    m_Platform->LeftButtonClicked();
    EXPECT_EQ(m_Platform->m_PendingIndex, -1);
    m_Platform->RightButtonClicked();  // ignored: the turn has begun
    EXPECT_EQ(m_Platform->m_PendingIndex, -1);
    Step();
    // The name on the plate is the target's after one frame, while the turn is still under way.
    // Had the second press been kept, the platform would not come to rest on stand 2.
    EXPECT_EQ(m_Platform->m_CharName->text(), Def("Ranger")->DisplayName());
    ASSERT_GE(Settled(), 0);
    EXPECT_EQ(m_Platform->m_FacingIndex, 2);
    EXPECT_NEAR(PlatformAngle(), 240.0f, 0.01f);
}

TEST_F(PlatformTest, ATurnFollowsItsCurveOverItsDurationThenSnaps) {
    struct Case {
        std::string name;
        float duration;
        std::vector<engine::Keyframe> keys;
        float before;  // share of the turn shown in the last frame before the snap
        int frames;    // frames until the turn is over (60 a second)
    };
    // With a duration of 1 the turn lasts about 60 frames in each of the first three rows. In the
    // second it has covered only 0.5 * 120 = 60 degrees when the time is up, and the snap adds the
    // other 60. Without keys it stays at 0 and then jumps the full 120. A duration of 0 or less
    // goes straight to the end.
    const std::vector<Case> cases = {
        {"last key at 1: the whole curve", 1.0f, {{0, 0, 1, 1}, {1, 1, 1, 1}}, 1.0f, 60},
        {"last key at 2: its first half", 1.0f, {{0, 0, 1, 1}, {2, 2, 1, 1}}, 0.5f, 60},
        {"no keys: the duration alone, the curve flat at 0", 1.0f, {}, 0.0f, 60},
        {"zero duration snaps", 0.0f, {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.0f, 0},
        {"negative duration snaps", -2.0f, {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeProfile();
        MakePlatform([&](UI3DModelController& p) {
            p.m_RotationDuration = c.duration;
            p.m_rotataionCurve = engine::AnimationCurve(c.keys);
        });
        // The platform must be at rest first, because a press during other work is ignored and no
        // turn would be measured.
        ASSERT_GE(Settled(), 0);
        // The turn's first step runs at the press.
        m_Platform->RightButtonClicked();
        std::vector<float> shares;
        // The angle is stored before each step, so the first entry is the state right after the
        // press and the last is the frame before the snap. The limit of 600 frames, ten seconds,
        // ends the loop if a turn never finishes.
        while (!m_Platform->m_CanAcceptAction && shares.size() < 600) {
            shares.push_back(PlatformAngle() / 120.0f);
            Step();
        }
        // One frame more than the duration when the summed frame times fall
        // just short of it.
        EXPECT_GE(static_cast<int>(shares.size()), c.frames);
        EXPECT_LE(static_cast<int>(shares.size()), c.frames + 1);
        // The tolerance of 0.02 covers about one frame, as 1/60 of the turn is 0.017. The list may
        // be empty for durations that snap, and then there is no last entry to compare.
        if (!shares.empty()) EXPECT_NEAR(shares.back(), c.before, 0.02f);
        EXPECT_NEAR(PlatformAngle(), 120.0f, 0.01f);
        EXPECT_EQ(m_Platform->m_FacingIndex, 1);
    }
}

TEST_F(PlatformTest, HidingTheStandsDuringACreationOnlyMarksThemDirty) {
    MakeProfile([&](Inventory& inv) {
        Own(inv, Def("Striker"), "10001");
        // The slow second character keeps the creation running after the first unit stands, which
        // opens the moment this test needs.
        Own(inv, Slow(9002), "10002");
        inv.partyGroupArray = {Group(0, "10001", "10002")};
    });
    MakePlatform();
    ASSERT_GE(FramesUntil([&] { return m_Platform->m_PlayerTeam.Count() == 1; }), 0);
    ASSERT_TRUE(m_Platform->m_IsCreatingModel);
    Unit* first = m_Platform->UnitAt(0);
    // Hiding takes the stands away at once but must leave the units alone while others are still
    // being made. The dirty flag holds the rebuild back until the creation has ended.
    m_Platform->EnableModels(false);
    EXPECT_TRUE(m_Platform->m_IsModelDirty);
    EXPECT_EQ(m_Platform->UnitAt(0), first);  // not destroyed mid-creation
    for (const auto& stand : m_Platform->m_ModelDisplayTransform) EXPECT_FALSE(Active(stand));
    // The creation ends with both, then the models are rebuilt once.
    ASSERT_GE(FramesUntil([&] { return !m_Platform->m_IsCreatingModel; }), 0);
    EXPECT_EQ(m_Platform->m_PlayerTeam.Count(), 2u);
    ASSERT_GE(Settled(), 0);
    ASSERT_EQ(m_Platform->m_PlayerTeam.Count(), 2u);
    // The old pointer is only compared, never followed, since its unit has been destroyed by now.
    EXPECT_NE(m_Platform->UnitAt(0), first);
    Unit* rebuilt = m_Platform->UnitAt(0);
    // Thirty quiet frames show that the flag was cleared by the rebuild. If it stayed set, the
    // units would be replaced again and the pointer would change.
    Step(30);
    EXPECT_EQ(m_Platform->UnitAt(0), rebuilt);
    // Hiding them again when they stand destroys them at once.
    m_Platform->EnableModels(true);
    ASSERT_GE(Settled(), 0);
    // With no creation running nothing has to be postponed: the team and the list of loaded
    // records are both empty in the same call.
    m_Platform->EnableModels(false);
    EXPECT_EQ(m_Platform->m_PlayerTeam.Count(), 0u);
    EXPECT_TRUE(m_Platform->m_CharAttribToFree.empty());
}

TEST_F(PlatformTest, AShownRecordThatChangesRebuildsAllModelsOnceAfterTheFrame) {
    std::shared_ptr<CharAttrib> striker;
    MakeProfile([&](Inventory& inv) {
        striker = Own(inv, Def("Striker"), "10001");
        Own(inv, Def("Ranger"), "10003");
        inv.partyGroupArray = {Group(0, "10001")};
    });
    MakePlatform();
    ASSERT_GE(Settled(), 0);
    Unit* before = m_Platform->UnitAt(0);
    // The Ranger is owned but not in the group, so a change of its record must leave the standing
    // unit in place.
    m_Inv->forceUpdateCharAttrib(Def("Ranger")->charInfoId);  // not shown: nothing
    Step(2);
    EXPECT_EQ(m_Platform->UnitAt(0), before);
    m_Inv->forceUpdateCharAttrib(striker->charInfo->charInfoId);
    // The second notice finds the platform already dirty. Both only set the flag, and the one
    // rebuild after the frame answers them together.
    m_Inv->forceUpdateCharAttrib(striker->charInfo->charInfoId);
    EXPECT_TRUE(m_Platform->m_IsModelDirty);
    Step();
    EXPECT_FALSE(m_Platform->m_IsModelDirty);
    ASSERT_GE(Settled(), 0);
    ASSERT_EQ(m_Platform->m_PlayerTeam.Count(), 1u);
    EXPECT_NE(m_Platform->UnitAt(0), before);
    // One entry, not two: the record held for the old model was let go before the new one was
    // added.
    EXPECT_EQ(m_Platform->m_CharAttribToFree.size(), 1u);
}

TEST_F(PlatformTest, ARecordWhoseResourcesFailIsLoggedAndTheNextMovesUp) {
    MakeProfile([&](Inventory& inv) {
        // The record that cannot load is placed first, as leader. The Guardian must therefore take
        // stand 0 and not stay on stand 1 behind a gap.
        Own(inv, Broken(9001), "10009");
        Own(inv, Def("Guardian"), "10002");
        inv.partyGroupArray = {Group(0, "10009", "10002")};
    });
    engine::LogCapture log;
    MakePlatform();
    ASSERT_GE(Settled(), 0);
    // Exactly one message: the failed record is not tried again. It is not kept in
    // m_CharAttribToFree either, which holds only the Guardian's entry below.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dynload charAttrib of charInfo Broken9001 but failed"), 1);
    ASSERT_EQ(m_Platform->m_PlayerTeam.Count(), 1u);
    EXPECT_EQ(StandName(0), "Guardian");
    EXPECT_EQ(m_Platform->m_CharAttribToFree.size(), 1u);
}

TEST_F(PlatformTest, TheIdleActionOfACharacterWithoutSkillsOrTransformChoosesNothing) {
    struct Case {
        std::string name;
        bool skills;
        bool canTransform;
        bool acts;  // a pending action was given
    };
    const std::vector<Case> cases = {
        {"no skills, cannot transform", false, false, false},
        {"no skills, can transform", false, true, true},
        {"skills, cannot transform", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeProfile([&](Inventory& inv) {
            // The skills and the transform flag are changed on a copy with its own id, so the
            // Striker definition itself stays as it was.
            CharInfo* info = Copy("Striker", 9100, "Idle");
            if (!c.skills) info->skillAttacks.clear();
            info->noTransformState = !c.canTransform;
            Own(inv, info, "10001");
            inv.partyGroupArray = {Group(0, "10001")};
        });
        MakePlatform();
        ASSERT_GE(Settled(), 0);
        Unit* unit = m_Platform->UnitAt(0);
        ASSERT_NE(unit, nullptr);
        const float now = engine::Time::time();
        m_Platform->CenterButtonClicked();
        Step();
        // The next idle action is set 10 to 15 seconds ahead even when nothing could be chosen.
        // The extra 0.1 leaves room for the frame that passes after the time was read.
        EXPECT_GE(m_Platform->m_NextActionTime, now + 10.0f);
        EXPECT_LE(m_Platform->m_NextActionTime, now + 15.1f);
        // Counts the frames until presses are accepted again, 600 at most. For the character with
        // neither skills nor a transformation the count must stay 0, so the platform never waits
        // for an action that was not given.
        int busy = 0;
        for (; !m_Platform->m_CanAcceptAction && busy < 600; ++busy) Step();
        EXPECT_TRUE(m_Platform->m_CanAcceptAction);
        EXPECT_EQ(busy > 0, c.acts);
        // After an action the unit has to be back at the origin of its stand.
        EXPECT_EQ(unit->transform()->localPosition(), engine::Vector3::zero);
    }
}

}  // namespace
}  // namespace menus_test

namespace menus_test {
namespace {

// The hiding camera moves the renderers in the active part of its objects'
// trees to the hidden layer for its own render, then back.
TEST_F(PlatformTest, TheHidingCameraMovesActiveRenderersToTheHiddenLayerForItsRenderOnly) {
    MakeProfile();
    engine::GameObject* cam = engine::GameObject::Create("UICamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* hider = cam->AddComponent<UIHideModelCameraController>();
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    shown->SetLayer(8);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    hidden->SetLayer(31);
    engine::GameObject* models = engine::GameObject::Create("Models");
    models->SetLayer(8);
    models->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject* below = Child(models, "Below");
    below->SetLayer(8);
    below->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject* off = Child(models, "Off");
    off->SetLayer(8);
    off->AddComponent<engine::SkinnedMeshRenderer>();
    off->SetActive(false);
    engine::GameObject* bare = Child(models, "Bare");  // no renderer
    bare->SetLayer(8);
    // The controller takes its two layers from these objects rather than from numbers: 8 from the
    // first, 31 from the second.
    hider->m_ShowObjectLayer = engine::Ref<engine::GameObject>(shown);
    hider->m_HideObjectLayer = engine::Ref<engine::GameObject>(hidden);
    hider->m_HideObjects = {engine::Ref<engine::GameObject>(models)};
    auto layers = [&] {
        return std::vector<int>{models->layer(), below->layer(), off->layer(), bare->layer()};
    };
    // The two camera callbacks are called by hand in the order of a render, so the state between
    // them can be looked at.
    hider->OnBeforeCull(*camera);
    // Only the root and Below move to 31. Off has a renderer but is inactive, and Bare is active
    // but has nothing to draw, so both stay on 8.
    EXPECT_EQ(layers(), (std::vector<int>{31, 31, 8, 8}));
    hider->OnAfterRender(*camera);
    EXPECT_EQ(layers(), (std::vector<int>{8, 8, 8, 8}));
}

}  // namespace
}  // namespace menus_test
