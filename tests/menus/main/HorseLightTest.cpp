// The marquee: the scrolling strip with its pending and repeated queues on
// a small hand-built bar, and the top bar's driver on the main menu scene
// (the pauses of one server row, an empty text, no server data) with the
// server's texts and the name tables as outside input.

#include <memory>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/main/UIHorseLight.h"
#include "profile/offline/RandomNameData.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/HorseLightData.h"

namespace menus_test {
namespace {

// A bar 100 px wide scrolling at 80 px/s in frames of 1/8 s (10 px a
// frame, exact in floating point); labels of font size 20 are 10 px a
// character, so "abcd" (40 px) leaves after (100 + 40) / 10 frames.
class HorseLightStrip : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;
    void SetUp() override { Build(80); }
    void Build(int32_t speed) {
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        // On a canvas, whose update places every rect again from its anchored values.
        engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* bar = engine::GameObject::Create<engine::RectTransform>("MsgBar", canvas->transform());
        bar->SetActive(false);
        engine::GameObject* strip = engine::GameObject::Create<engine::RectTransform>("Layout", bar->transform());
        engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("MsgLabel", strip->transform());
        m_Template = label->AddComponent<engine::UIText>();
        m_Template->SetFontSize(20);
        m_Bar = bar->AddComponent<UIHorseLight>();
        m_Bar->movingLabelTemplate = engine::Ref<engine::UIText>(m_Template);
        m_Bar->layoutParent = engine::Ref<engine::Transform>(strip->transform());
        m_Bar->uiWidth = 100;
        m_Bar->movingSpeed = speed;
        bar->SetActive(true);
        m_Strip = strip->transform();
    }
    void TearDown() override { m_App.reset(); }
    static void Step() { engine::Application::StepFrame(kDt); }
    // The text on the strip now, or "" when none.
    std::string Shown() const {
        if (m_Bar->textObjectList.empty()) return "";
        const engine::UIText* t = m_Bar->textObjectList.front().Get();
        return t ? t->text() : "<gone>";
    }
    int32_t LabelId() const {
        const engine::UIText* t = m_Bar->textObjectList.empty() ? nullptr : m_Bar->textObjectList.front().Get();
        return t ? t->GetInstanceID() : 0;
    }
    // Steps until the label on the strip has changed `changes` times; the
    // texts of the labels in turn ("" while none).
    std::vector<std::string> Sequence(int changes) {
        std::vector<std::string> seen{Shown()};
        int32_t id = LabelId();
        for (int f = 0; f < 2000 && int(seen.size()) <= changes; ++f) {
            Step();
            if (LabelId() != id) seen.push_back(Shown()), id = LabelId();
        }
        return seen;
    }

