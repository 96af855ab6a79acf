// The player's controller: the stick and buttons of the battle screen become
// actions of the controlled unit, with combo buffering, auto-aim and the
// camera hooks.
#include <cmath>

#include "../unit/UnitFixture.h"
#include "campaign/battle/BattleCameraController.h"
#include "campaign/battle/BattleLogicControllerBase.h"
#include "campaign/battle/EnemyArrow.h"
#include "campaign/battle/INearestTargetSearch.h"
#include "campaign/battle/UISceneBattle.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/player/UnitPlayer.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/core/time/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "ui/input/JoystickNormal.h"

namespace unittest {
namespace {

// Stats that have learned every character skill at level 1.
class LearnedStats : public TestStats {
    BD_REFLECT_OBJECT(LearnedStats)
public:
    int getSkilllevel(int charSkillId, SkillInfo* skillInfo) override { return charSkillId >= 0 && skillInfo ? 1 : 0; }
};

class UnitPlayerTest : public UnitFixture {
protected:
    void SetUp() override {
        engine::GameObject* driver = engine::GameObject::Create("BattleLogicController");
        hub = engine::GameObject::Create("Hud")->AddComponent<UISceneBattle>();
        driver->AddComponent<BattleLogicControllerBase>()->m_PlayerInputInterface = hub;
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        rig->AddComponent<BattleCameraController>();
        camera = engine::GameObject::Create("Camera", rig->transform());
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        motion = Template("Fists")->AddComponent<WeaponOnHandCategory>();
        for (const char* name : {"Jab", "Hook", "Upper"}) {
            // Each step opens the buffer window at once and runs for 0.5 s.
            motion->normalAttackSeq.push_back(MakeSkill(
                name, {Event(0, SkillEventEnum::ACCEPT_BUFFER_ACTION), Event(0.5f, SkillEventEnum::NONE)}));
        }
        hero = MakePlayer({0, 0, 0});
        Steps(2);
        player = static_cast<UnitPlayer*>(hero->unitControllerComponent.Get());
    }

    // A unit of the player's side carrying the player controller and the fists.
    Unit* MakePlayer(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Hero");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->SetLayer(engine::LayerMask::NameToLayer("UnitsPlayer"));
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter({0, 1.08f, 0});
        cc->SetHeight(2);
        cc->SetRadius(0.5f);
        go->AddComponent<engine::Rigidbody>()->SetMass(1);
        go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        auto* stats = go->AddComponent<LearnedStats>();
        stats->info = m_DefaultInfo;
        stats->base.hpMax = 1000;
        stats->base.mpMax = 100;
        stats->base.moveSpeed = 100;
        go->AddComponent<UnitPlayer>();
        auto* unit = go->AddComponent<Unit>();
        unit->sideId = 1;
        unit->meleeWeaponMotion = motion;
        go->SetActive(true);
        return unit;
    }
    void SetCameraYaw(float yaw) { camera->transform()->SetRotation(engine::Quaternion::Euler(30, yaw, 0)); }
    Unit::ActionSkill* PendingSkill() const { return dynamic_cast<Unit::ActionSkill*>(hero->pendingAction); }
    Unit::ActionSkill* BufferedSkill() const { return dynamic_cast<Unit::ActionSkill*>(hero->bufferedAction); }
    // Starts combo step `seq` and runs until its buffer window is open.
    void InComboStep(int seq) {
        hero->setPendingAction(ActionEnum::MELEE_ATTACK, motion->normalAttackSeq[seq].Get(), 0, seq, 1);
        Steps(2);
        ASSERT_EQ(hero->curAction->actionEnum, ActionEnum::MELEE_ATTACK);
        ASSERT_TRUE(hero->isAcceptingBufferedAction());
        ASSERT_FALSE(hero->isAcceptingAction());
    }
    static float Yaw(float degrees) { return std::fmod(degrees + 720.f, 360.f); }

