// The input blocker and the toast: their records, darkening, and the toast's
// fades over unscaled time and its wait over scaled time.

#include "PopupFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"

namespace popups_test {
namespace {

using engine::LogLevel;

TEST_F(PopupFixture, TheBlockerDarkensWithTheAuthoredAlphaAndShowsTheWaitOnRequest) {
    struct Case {
        bool darken, wait;
        float alpha;
    };
    const Case cases[] = {{false, false, 0.0f}, {true, false, 160.0f}, {true, true, 160.0f}, {false, true, 0.0f}};
    PopupPanel* hub = CommonHub();
    PopupBlockInputPanel* b = hub->GetBlockInputPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.darken << c.wait);
        hub->PopupBlockInput(c.darken, c.wait);
        ASSERT_TRUE(b->IsDisplay());
        EXPECT_EQ(b->m_Image->color(), engine::Color(0, 0, 0, c.alpha));
        EXPECT_EQ(b->m_WaitPanel->activeSelf(), c.wait);
        EXPECT_TRUE(b->m_Image->raycastTarget()) << "transparent or not, it catches input";
        hub->HideBlockInput();
        EXPECT_FALSE(b->IsDisplay());
        b->m_WaitPanel->SetActive(false);
    }
}

// A blocker or toast given another class's record used to read it as its own.
TEST_F(PopupFixture, ABlockerOrToastGivenAnotherRecordClassLogsAnErrorAndShowsNothing) {
    PopupPanel* hub = CommonHub();
    const PopupInfoPtr records[] = {nullptr, std::make_shared<ConfirmPanel::ConfirmPopupInfo>()};
    PopupBase* popups[] = {hub->GetBlockInputPanel(), hub->GetToastMessagePanel()};
    for (PopupBase* p : popups) {
        for (const PopupInfoPtr& r : records) {
            engine::LogCapture log;
            p->Display(r);
            EXPECT_FALSE(p->IsDisplay()) << p->gameObject()->GetName();
            EXPECT_EQ(log.Count(LogLevel::Error, "Display needs a"), 1) << p->gameObject()->GetName();
        }
    }
}

class ToastTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_Hub = CommonHub();
        m_Toast = m_Hub->GetToastMessagePanel();
    }
    float Alpha() const { return m_Toast->m_CanvasGroup->alpha(); }
    // Frames until the toast is hidden (at most `limit`).
    int FramesUntilHidden(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!m_Toast->IsDisplay()) return i;
        }
        return -1;
    }
    PopupPanel* m_Hub = nullptr;
    ToastMessagePanel* m_Toast = nullptr;
};

TEST_F(ToastTest, FadesInStaysForItsTimeAndFadesOut) {
    m_Hub->ToastMessage("Saved", 1.0f);
    ASSERT_TRUE(m_Toast->IsDisplay());
    EXPECT_EQ(m_Toast->m_Msg->text(), "Saved");
    EXPECT_TRUE(m_Toast->m_IsStarting);
    float last = Alpha();
    int frames = 0;
    while (m_Toast->m_IsStarting && frames < 200) {
        Step();
        ++frames;
        EXPECT_GE(Alpha(), last);
        last = Alpha();
    }
    EXPECT_EQ(Alpha(), 1.0f);
    // lerp at 6 per second from 0 to 0.99 takes ln(100)/0.1 ≈ 46 frames of 1/60 s.
    EXPECT_NEAR(frames, 46, 2);
    Step(55);
    EXPECT_TRUE(m_Toast->IsDisplay()) << "still within its second";
    EXPECT_FALSE(m_Toast->m_IsClosing);
    Step(10);
    EXPECT_TRUE(m_Toast->m_IsClosing);
    EXPECT_GT(FramesUntilHidden(100), 0);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(m_Toast->m_IsClosing);
}

TEST_F(ToastTest, TheWaitCountsScaledTimeAndTheFadesUnscaledTime) {
    m_Hub->ToastMessage("Paused", 0.5f);
    engine::Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(Alpha(), 1.0f) << "the fade-in runs on unscaled time";
    Step(300);
    EXPECT_TRUE(m_Toast->IsDisplay()) << "the end wait does not run while time stands still";
    EXPECT_FALSE(m_Toast->m_IsClosing);
    engine::Time::SetTimeScale(1);
    EXPECT_GT(FramesUntilHidden(200), 0);
}

TEST_F(ToastTest, ASecondToastRestartsTheFadeInAndTheFirstWaitStillEndsIt) {
    m_Hub->ToastMessage("first", 2.0f);
    Step(60);  // faded in; the first end wait runs until about frame 166
    ASSERT_FALSE(m_Toast->m_IsStarting);
    m_Hub->ToastMessage("second", 10.0f);
    EXPECT_EQ(m_Toast->m_Msg->text(), "second");
    EXPECT_EQ(Alpha(), 0.0f) << "restarts from alpha 0";
    EXPECT_TRUE(m_Toast->m_IsStarting);
    Step(50);  // the new fade-in has ended (about frame 107); the first wait has not
    EXPECT_FALSE(m_Toast->m_IsStarting);
    const int hidden = FramesUntilHidden(200);
    ASSERT_GT(hidden, 0);
    EXPECT_LT(hidden, 120) << "the first pending wait ends the toast long before the second's ten seconds";
    // Its deactivation cancelled the second wait: a later toast is not cut short by it.
    m_Hub->ToastMessage("third", 20.0f);
    Step(700);
    EXPECT_TRUE(m_Toast->IsDisplay());
}

TEST_F(ToastTest, HideFadesOutFromTheNextFrameRatherThanVanishing) {
    m_Hub->ToastMessage("bye", 30.0f);
    Step(60);
    m_Toast->Hide();
    EXPECT_TRUE(m_Toast->IsDisplay());
    EXPECT_EQ(Alpha(), 1.0f);
    Step(2);
    EXPECT_TRUE(m_Toast->m_IsClosing);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_GT(FramesUntilHidden(100), 0);
}

}  // namespace
}  // namespace popups_test