    std::unique_ptr<engine::Application> m_App;
    UIHorseLight* m_Bar = nullptr;
    engine::UIText* m_Template = nullptr;
    engine::Transform* m_Strip = nullptr;
};

TEST_F(HorseLightStrip, TheAuthoredTemplateIsSwappedForAHiddenCopyAndALabelCrossesTheBarOnce) {
    // The authored label under the strip never scrolls: an inactive copy
    // of the same name outside the strip is the template now.
    Step();
    EXPECT_EQ(m_Strip->childCount(), 0);
    engine::UIText* templ = m_Bar->movingLabelTemplate.Get();
    ASSERT_NE(templ, nullptr);
    EXPECT_NE(templ, m_Template);
    EXPECT_EQ(templ->gameObject()->GetName(), "MsgLabel");
    EXPECT_FALSE(templ->gameObject()->activeSelf());
    EXPECT_EQ(templ->gameObject()->hideFlags, engine::HideFlags::HideInHierarchy);
    EXPECT_EQ(m_Bar->m_LayoutOffset, -100.0f);

    ASSERT_TRUE(m_Bar->InsertInstMessage("abcd"));
    EXPECT_FALSE(m_Bar->InsertInstMessage("lost"));  // a label scrolls: dropped
    int frames = 0;
    float lastX = 1e9f;
    while (m_Bar->IsShowingMessage() && frames < 1000) {
        Step();
        ++frames;
        if (m_Bar->IsShowingMessage()) {
            // Right to left, where the offset says, after the canvas update.
            EXPECT_FLOAT_EQ(m_Strip->localPosition().x, -m_Bar->m_LayoutOffset) << "frame " << frames;
            EXPECT_LT(m_Strip->localPosition().x, lastX) << "frame " << frames;
            lastX = m_Strip->localPosition().x;
        }
    }
    // (100 + 40) px at 10 px a frame.
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(m_Bar->m_LayoutOffset, -100.0f);
    EXPECT_TRUE(m_Bar->m_PendingMsg.empty());
    EXPECT_TRUE(m_Bar->m_LoopMsg.empty());
    Step();
    EXPECT_EQ(m_Strip->childCount(), 0);  // the label was destroyed
}

TEST_F(HorseLightStrip, PendingMessagesStartWhenTheLabelLeavesAndLoopedOnesComeBackInTurn) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, bool>> inserts;  // text, looped; in order, while the first scrolls
        std::vector<std::string> expect;                      // the texts on the strip in turn ("" none)
    };
    const std::vector<Row> rows = {
        {"pending, first in first out", {{"one", false}, {"two", false}, {"tre", false}}, {"one", "two", "tre", ""}},
        {"looped after the pending", {{"one", false}, {"L1", true}, {"L2", true}}, {"one", "L1", "L2", "L1", "L2", "L1"}},
        {"a looped one shown at once still repeats", {{"L1", true}, {"two", false}}, {"L1", "two", "L1", "L1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        Step();
        for (const auto& [text, loop] : r.inserts) m_Bar->InsertMessage(text, loop);
        const std::vector<std::string> seen = Sequence(int(r.expect.size()) - 1);
        // A removed label is replaced in the same frame: no empty frame between two texts.
        EXPECT_EQ(seen, r.expect);
    }
}

TEST_F(HorseLightStrip, CleaningDropsThePendingMessagesOnlyAndANegativeSpeedStandsStill) {
    Step();
    m_Bar->InsertMessage("one", false);
    m_Bar->InsertMessage("two", false);
    m_Bar->InsertMessage("L1", true);
    m_Bar->CleanPendingMessage();
    EXPECT_EQ(Sequence(2), (std::vector<std::string>{"one", "L1", "L1"}));

    TearDown();
    Build(-50);
    EXPECT_EQ(m_Bar->movingSpeed, 0);
    m_Bar->InsertInstMessage("abcd");
    for (int f = 0; f < 30; ++f) Step();
    EXPECT_EQ(Shown(), "abcd");
    EXPECT_EQ(m_Bar->m_LayoutOffset, -100.0f);
}

std::shared_ptr<HorseLightData> MarqueeRow(const char* a, const char* b, const char* c, int32_t loopWait) {
    auto row = std::make_shared<HorseLightData>();
    row->Paragraph1 = std::string(a);
    row->Paragraph2 = std::string(b);
    row->Paragraph3 = std::string(c);
    row->LoopWaitSecond = loopWait;
    return row;
}

UIMainMenuTopBar::NameList Names(std::vector<std::string> names) {
    auto list = std::make_shared<std::vector<std::shared_ptr<RandomNameData>>>();
    for (std::string& n : names) {
        auto row = std::make_shared<RandomNameData>();
        row->nameStr = std::move(n);
        list->push_back(row);
    }
    return list;
}

// The driver on the menu scene, stepped at 20 frames a second. The bar
// scrolls fast so that a message takes about a second.
class MarqueeTest : public MainMenuFixture {
protected:
    static constexpr double kDt = 0.05;
    struct Shown {
        double at;         // game seconds since the menu's first frame when the label appeared
        std::string text;  // its text
    };
    struct Hidden {
        double at;  // when the bar was hidden after a message
    };
    void LoadMarquee(std::vector<std::shared_ptr<HorseLightData>> rows) {
        MakeProfile();
        ConnectionManager::Instance()->m_HorseLightDataList = std::move(rows);
        LoadMenu([&] { m_Top->m_MsgBar->movingSpeed = 600; });
        Frame();  // the bar's first frame: the driver starts
        m_T0 = engine::Time::time();
        m_Top->SetNameTables(Names({"Iron"}), Names({"Fist"}));
    }
    void Frame() {
        engine::Application::StepFrame(kDt);
        UIHorseLight* bar = m_Top->m_MsgBar.Get();
        const engine::UIText* label = bar->textObjectList.empty() ? nullptr : bar->textObjectList.front().Get();
        const double now = engine::Time::time() - m_T0;
        if (label && label != m_LastLabel) m_Shown.push_back({now, label->text()});
        m_LastLabel = label;
        const bool active = bar->gameObject()->activeSelf();
        if (m_WasActive && !active) m_Hidden.push_back({now});
        if (!m_WasActive && active) m_ActivatedAt.push_back(now);
        m_WasActive = active;
    }
    void RunFor(double seconds) {
        const double until = engine::Time::time() + seconds;
        while (engine::Time::time() < until) Frame();
    }
    // The texts of the first `n` messages shown (all when fewer).
    std::vector<std::string> Texts(size_t n = SIZE_MAX) const {
        std::vector<std::string> texts;
        for (const Shown& s : m_Shown)
            if (texts.size() < n) texts.push_back(s.text);
        return texts;
    }

    double m_T0 = 0;
    const engine::UIText* m_LastLabel = nullptr;
    bool m_WasActive = false;
    std::vector<Shown> m_Shown;
    std::vector<Hidden> m_Hidden;
    std::vector<double> m_ActivatedAt;
};

TEST_F(MarqueeTest, OneRowShowsItsThreeTextsTenSecondsApartThenWaitsItsLoopPause) {
    LoadMarquee(std::vector{MarqueeRow("A {0}", "B {0}", "C {0}", 25)});
    EXPECT_FALSE(m_Top->m_MsgBar->gameObject()->activeSelf());
    RunFor(95);
    ASSERT_GE(m_Shown.size(), 5u);
    EXPECT_EQ(Texts(5),
              (std::vector<std::string>{"A IronFist", "B IronFist", "C IronFist", "A IronFist", "B IronFist"}));
    // The first message is placed 10 s after the first frame, the bar hidden.
    EXPECT_NEAR(m_Shown[0].at, 10.0, kDt * 1.5);
    ASSERT_GE(m_ActivatedAt.size(), 1u);
    EXPECT_NEAR(m_ActivatedAt[0] - m_Shown[0].at, 1.0, kDt * 1.5);  // faded in about a second later
    // The pause from the bar's hiding to the next message: 10 s, and the
    // row's 25 s before its first text comes round again.
    const std::vector<double> pauses = {10, 10, 25, 10};
    ASSERT_GE(m_Hidden.size(), pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i)
        EXPECT_NEAR(m_Shown[i + 1].at - m_Hidden[i].at, pauses[i], kDt * 1.5) << "pause " << i;
    EXPECT_EQ(m_Top->msgList.size(), 3u);
}

TEST_F(MarqueeTest, AnEmptyTextIsSkippedAfterASecondAndNoServerDataKeepsTheBarHidden) {
    struct Row {
        const char* what;
        std::vector<std::shared_ptr<HorseLightData>> rows;
        std::vector<std::string> expect;  // the first texts shown
        double fadeInAfter;               // from the first message to the bar's fade-in (-1: never shown)
    };
    const std::vector<Row> rows = {
        {"three texts", std::vector{MarqueeRow("A", "B", "C", 10)}, {"A", "B", "C"}, 1.0},
        {"the second empty", std::vector{MarqueeRow("A", "", "C", 10)}, {"A", "C", "A"}, 2.0},
        {"no server data", {}, {}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        m_Shown.clear(), m_Hidden.clear(), m_ActivatedAt.clear(), m_LastLabel = nullptr, m_WasActive = false;
        LoadMarquee(r.rows);
        RunFor(45);
        EXPECT_EQ(Texts(r.expect.size()), r.expect);
        if (r.fadeInAfter < 0) {
            EXPECT_TRUE(m_ActivatedAt.empty());
            EXPECT_FALSE(m_Top->m_MsgBar->gameObject()->activeSelf());
        } else {
            ASSERT_FALSE(m_ActivatedAt.empty());
            EXPECT_NEAR(m_ActivatedAt[0] - m_Shown[0].at, r.fadeInAfter, kDt * 1.5);
        }
    }
}

TEST_F(MarqueeTest, ASlotBuiltOnceIsNotRebuiltByALaterServerReply) {
    LoadMarquee(std::vector{MarqueeRow("A", "B", "C", 10)});
    RunFor(11);
    ConnectionManager::Instance()->m_HorseLightDataList = std::vector{MarqueeRow("X", "Y", "Z", 10)};
    RunFor(40);
    ASSERT_GE(m_Shown.size(), 3u);
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"A", "B", "C"}));
}