    UISceneBattle* hub = nullptr;
    engine::GameObject* camera = nullptr;
    WeaponOnHandCategory* motion = nullptr;
    Unit* hero = nullptr;
    UnitPlayer* player = nullptr;
};

TEST_F(UnitPlayerTest, TheStickWalksAtHalfSpeedAtFortyPercentAndFullFromEighty) {
    struct Case {
        engine::Vector2 stick;
        float cameraYaw;
        engine::Vector3 direction;  // expected walking direction
        float speedShare;           // of the unit's full speed
    };
    const Case cases[] = {
        {{0.4f, 0}, 0, {1, 0, 0}, 0.5f},
        {{0, 0.8f}, 0, {0, 0, 1}, 1.0f},
        {{0, -1}, 0, {0, 0, -1}, 1.0f},
        {{0.2f, 0.2f}, 0, {0.70710678f, 0, 0.70710678f}, 1.25f * 0.28284271f},
        {{0, 0.8f}, 90, {1, 0, 0}, 1.0f},   // up the screen with the camera looking along +x
        {{0.4f, 0}, 90, {0, 0, -1}, 0.5f},  // right of that camera is -z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << "," << c.stick.y << " yaw " << c.cameraYaw);
        SetCameraYaw(c.cameraYaw);
        hub->joystickValueChangedEvent.Invoke(c.stick);
        Steps(1);
        const float full = hero->CurMoveSpeedW();
        ASSERT_GT(full, 0);
        const engine::Vector3 got = hero->moveVelocity;
        EXPECT_NEAR(got.x, c.direction.x * full * c.speedShare, 1e-3f);
        EXPECT_NEAR(got.y, 0, 1e-6f);
        EXPECT_NEAR(got.z, c.direction.z * full * c.speedShare, 1e-3f);
        EXPECT_EQ(hero->LatestActionEnum(), ActionEnum::WALK);
    }
    // A centred stick stops: zero velocity, then IDLE after the walk.
    hub->joystickValueChangedEvent.Invoke({0, 0});
    Steps(1);
    EXPECT_EQ(hero->moveVelocity.sqrMagnitude(), 0);
    EXPECT_EQ(hero->LatestActionEnum(), ActionEnum::IDLE);
}

TEST_F(UnitPlayerTest, AnAttackPressInTheBufferWindowQueuesTheNextComboStepAndWraps) {
    const int expectedNext[] = {1, 2, 0};  // three steps: the one after the last is the first
    for (int seq = 0; seq < 3; ++seq) {
        SCOPED_TRACE(seq);
        hero->clearBufferedAction();
        InComboStep(seq);
        hub->attackButtonOneTimePressedEvent.Invoke();
        Steps(1);
        Unit::ActionSkill* queued = BufferedSkill();
        ASSERT_NE(queued, nullptr);
        EXPECT_EQ(queued->actionEnum, ActionEnum::MELEE_ATTACK);
        EXPECT_EQ(queued->NormalAttackSeq(), expectedNext[seq]);
        EXPECT_EQ(queued->skill(), motion->normalAttackSeq[expectedNext[seq]].Get());
        // A second press does not replace the queued step.
        hub->attackButtonOneTimePressedEvent.Invoke();
        Steps(1);
        EXPECT_EQ(BufferedSkill(), queued);
    }
}

TEST_F(UnitPlayerTest, ADashReplacesAQueuedAttackAndASkillReplacesEitherButNothingReplacesASkill) {
    SkillInfo* blast = MakeSkill("Blast", {Event(0.3f, SkillEventEnum::NONE)});
    m_DefaultInfo->skillAttacks = {blast};
    InComboStep(0);
    hub->attackButtonOneTimePressedEvent.Invoke();
    Steps(1);
    ASSERT_EQ(hero->BufferedActionEnum(), ActionEnum::MELEE_ATTACK);
    hub->dashButtonPressedEvent.Invoke(true);
    Steps(1);
    EXPECT_EQ(hero->BufferedActionEnum(), ActionEnum::DASH_STEP);
    hub->attackButtonOneTimePressedEvent.Invoke();  // an attack does not replace the dash
    Steps(1);
    EXPECT_EQ(hero->BufferedActionEnum(), ActionEnum::DASH_STEP);
    hub->skillOneButtonPressedEvent.Invoke(true);
    Steps(1);
    ASSERT_EQ(hero->BufferedActionEnum(), ActionEnum::SKILL_ATTACK);
    EXPECT_EQ(BufferedSkill()->skill(), blast);
    hub->skillOneButtonPressedEvent.Invoke(false);
    hub->dashButtonPressedEvent.Invoke(true);
    hub->attackButtonOneTimePressedEvent.Invoke();
    Steps(1);
    EXPECT_EQ(hero->BufferedActionEnum(), ActionEnum::SKILL_ATTACK);
}

TEST_F(UnitPlayerTest, TheDashFollowsTheDragRelativeToTheCameraOrElseTheFacing) {
    struct Case {
        bool drag;              // quick drag, else the dash button
        engine::Vector2 stick;  // drag value, or the stick held when the button is pressed
        float cameraYaw;
        float unitYaw;
        float expectedYaw;
    };
    const Case cases[] = {
        {true, {1, 0}, 0, 0, 90},
        {true, {0, -1}, 0, 0, 180},
        {true, {1, 0}, 30, 0, 120},
        {false, {0, 1}, 45, 0, 45},   // the button dashes along the held stick
        {false, {0, 0}, 45, 200, 200},  // centred stick: along the unit's own facing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << " camera " << c.cameraYaw);
        hero->setPendingAction(ActionEnum::IDLE);
        hub->joystickValueChangedEvent.Invoke({0, 0});
        Steps(1);
        SetCameraYaw(c.cameraYaw);
        hero->transform()->SetRotation(engine::Quaternion::Euler(0, c.unitYaw, 0));
        if (c.drag) {
            hub->joystickQuickDragEvent.Invoke(c.stick);
        } else {
            hub->joystickValueChangedEvent.Invoke(c.stick);
            hub->dashButtonPressedEvent.Invoke(true);
        }
        engine::Application::StepFrame(0.02);
        Unit::ActionSkill* dash = PendingSkill();
        ASSERT_NE(dash, nullptr);
        EXPECT_EQ(dash->actionEnum, ActionEnum::DASH_STEP);
        EXPECT_NEAR(Yaw(dash->eulerAngleY), Yaw(c.expectedYaw), 1e-3f);
        EXPECT_EQ(player->m_DodgeVector.sqrMagnitude(), 0);  // cleared at the end of the frame
        EXPECT_FALSE(player->m_PendDodge);
    }
    // The dash button's release asks for nothing.
    hero->setPendingAction(ActionEnum::IDLE);
    Steps(1);
    hub->dashButtonPressedEvent.Invoke(false);
    Steps(1);
    EXPECT_NE(hero->LatestActionEnum(), ActionEnum::DASH_STEP);
}

// A flick of the campaign stick on the battle screen, through the engine's
// pointer events and the screen's input hub, dashes along the drag,
// relative to the camera, not along the unit's facing.
TEST_F(UnitPlayerTest, AFlickOfTheCampaignStickDashesAlongTheDrag) {
    m_App->AddModule<engine::UIModule>();
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto rect = [](const char* name, engine::GameObject* parent, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        static_cast<engine::RectTransform*>(go->transform())
            ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        return go;
    };
    engine::GameObject* stickObject = rect("Stick", canvas, {200, 200});
    stickObject->AddComponent<engine::Image>();
    engine::GameObject* knob = rect("Knob", stickObject, {40, 40});
    auto* stick = stickObject->AddComponent<JoystickNormal>();
    stick->_joystickGraphic = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(knob->transform()));
    stick->_3DCanvas = engine::Ref<engine::Canvas>(canvas->GetComponent<engine::Canvas>());
    // The battle scene's bindings: the stick's events are raised again by the hub.
    stick->OnValueChange.AddListener([this](engine::Vector2 v) { hub->joystickValueChangedEvent.Invoke(v); });
    stick->OnQuickDrag.AddListener([this](engine::Vector2 v) { hub->joystickQuickDragEvent.Invoke(v); });
    hero->moveSpeedRatio = 0;  // the stick does not walk (and so turn) the unit
    hero->moveSpeedAdd = 0;
    for (const float cameraYaw : {0.f, 30.f}) {
        SCOPED_TRACE(cameraYaw);
        hero->setPendingAction(ActionEnum::IDLE);
        Steps(3);
        SetCameraYaw(cameraYaw);
        hero->transform()->SetRotation(engine::Quaternion::Euler(0, 200, 0));
        ASSERT_TRUE(engine::UIDriver::Drag("/Canvas/Stick", {20, 0}, 3).ok);
        Unit::ActionSkill* dash = PendingSkill();
        if (!dash) dash = dynamic_cast<Unit::ActionSkill*>(hero->curAction);
        ASSERT_NE(dash, nullptr);
        EXPECT_EQ(dash->actionEnum, ActionEnum::DASH_STEP);
        EXPECT_NEAR(Yaw(dash->eulerAngleY), Yaw(cameraYaw + 90), 1e-3f) << "to the right of the camera";
        EXPECT_EQ(player->m_MoveVector.sqrMagnitude(), 0) << "the stick came back to rest";
    }
}

TEST_F(UnitPlayerTest, AutoAimLocksTheNearestEnemyWithinThirtyTwoWhenNoneIsInReach) {
    struct Case {
        engine::Vector3 enemyAt;
        bool locked;
        float expectedYaw;  // of the attack; the stick points along +x (90) when nothing is locked
    };
    const Case cases[] = {
        {{0, 0, 20}, true, 0},
        {{-20, 0, 0}, true, 270},
        {{0, 0, 31}, true, 0},
        {{0, 0, 40}, false, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at z " << c.enemyAt.z << " x " << c.enemyAt.x);
        Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = c.enemyAt});
        Steps(1);
        ASSERT_GT(player->m_NormalAttackRange, 0);
        ASSERT_LT(player->m_NormalAttackRange, 10);
        hub->joystickValueChangedEvent.Invoke({0.1f, 0});  // too little to hide the facing in a walk
        hub->attackButtonPressedEvent.Invoke(true);
        hub->attackButtonOneTimePressedEvent.Invoke();
        engine::Application::StepFrame(0.02);
        Unit::ActionSkill* attack = PendingSkill();
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(attack->actionEnum, ActionEnum::MELEE_ATTACK);
        EXPECT_NEAR(Yaw(attack->eulerAngleY), Yaw(c.expectedYaw), 1e-3f);
        EXPECT_EQ(player->getTarget() == enemy, c.locked);
        if (c.locked) {
            // The lock joins the target's lists; releasing the button releases it.
            EXPECT_EQ(enemy->TargetByList().size(), 1u);
            EXPECT_EQ(enemy->RefererList().size(), 1u);
            hub->attackButtonPressedEvent.Invoke(false);
            Steps(1);
            EXPECT_EQ(player->getTarget(), nullptr);
            EXPECT_TRUE(enemy->TargetByList().empty());
            EXPECT_TRUE(enemy->RefererList().empty());
        }
        hub->attackButtonPressedEvent.Invoke(false);
        hub->joystickValueChangedEvent.Invoke({0, 0});
        engine::GameObject::Destroy(enemy->gameObject());
        hero->setPendingAction(ActionEnum::IDLE);
        Steps(40);
    }
}

