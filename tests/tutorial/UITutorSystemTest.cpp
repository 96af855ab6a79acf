// The lesson overlay: its display operations, the copies it lays over the
// screen and the three step routines, clicked through the real raycaster.

#include "TutorFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "foundation/text/TextResLang.h"

namespace tutor_test {
namespace {

// Each test drives the overlay that the fixture builds afresh: it calls a display operation
// directly, or starts a step routine, advances frames with Step and clicks objects by their scene
// path. Results are read from the overlay's own members, from the fixture's m_RealClicks, which
// counts runs of the real button, and from whether a copy can still be found by path. m_BGClicked
// is the state that carries over between steps, so tests set it by hand before they rely on it. A
// copy is a child of the overlay, named after its target with " (Clone)" added.
constexpr const char* kCopyPath = "/Canvas/Tutor/Real (Clone)";

class UITutorSystemTest : public TutorFixture {
protected:
    void SetUp() override {
        TutorFixture::SetUp();
        m_Tutor = MakeOverlay();
    }
    // Expected wording is looked up by the same id that the test passes to the overlay, so a
    // change to the text table does not break these tests.
    static std::string Tutor(int32_t id) { return TextResLang::get(TextResGroupEnum::GuiTutor, id); }
    UITutorSystem* m_Tutor = nullptr;
};

TEST_F(UITutorSystemTest, BubbleSitsTwentyUnitsBesideTheTargetAndDrawsAboveTheLayer) {
    struct Case {
        bool left;
        engine::Vector2 pivot;
        engine::Vector2 position;  // relative to the target, pivot and anchors unchanged
    };
    // On the left, pivot x 1 puts the bubble's right edge at -120; with the gap of 20 the target's
    // edge lies at -100. The right case mirrors this with pivot x 0 at 120.
    const Case cases[] = {{true, {1, 0.5f}, {-120, 0}}, {false, {0, 0.5f}, {120, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left ? "left" : "right");
        // Showing the large panel without a target turns on both the panel and its effect, so the
        // checks below that they are off prove that the mini message hid them.
        m_Tutor->ShowDetailMessage(nullptr, 6);
        m_Tutor->ShowMiniDetailMessage(Rect(m_Real->gameObject()), 8, c.left);
        engine::RectTransform* bubble = m_Tutor->m_MiniDetailPanel.Get();
        EXPECT_TRUE(bubble->gameObject()->activeSelf());
        EXPECT_EQ(m_Tutor->m_MiniDetailText->text(), Tutor(8));
        EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
        EXPECT_FALSE(m_Tutor->m_DetailFX->gameObject()->activeSelf());
        ASSERT_EQ(bubble->parent(), m_Tutor->transform());
        // Later siblings draw over earlier ones, so the last index under the overlay means on top.
        EXPECT_EQ(bubble->GetSiblingIndex(), static_cast<int>(m_Tutor->transform()->childCount()) - 1);
        // Read back in the target's space: where the placement put it.
        bubble->SetParent(m_Real->transform(), true);
        // The reparenting kept the world placement, which makes the anchored position an offset
        // from the target. That conversion can leave rounding errors, hence the tolerance on x and
        // y.
        EXPECT_EQ(bubble->pivot(), c.pivot);
        EXPECT_NEAR(bubble->anchoredPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(bubble->anchoredPosition().y, c.position.y, 1e-3);
        // Put the bubble back under the overlay, or the next round would start with it as a child
        // of the target.
        bubble->SetParent(m_Tutor->transform(), true);
    }
    // Without a target the bubble goes to the centre of its parent.
    m_Tutor->ShowMiniDetailMessage(nullptr, 9, false);
    EXPECT_EQ(m_Tutor->m_MiniDetailPanel->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(m_Tutor->m_MiniDetailPanel->anchorMin(), engine::Vector2(0.5f, 0.5f));
}

TEST_F(UITutorSystemTest, LargePanelShowsItsEffectOnlyWithoutATargetAndHidesTheBubble) {
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget);
        // The bubble must be showing first, otherwise the check that it is hidden would pass
        // without the large panel doing anything.
        m_Tutor->ShowMiniDetailMessage(nullptr, 9, false);
        m_Tutor->ShowDetailMessage(withTarget ? Rect(m_Real->gameObject()) : nullptr, 7);
        EXPECT_TRUE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
        EXPECT_EQ(m_Tutor->m_DetailText->text(), Tutor(7));
        EXPECT_EQ(m_Tutor->m_DetailFX->gameObject()->activeSelf(), !withTarget);
        EXPECT_FALSE(m_Tutor->m_MiniDetailPanel->gameObject()->activeSelf());
    }
    // The loop's last round has no target, so the effect is on here. Hiding the panel has to leave
    // it on, which a starting value of off could not show.
    const bool fx = m_Tutor->m_DetailFX->gameObject()->activeSelf();
    m_Tutor->HideDetailMessage();
    EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
    EXPECT_EQ(m_Tutor->m_DetailFX->gameObject()->activeSelf(), fx);
}

TEST_F(UITutorSystemTest, LayerOnlyDarkensAndTheBackgroundButtonDecidesWhereClicksGo) {
    m_Tutor->ShowBlockLayer();
    EXPECT_EQ(m_Tutor->m_BlockLayer->color(), engine::Color(0, 0, 0, 0.6f));
    m_Tutor->HideBlockLayer();
    // Hiding only takes the alpha from 0.6 to 0; the layer object itself stays active.
    EXPECT_EQ(m_Tutor->m_BlockLayer->color(), engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(m_Tutor->m_BlockLayer->gameObject()->activeInHierarchy());

    m_Tutor->EnableBGButton();
    // The click aims at the real button, and the result names the object that took it.
    const engine::UIPressResult held = engine::UIDriver::Click("/Canvas/Screen/Real");
    ASSERT_TRUE(held.ok) << held.error;
    EXPECT_EQ(held.clickedPath, "/Canvas/Tutor/Background");
    EXPECT_TRUE(m_Tutor->m_BGClicked);
    EXPECT_EQ(m_RealClicks, 0);

    // The same click on the same spot now gets through, taking m_RealClicks from 0 to 1.
    m_Tutor->DisableBGButton();
    EXPECT_FALSE(m_Tutor->m_BGButton->interactable());
    Click("/Canvas/Screen/Real");
    EXPECT_EQ(m_RealClicks, 1);
}

TEST_F(UITutorSystemTest, ButtonCopyIsPlacedOverTheTargetFramedAndCarriesNoCopiedListener) {
    // A binding authored in the scene on the real button.
    engine::BoundListener bound;
    bound.targetPath = "Tutor";
    bound.componentType = "UITutorSystem";
    bound.methodName = "BGButtonClicked";
    bound.target = m_Tutor;
    bound.method = engine::TypeOf<UITutorSystem>()->FindMethod("BGButtonClicked", engine::ArgKind::None);
    // An unresolved method would leave the binding unable to fire, and the m_BGClicked check at
    // the end would then prove nothing.
    ASSERT_NE(bound.method, nullptr);
    m_Real->onClick().BoundListeners().push_back(bound);
    m_Real->gameObject()->SetActive(false);  // a hidden control still gives a shown copy
    engine::Button* copy = m_Tutor->DuplicateTargetUIButton(m_Real, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), m_Tutor->transform());
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), static_cast<int>(m_Tutor->transform()->childCount()) - 1);
    EXPECT_EQ(copy->transform()->position(), m_Real->transform()->position());
    EXPECT_EQ(Rect(copy->gameObject())->sizeDelta(), Rect(m_Real->gameObject())->sizeDelta());
    EXPECT_EQ(copy->transform()->localPosition().z, 0.0f);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_TRUE(copy->interactable());
    // The frame is the copy's only child; the unchecked cast below relies on there being one.
    ASSERT_EQ(copy->transform()->childCount(), 1u);
    auto* frame = static_cast<engine::RectTransform*>(copy->transform()->GetChild(0));
    EXPECT_EQ(frame->anchoredPosition(), m_Tutor->m_TutorFXTemplate->anchoredPosition());
    EXPECT_EQ(frame->sizeDelta(), m_Tutor->m_TutorFXTemplate->sizeDelta());
    EXPECT_EQ(frame->localScale(), engine::Vector3(1, 1, 1));
    // Only the copy's own destroy listener: the real button's never run.
    EXPECT_EQ(copy->onClick().BoundListenerCount(), 0u);
    EXPECT_EQ(copy->onClick().RuntimeListenerCount(), 1u);
    // Cleared so that only a binding carried over from the real button could set it during the
    // press.
    m_Tutor->m_BGClicked = false;
    // A bare copy does not forward its click. The forwarding seen in the next test comes from the
    // step routine.
    copy->Press();
    EXPECT_EQ(m_RealClicks, 0);
    EXPECT_FALSE(m_Tutor->m_BGClicked);
}

TEST_F(UITutorSystemTest, TargetStepForwardsTheClickOnceAndIgnoresTheBackground) {
    // With the background button on and the flag cleared, the later click really lands there, so
    // the step is shown to ignore a click that was registered.
    m_Tutor->EnableBGButton();
    m_Tutor->m_BGClicked = false;
    const engine::RoutineHandle step =
        m_Tutor->StartRoutine(m_Tutor->ShowBlockMessageWithTargetButton(16, m_Real, false, false));
    Step();
    EXPECT_EQ(m_Tutor->m_DetailText->text(), Tutor(16));
    EXPECT_FALSE(m_Tutor->m_DetailFX->gameObject()->activeSelf());

    Click("/Canvas/Tutor/Background");
    // Several frames give a step that wrongly listened to the background time to end.
    Step(3);
    EXPECT_TRUE(m_Tutor->m_BGClicked);
    EXPECT_TRUE(step.IsRunning());
    EXPECT_EQ(m_RealClicks, 0);

    Click(kCopyPath);
    EXPECT_EQ(m_RealClicks, 1);  // the forward, at the click
    Step();
    EXPECT_EQ(engine::UIDriver::Find(kCopyPath), nullptr);
    EXPECT_FALSE(step.IsRunning());
    EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
    // Still 1 after the step has ended: finishing does not forward the click a second time.
    EXPECT_EQ(m_RealClicks, 1);
}

TEST_F(UITutorSystemTest, PureStepEndsOnItsCopyOrTheBackgroundAndNeverRunsTheRealButton) {
    engine::GameObject* plain = MakeRect("Plain", m_Screen, {300, 100}, {80, 80});
    struct Case {
        const char* name;
        engine::RectTransform* location;
        const char* click;         // what ends the step
        const char* copy;          // the copy laid over the screen, if any
    };
    // Only the target with a button ends on its copy. A plain element also gets a copy but ends on
    // the background, and with no target there is no copy at all.
    const Case cases[] = {
        {"button", Rect(m_Real->gameObject()), kCopyPath, kCopyPath},
        {"element", Rect(plain), "/Canvas/Tutor/Background", "/Canvas/Tutor/Plain (Clone)"},
        {"none", nullptr, "/Canvas/Tutor/Background", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // If the step did not clear this flag, it would end before any click, and the running
        // check two frames later would fail.
        m_Tutor->m_BGClicked = true;  // left over from an earlier step
        const engine::RoutineHandle step =
            m_Tutor->StartRoutine(m_Tutor->ShowPureBlockMessage(21, engine::Ref(c.location), false, false));
        Step(2);
        EXPECT_TRUE(step.IsRunning());
        EXPECT_EQ(m_Tutor->m_DetailFX->gameObject()->activeSelf(), c.location == nullptr);
        if (c.copy) EXPECT_NE(engine::UIDriver::Find(c.copy), nullptr);
        Click(c.click);
        Step(2);
        EXPECT_FALSE(step.IsRunning());
        if (c.copy) EXPECT_EQ(engine::UIDriver::Find(c.copy), nullptr);
        EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
        EXPECT_TRUE(m_Tutor->m_BGButton->gameObject()->activeSelf());
        // The counter is not reset between rounds, so this covers the earlier cases too.
        EXPECT_EQ(m_RealClicks, 0);
    }
}

TEST_F(UITutorSystemTest, CustomStepShowsItsTextAndEndsOnTheBackground) {
    m_Tutor->m_BGClicked = true;
    const engine::RoutineHandle step = m_Tutor->StartRoutine(m_Tutor->ShowCustomBlockMessage("Hold on"));
    Step(2);
    EXPECT_TRUE(step.IsRunning());
    EXPECT_EQ(m_Tutor->m_DetailText->text(), "Hold on");
    EXPECT_TRUE(m_Tutor->m_DetailFX->gameObject()->activeSelf());
    Click("/Canvas/Tutor/Background");
    Step();
    EXPECT_FALSE(step.IsRunning());
    EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
}

TEST_F(UITutorSystemTest, TargetStepWithoutItsButtonWarnsOnceAndEndsAtOnce) {
    // The capture has to exist before the step runs in order to count its warning.
    engine::LogCapture log;
    m_Tutor->m_LessonName = "TutorUpgradeCharLevel";
    engine::Object::DestroyImmediate(m_Real->gameObject());
    const size_t children = m_Tutor->transform()->childCount();
    const engine::RoutineHandle step =
        m_Tutor->StartRoutine(m_Tutor->ShowBlockMessageWithTargetButton(19, engine::Ref<engine::Button>(), false, false));
    Step();
    EXPECT_FALSE(step.IsRunning());
    // The warning joins m_LessonName with the step's text id, here 19.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "TutorUpgradeCharLevel step 19"), 1);
    EXPECT_FALSE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
    EXPECT_EQ(m_Tutor->transform()->childCount(), children);  // no copy made
}

TEST_F(UITutorSystemTest, WithoutABubbleMiniMessagesShowNothing) {
    // The overlay from SetUp is removed at once, so paths under /Canvas/Tutor can only resolve to
    // the new one.
    engine::Object::DestroyImmediate(m_Tutor->gameObject());
    m_Tutor = MakeOverlay(false);
    m_Tutor->ShowDetailMessage(nullptr, 6);
    m_Tutor->ShowMiniDetailMessage(Rect(m_Real->gameObject()), 8, true);
    EXPECT_TRUE(m_Tutor->m_DetailPanel->gameObject()->activeSelf());
    // Text 6 rather than 8: without a bubble, the mini message leaves the large panel and its text
    // as they were.
    EXPECT_EQ(m_Tutor->m_DetailText->text(), Tutor(6));
    // A mini step still shows its copy and ends on it.
    const engine::RoutineHandle step =
        m_Tutor->StartRoutine(m_Tutor->ShowBlockMessageWithTargetButton(17, m_Real, true, false));
    Step();
    Click("/Canvas/Tutor/Real (Clone)");
    Step();
    EXPECT_FALSE(step.IsRunning());
    EXPECT_EQ(m_RealClicks, 1);
}

TEST_F(UITutorSystemTest, OverlayGoneWhileAStepWaitsLeavesNothingDangling) {
    m_Tutor->StartRoutine(m_Tutor->ShowBlockMessageWithTargetButton(16, m_Real, false, false));
    Step();
    // The pointer is taken while the step still waits, because the press below must reach this
    // copy after the routine has stopped.
    engine::Button* copy = engine::UIDriver::Find(kCopyPath)->GetComponent<engine::Button>();
    m_Tutor->gameObject()->SetActive(false);  // stops the step
    // Reactivating does not resume the stopped step, yet its copy remains and still forwards the
    // press.
    m_Tutor->gameObject()->SetActive(true);
    copy->Press();  // the step's mark outlives its routine
    EXPECT_EQ(m_RealClicks, 1);
    // Destroy is deferred, unlike DestroyImmediate, so frames must pass before the overlay can be
    // expected to be gone.
    engine::Object::Destroy(m_Tutor->gameObject());
    Step(3);
    EXPECT_EQ(engine::UIDriver::Find("/Canvas/Tutor"), nullptr);
}

}  // namespace
}  // namespace tutor_test