// The server's text is a format only while the formatter takes it; a
// refused one shows as sent with each "{0}" filled, one warning per slot.
TEST(MarqueeFormat, ARefusedTextShowsAsSentWithItsNameAndWarnsOncePerSlot) {
    struct Row {
        const char* text;
        const char* expect;  // with the name "Ace"
        bool refused;
    };
    const std::vector<Row> rows = {
        {"Welcome {0}!", "Welcome Ace!", false},
        {"{{{0}}} wins", "{Ace} wins", false},
        {"no name here", "no name here", false},
        {"stray { brace {0}", "stray { brace Ace", true},
        {"closing } only", "closing } only", true},
        {"{0} beat {1}", "Ace beat {1}", true},
        {"{0}{0} {{ {", "AceAce {{ {", true},
        {"{0,6}!", "   Ace!", false},
    };
    engine::Application app;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        UIMainMenuTopBar::MsgSlot slot{r.text, engine::DateTime::Now(), 10, 10};
        engine::LogCapture log;
        std::string first, second;
        EXPECT_NO_THROW(first = UIMainMenuTopBar::FormatMessage(slot, "Ace"));
        EXPECT_NO_THROW(second = UIMainMenuTopBar::FormatMessage(slot, "Ace"));
        EXPECT_EQ(first, r.expect);
        EXPECT_EQ(second, r.expect);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), r.refused ? 1 : 0);
    }
}

TEST_F(MarqueeTest, ARefusedTextDoesNotEndTheMarqueeAndAnEmptyNameTableLeavesItsHalfEmpty) {
    LoadMarquee(std::vector{MarqueeRow("{1} by {0", "Hi {0}", "Bye {0}", 10)});
    engine::LogCapture log;
    m_Top->SetNameTables(Names({}), Names({"Fist"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    RunFor(60);
    ASSERT_GE(m_Shown.size(), 4u);
    EXPECT_EQ(Texts(4),
              (std::vector<std::string>{"{1} by {0", "Hi Fist", "Bye Fist", "{1} by {0"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // the refused slot, shown twice
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);    // the table, once

    engine::LogCapture both;
    m_Top->SetNameTables(Names({}), nullptr);
    EXPECT_EQ(both.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(m_Top->RandomPlayerName(), "");
}

}  // namespace
}  // namespace menus_test