TEST_F(UnitPlayerTest, ATransformTurnsTheUnitOrBackAndIsDroppedWhileBusy) {
    SkillInfo* change = MakeSkill("Change", {Event(0.3f, SkillEventEnum::NONE)});
    m_DefaultInfo->transformSkill = change;
    struct Case {
        bool busy;         // in a combo step (buffer window open)
        bool transformed;  // already in the transform state
        bool noTransform;  // the character cannot transform
        ActionEnum expected;  // pending after the press; NONE for no request
    };
    const Case cases[] = {
        {false, false, false, ActionEnum::TRANSFORM},
        {false, true, false, ActionEnum::IDLE},
        {false, false, true, ActionEnum::NONE},
        {true, false, false, ActionEnum::NONE},  // not buffered either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.busy << c.transformed << c.noTransform);
        hero->setPendingAction(ActionEnum::IDLE);
        hero->clearBufferedAction();
        Steps(1);
        if (c.busy) InComboStep(0);
        hero->transformState = c.transformed;
        m_DefaultInfo->noTransformState = c.noTransform;
        hub->skillTransformButtonPressedEvent.Invoke(false);  // the pressed state is not read
        engine::Application::StepFrame(0.02);
        EXPECT_EQ(hero->pendingAction ? hero->pendingAction->actionEnum : ActionEnum::NONE, c.expected);
        EXPECT_EQ(hero->BufferedActionEnum(), ActionEnum::NONE);
        if (c.expected == ActionEnum::TRANSFORM) EXPECT_EQ(PendingSkill()->skill(), change);
        EXPECT_FALSE(player->m_PendTransform);
    }
    hero->transformState = false;
    m_DefaultInfo->noTransformState = false;
}

