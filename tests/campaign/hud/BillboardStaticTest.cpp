// A scenery object's billboard without a battle: missing optional widgets
// are skipped, a missing target never binds, and the frame work counts in
// the HUD's step section.

#include <gtest/gtest.h>

#include "campaign/hud/BattleAttackableStaticObjectBillboard.h"
#include "combat/stage/AttackableStaticObject.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace campaign_test {
namespace {

// Runs a scenery billboard against a target whose HP the test changes by hand. Board assigns the
// target before the first frame, the following frames bind it, and Hit lowers curHp and raises the
// change event through which the board learns of the loss. The log capture listens throughout, so
// two of the tests can demand that no error was logged.
class StaticBillboard : public ::testing::Test {
protected:
    StaticBillboard() {
        engine::GameObject* cam = engine::GameObject::Create("Cam");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
    }
    // The profile switch is static and outlives the test, so it goes off here even when an
    // expectation fails.
    ~StaticBillboard() override { engine::StepProfile::SetEnabled(false); }
    BattleAttackableStaticObjectBillboard* Board(AttackableStaticObject* target) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Board", nullptr);
        auto* board = go->AddComponent<BattleAttackableStaticObjectBillboard>();
        board->m_TargetObject = target;
        board->reportIsBoss = true;
        board->reportBossChainDamage = true;
        return board;
    }
    static AttackableStaticObject* Target() {
        auto* o = engine::GameObject::Create("Barrel")->AddComponent<AttackableStaticObject>();
        o->maxHp = o->curHp = 100;
        return o;
    }
    // curHp is a plain field, so listeners are told by raising the event, and lowering the HP
    // first lets them read the new value.
    static void Hit(AttackableStaticObject* o, int amount) {
        o->curHp -= amount;
        o->hpMpChangedEvent.Invoke(o);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }
    engine::Application app;
    engine::LogCapture log;
};

TEST_F(StaticBillboard, WithoutWidgetsItBindsTakesHitsAndHasNothingToShow) {
    AttackableStaticObject* barrel = Target();
    BattleAttackableStaticObjectBillboard* board = Board(barrel);
    Frames(2);
    ASSERT_TRUE(board->m_Inited);
    EXPECT_TRUE(board->m_IsBoss);
    EXPECT_FALSE(board->gameObject()->activeSelf()) << "no widget: nothing to show";
    Hit(barrel, 30);  // no driver in the scene: the chain goes nowhere
    Frames(2);
    EXPECT_FALSE(board->gameObject()->activeSelf()) << "a hit shows nothing either";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StaticBillboard, AMissingTargetNeverBindsAndADestroyedOneIsLeftAlone) {
    BattleAttackableStaticObjectBillboard* lone = Board(nullptr);
    AttackableStaticObject* barrel = Target();
    BattleAttackableStaticObjectBillboard* board = Board(barrel);
    // m_UnitHPBarRoot is left unset here; binding takes it from the bar's parent.
    engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("HP", board->transform());
    auto* bar = engine::GameObject::Create<engine::RectTransform>("Fill", root->transform())->AddComponent<engine::Image>();
    board->m_UnitHPBar = bar;
    Frames(3);
    EXPECT_FALSE(lone->m_Inited);
    ASSERT_TRUE(board->m_Inited);
    EXPECT_EQ(board->m_UnitHPBarRoot.Get(), root->transform()) << "the bar's parent is its root";
    Hit(barrel, 25);
    Frames(1);
    // 100 HP less 25 leaves 75, a fill of 0.75.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
    // The target goes first and the board lives one more frame without it; then the board itself
    // goes, at a time when its target no longer exists. Both have to pass without a logged error.
    engine::Object::Destroy(barrel->gameObject());
    Frames(1);
    engine::Object::Destroy(board->gameObject());
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StaticBillboard, ItsFrameWorkCountsInTheHudSection) {
    AttackableStaticObject* barrel = Target();
    BattleAttackableStaticObjectBillboard* board = Board(barrel);
    auto* bar = engine::GameObject::Create<engine::RectTransform>("Fill", board->transform())->AddComponent<engine::Image>();
    board->m_UnitHPBar = bar;
    Frames(2);
    Hit(barrel, 10);
    // Switched on after binding and the hit, and then reset, so the time comes from the five
    // frames that follow.
    engine::StepProfile::SetEnabled(true);
    engine::StepProfile::Reset();
    Frames(5);
    EXPECT_GT(engine::StepProfile::Seconds(engine::StepProfile::Hud), 0.0);
}

}  // namespace
}  // namespace campaign_test