TEST_F(UnitPlayerTest, AHeldSkillWaitsUntilItsCostCanBePaidOrTheButtonIsReleased) {
    SkillInfo* lastStand = MakeSkill("LastStand", {Event(0.3f, SkillEventEnum::NONE)});
    lastStand->levelInfoArray[0].reqLifePerMax = -50;  // only at half HP or less
    m_DefaultInfo->skillAttacks = {nullptr, lastStand};
    hub->skillTwoButtonPressedEvent.Invoke(true);
    EXPECT_EQ(player->PendingSkillIndex(), 1);
    EXPECT_EQ(player->m_PendingSkillInfo.Get(), lastStand);
    EXPECT_EQ(player->m_PendingSkilllevel, 1);
    Steps(5);
    EXPECT_NE(hero->LatestActionEnum(), ActionEnum::SKILL_ATTACK);
    hero->stats()->curHpDec = hero->stats()->curHpDec / 2;
    engine::Application::StepFrame(0.02);
    ASSERT_EQ(hero->LatestActionEnum(), ActionEnum::SKILL_ATTACK);
    EXPECT_EQ(PendingSkill()->skill(), lastStand);
    // Skill one is empty: selecting it selects nothing, and nothing is asked.
    hub->skillTwoButtonPressedEvent.Invoke(false);
    hero->setPendingAction(ActionEnum::IDLE);
    Steps(20);
    ASSERT_EQ(hero->LatestActionEnum(), ActionEnum::IDLE);
    hub->skillOneButtonPressedEvent.Invoke(true);
    EXPECT_EQ(player->m_PendingSkillInfo.Get(), nullptr);
    EXPECT_EQ(player->m_PendingSkilllevel, 0);
    Steps(2);
    EXPECT_NE(hero->LatestActionEnum(), ActionEnum::SKILL_ATTACK);
}

TEST_F(UnitPlayerTest, ALockedTargetIsReplacedWithItsListsAndALostOneIsDroppedAlone) {
    Unit* first = MakeUnit({.name = "First", .side = 2, .at = {0, 0, 5}});
    Unit* second = MakeUnit({.name = "Second", .side = 2, .at = {5, 0, 0}});
    Steps(1);
    player->setTarget(first);
    player->setTarget(first);  // the same target again changes nothing
    EXPECT_EQ(first->TargetByList().size(), 1u);
    player->replaceTarget(second, first);  // not the locked one: ignored
    EXPECT_EQ(player->getTarget(), first);
    player->replaceTarget(first, second);
    EXPECT_EQ(player->getTarget(), second);
    EXPECT_TRUE(first->TargetByList().empty());
    EXPECT_TRUE(first->RefererList().empty());
    EXPECT_EQ(second->TargetByList().size(), 1u);
    EXPECT_EQ(second->RefererList().size(), 1u);
    player->onTargetLost(second);
    EXPECT_EQ(player->getTarget(), nullptr);
    EXPECT_EQ(second->TargetByList().size(), 1u);  // the lost target's own lists are its business
    second->TargetByList().clear();
    second->RefererList().clear();
}

TEST_F(UnitPlayerTest, TheEnemyArrowSearchReachesSixtyFour) {
    Unit* far = MakeUnit({.name = "Far", .side = 2, .at = {0, 0, 60}});
    MakeUnit({.name = "Beyond", .side = 2, .at = {0, 0, 70}});
    MakeUnit({.name = "Friend", .side = 1, .at = {0, 0, 5}});
    Steps(1);
    EXPECT_EQ(player->searchNearestTarget(), static_cast<IAttacked*>(far));
    engine::GameObject::Destroy(far->gameObject());
    Steps(1);
    EXPECT_EQ(player->searchNearestTarget(), nullptr);
}

TEST_F(UnitPlayerTest, AHeldAttackAsksOnTheFirstFrameThenEveryFrameFromTwoTenthsOfASecond) {
    // 100 frames a second. The unit is set back to IDLE before each frame,
    // so a request never starts and each frame's request is seen alone.
    hub->attackButtonPressedEvent.Invoke(true);
    int requests = 0;
    for (int frame = 0; frame < 100; ++frame) {
        hero->setPendingAction(ActionEnum::IDLE);
        engine::Application::StepFrame(0.01);
        if (hero->LatestActionEnum() == ActionEnum::MELEE_ATTACK) ++requests;
    }
    // One on the first frame, none in the pause, then one per frame from 0.2 s.
    EXPECT_GE(requests, 80);
    EXPECT_LE(requests, 82);
    hub->attackButtonPressedEvent.Invoke(false);
    hero->setPendingAction(ActionEnum::IDLE);
    engine::Application::StepFrame(0.01);
    EXPECT_NE(hero->LatestActionEnum(), ActionEnum::MELEE_ATTACK);
}

TEST_F(UnitPlayerTest, OnlyAnEnabledControllerHearsTheControls) {
    const auto hooked = [this] {
        return hub->joystickValueChangedEvent.Count() + hub->joystickQuickDragEvent.Count() +
               hub->attackButtonPressedEvent.Count() + hub->attackButtonOneTimePressedEvent.Count() +
               hub->skillOneButtonPressedEvent.Count() + hub->skillTwoButtonPressedEvent.Count() +
               hub->skillTransformButtonPressedEvent.Count() + hub->skillCombineButtonPressedEvent.Count() +
               hub->dashButtonPressedEvent.Count();
    };
    EXPECT_EQ(hooked(), 9u);  // enabled and started: hooked once, not twice
    EXPECT_NE(player->m_BattleCamera.Get(), nullptr);
    hub->joystickValueChangedEvent.Invoke({0.5f, 0});
    hub->skillOneButtonPressedEvent.Invoke(true);
    hero->gameObject()->SetActive(false);
    EXPECT_EQ(hooked(), 0u);
    EXPECT_EQ(player->m_BattleCamera.Get(), nullptr);
    EXPECT_EQ(player->m_MoveVector.sqrMagnitude(), 0);
    EXPECT_FALSE(player->m_PendSkillAttack);
    hub->joystickValueChangedEvent.Invoke({1, 0});  // nobody listens
    hero->gameObject()->SetActive(true);
    EXPECT_EQ(hooked(), 9u);
    EXPECT_EQ(player->m_MoveVector.sqrMagnitude(), 0);
    hub->joystickValueChangedEvent.Invoke({0, 1});
    EXPECT_FLOAT_EQ(player->m_MoveVector.y, 1);
    // The attack button releases a prison trap's capture on press and release.
    int releases = 0;
    engine::Event<>::Handler release = [&releases] { ++releases; };
    player->tryUnfreezeTrap.Add(release);
    hub->attackButtonPressedEvent.Invoke(true);
    hub->attackButtonPressedEvent.Invoke(false);
    EXPECT_EQ(releases, 2);
    engine::GameObject::Destroy(hero->gameObject());
    Steps(1);
    EXPECT_EQ(hooked(), 0u);
}

TEST_F(UnitPlayerTest, AfterAMemberSwitchOnlyTheNewlyControlledUnitHearsTheControls) {
    // The driver benches a member by deactivating it and brings the next one in.
    Unit* benched = MakePlayer({5, 0, 0});
    benched->gameObject()->SetActive(false);
    Steps(1);
    auto* benchedPlayer = static_cast<UnitPlayer*>(benched->unitControllerComponent.Get());
    hero->gameObject()->SetActive(false);
    benched->gameObject()->SetActive(true);
    Steps(1);
    hub->OnJoystickValueChanged({0, 1});
    hub->OnBtnSkillOnePressed(true);
    EXPECT_FLOAT_EQ(benchedPlayer->m_MoveVector.y, 1);
    EXPECT_TRUE(benchedPlayer->m_PendSkillAttack);
    EXPECT_EQ(player->m_MoveVector.sqrMagnitude(), 0);
    EXPECT_FALSE(player->m_PendSkillAttack);
    // And back: the first unit hears, the one benched again does not.
    benched->gameObject()->SetActive(false);
    hero->gameObject()->SetActive(true);
    Steps(1);
    hub->OnJoystickValueChanged({1, 0});
    EXPECT_FLOAT_EQ(player->m_MoveVector.x, 1);
    EXPECT_EQ(benchedPlayer->m_MoveVector.sqrMagnitude(), 0);
}

TEST_F(UnitPlayerTest, CameraHooksReachTheRigAndThePivotFollowsTheUnit) {
    auto* rig = BattleCameraController::findInstance();
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->m_MainCamera.Get(), camera->transform());  // found by its tag
    rig->m_MinZoomSetting.m_CameraPosition = {0, 1, -2};
    rig->m_MaxZoomSetting.m_CameraPosition = {0, 5, -10};
    auto* shakes = rig->gameObject()->AddComponent<engine::Animation>();
    shakes->m_PlayAutomatically = false;
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName(BattleCameraController::VIBRATE_CLIP);
    shakes->AddClip(clip.get(), BattleCameraController::VIBRATE_CLIP);
    engine::AssetStore::Adopt(std::move(clip));
    auto lens = [&] { return camera->transform()->localPosition(); };

    player->cameraVibrate();
    EXPECT_TRUE(shakes->IsPlaying(BattleCameraController::VIBRATE_CLIP));
    player->cameraZoomLevel(0.25f);
    EXPECT_EQ(lens(), engine::Vector3(0, 2, -4));
    player->cameraZoomIn();
    EXPECT_EQ(lens(), rig->m_MinZoomSetting.m_CameraPosition);
    // The rig zooms out by returning to its default level, and so does a cleared curve.
    player->cameraZoomOut();
    EXPECT_TRUE(rig->m_IsCameraReturning);
    player->cameraZoomLevel(0);
    EXPECT_FALSE(rig->m_IsCameraReturning);
    player->cameraZoomReturn();
    EXPECT_TRUE(rig->m_IsCameraReturning);
    player->cameraZoomLevel(0);
    player->cameraZoomCurveOn(engine::AnimationCurve::Linear(0, 0, 1, 1), 0.75f);
    EXPECT_EQ(lens(), engine::Vector3(0, 4, -8));
    EXPECT_FALSE(rig->m_IsCameraReturning);
    player->cameraZoomCurveOff();
    EXPECT_TRUE(rig->m_IsCameraReturning);
    hero->transform()->SetPosition({3, 0, 4});
    Steps(1);
    EXPECT_NEAR(rig->transform()->position().x, 3, 1e-3f);
    EXPECT_NEAR(rig->transform()->position().z, 4, 1e-3f);
    // Unhooked, the hooks do nothing.
    player->InitBattleSceneObject(false);
    shakes->Stop();
    rig->CameraZoomLevel(1);
    player->cameraVibrate();
    player->cameraZoomIn();
    EXPECT_FALSE(shakes->isPlaying());
    EXPECT_EQ(lens(), rig->m_MaxZoomSetting.m_CameraPosition);
}


// The enemy arrow on the player's unit: an arrow object with a renderer,
// hooked to the hero's controller when the arrow is created.
class EnemyArrowTest : public UnitPlayerTest {
protected:
    void SetUp() override {
        UnitPlayerTest::SetUp();
        engine::GameObject* arrowGo = engine::GameObject::Create("Arrow", hero->transform());
        arrowGo->transform()->SetLocalPosition({0, 1, 0});
        renderer = arrowGo->AddComponent<engine::Renderer>();
        hero->gameObject()->SetActive(false);
        arrow = hero->gameObject()->AddComponent<EnemyArrow>();
        arrow->arrowTransform = arrowGo->transform();
        hero->gameObject()->SetActive(true);
        Steps(1);
    }
    // Steps until the arrow's next search has run.
    void PastNextSearch() {
        const float due = arrow->nextCheckTime;  // the search moves it on when it runs
        while (engine::Time::time() < due) Steps(1);
        Steps(1);
    }
    // Whether the arrow points (horizontally) at the unit.
    bool PointsAt(Unit* target) const {
        engine::Vector3 to = target->transform()->position() - arrow->arrowTransform->position();
        to = to.normalized();
        return engine::Vector3::Dot(arrow->arrowTransform->forward(), to) > 0.999f;
    }
    EnemyArrow* arrow = nullptr;
    engine::Renderer* renderer = nullptr;
};

TEST_F(EnemyArrowTest, TheArrowPointsAtTheNearestTargetAndHidesWithNone) {
    EXPECT_EQ(arrow->unitPlayer, static_cast<INearestTargetSearch*>(player));
    EXPECT_FALSE(arrow->hasTarget);
    EXPECT_FALSE(renderer->enabled());

    Unit* nearer = MakeUnit({.name = "Nearer", .side = 2, .at = {20, 0, 0}});
    Unit* farther = MakeUnit({.name = "Farther", .side = 2, .at = {0, 0, -30}});
    PastNextSearch();
    EXPECT_EQ(arrow->unitTarget, static_cast<IAttacked*>(nearer));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(PointsAt(nearer));

    // A dead target is dropped in the next frame, before the next search.
    const float nextSearch = arrow->nextCheckTime;
    StatsOf(nearer)->setDead(nullptr);
    Steps(1);
    EXPECT_LT(engine::Time::time(), nextSearch);
    EXPECT_FALSE(arrow->hasTarget);
    EXPECT_EQ(arrow->unitTarget, nullptr);
    EXPECT_FALSE(renderer->enabled());
    PastNextSearch();
    EXPECT_EQ(arrow->unitTarget, static_cast<IAttacked*>(farther));
    EXPECT_TRUE(PointsAt(farther));

    // A destroyed target goes the same way; a search that then finds
    // nothing leaves the arrow hidden.
    engine::GameObject::Destroy(farther->gameObject());
    Steps(1);
    EXPECT_FALSE(arrow->hasTarget);
    EXPECT_FALSE(renderer->enabled());
    PastNextSearch();
    EXPECT_FALSE(arrow->hasTarget);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(EnemyArrowTest, ANearerTargetWaitsForTheNextSearchAndAnEmptySearchKeepsTheTarget) {
    Unit* first = MakeUnit({.name = "First", .side = 2, .at = {0, 0, 25}});
    PastNextSearch();
    ASSERT_EQ(arrow->unitTarget, static_cast<IAttacked*>(first));
    Unit* closer = MakeUnit({.name = "Closer", .side = 2, .at = {0, 0, 10}});
    Steps(10);
    EXPECT_EQ(arrow->unitTarget, static_cast<IAttacked*>(first));
    PastNextSearch();
    EXPECT_EQ(arrow->unitTarget, static_cast<IAttacked*>(closer));
    // Moved out of the search's reach (off the floor, still alive): the
    // search finds nothing and the arrow keeps its target.
    closer->transform()->SetPosition({0, 0, 100});
    first->transform()->SetPosition({0, 0, -100});
    PastNextSearch();
    EXPECT_EQ(arrow->unitTarget, static_cast<IAttacked*>(closer));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(PointsAt(closer));
}

}  // namespace
}  // namespace unittest

BD_REGISTER_TYPE(unittest::LearnedStats)
void unittest::LearnedStats::Reflect(engine::TypeBuilder<LearnedStats>& type) { type.Base<TestStats>(); }
