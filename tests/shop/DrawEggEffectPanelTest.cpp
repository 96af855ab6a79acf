// The egg draw's presentation on a real hub and top bar: the eggs shown and
// their ball types, the long and short openings with their sounds, the
// draw-again buttons (ignored while opening, and without goldcoins), and
// collecting, also in the middle of the opening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/time/Time.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

// MoreTemplates supplies the popup under test, SetUp puts the hub and the top bar on one canvas,
// and Show opens the popup with handlers that just count their calls. Times are engine time
// measured from m_T0, which Show sets.
class DrawEggEffectPanelTest : public ShopFixture {
protected:
    std::vector<PopupBase*> MoreTemplates() override {
        auto* popup = Popups::Template<DrawEggEffectPanel>("DrawEggEffectPanel");
        engine::GameObject* root = popup->gameObject();
        popup->m_Layout = engine::Ref<engine::Transform>(Rect("Layout", root)->transform());
        engine::GameObject* egg = Rect("Egg", root);
        egg->SetActive(false);
        auto* slot = egg->AddComponent<DrawEggEffectSlot>();
        slot->m_RareMarker = engine::Ref<engine::GameObject>(Rect("Rare", egg));
        popup->m_EggTemplate = engine::Ref<DrawEggEffectSlot>(slot);
        engine::GameObject* icon = Rect("Icon", root);
        icon->SetActive(false);
        auto* inv = icon->AddComponent<UIInvItemSlot>();
        inv->m_CashIcon = engine::Ref<engine::GameObject>(Rect("Cash", icon));
        popup->m_InvItemTemplate = engine::Ref<UIInvItemSlot>(inv);
        // The recorder reports a clip by its name, and the tests look for exactly these two names.
        m_Start.SetName("EggStart");
        m_Break.SetName("EggBreak");
        // The template refers to the fixture's own clips, so they are members and live as long as
        // the test.
        popup->m_EggStartSound = engine::Ref<engine::AudioClip>(&m_Start);
        popup->m_EggBreakSound = engine::Ref<engine::AudioClip>(&m_Break);
        return {popup};
    }
    void SetUp() override {
        ShopFixture::SetUp();
        engine::GameObject* canvas = Rect("2DCanvas");
        m_Bar = Popups::TopBar();
        m_Bar->gameObject()->transform()->SetParent(canvas->transform());
        m_Bar->m_CashText = engine::Ref<engine::UIText>(Text("CashText", m_Bar->gameObject()));
        m_Bar->m_UnitFace = engine::Ref<engine::Component>(Rect("Face", m_Bar->gameObject())->transform());
        m_Hub->transform()->SetParent(canvas->transform());
    }
    // Prizes of the given groups (cash for group 1, items otherwise).
    std::vector<std::shared_ptr<EggPoolData>> Prizes(const std::vector<int32_t>& groups) {
        std::vector<std::shared_ptr<EggPoolData>> list;
        for (int32_t g : groups) {
            auto p = std::make_shared<EggPoolData>();
            p->GroupId = g;
            // Group 1 gives cash and each other group gives goldcoin, 5 of either.
            p->ResourceType = std::string(g == 1 ? "cash" : "goldcoin");
            p->Qty = 5;
            list.push_back(p);
        }
        return list;
    }
    // The recorder is cleared and the time taken before the popup opens, so sounds of an earlier
    // case are not counted. Both cost handlers read m_Cost when called, so a test can change the
    // price while the popup is open.
    DrawEggEffectPanel* Show(const std::vector<int32_t>& groups) {
        engine::AudioRecorder::Clear();
        m_T0 = engine::Time::time();
        return m_Hub->PopupDrawEggEffectPanel(Prizes(groups), [this] { ++m_Again1; }, [this] { ++m_Again10; },
                                              [this] { return m_Cost; }, [this] { return m_Cost; }, [this] { ++m_Closed; });
    }
    // One-shot sounds as "clip@seconds since the display".
    std::vector<std::pair<std::string, float>> Sounds() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& r : engine::AudioRecorder::records())
            if (r.oneShot()) out.emplace_back(r.clip, r.time - m_T0);
        return out;
    }
    // Runs frames while the condition holds and returns the engine time that passed. The condition
    // is checked before each frame, and at the limit it returns without failing, so the caller's
    // own check has to notice. A condition that stays true runs exactly max frames.
    static float FramesWhile(const std::function<bool()>& going, int max = 1200) {
        const float t0 = engine::Time::time();
        for (int i = 0; i < max && going(); ++i) Frame();
        return engine::Time::time() - t0;
    }

    engine::AudioClip m_Start, m_Break;
    popups_test::RecordingTopBar* m_Bar = nullptr;
    float m_T0 = 0;
    int m_Again1 = 0, m_Again10 = 0, m_Closed = 0;
    int m_Cost = 20;
};

// One frame at 60 per second plus a millisecond for rounding, about 0.0177 s.
constexpr float kFrame = 1.0f / 60.0f + 1e-3f;

TEST_F(DrawEggEffectPanelTest, OpeningTimesAndSounds) {
    // Here open is the seconds each egg takes, breakAfter the delay from its start sound to its
    // break sound, and eggs the number shown. One prize takes 1.7 s; eleven prizes show ten eggs
    // at 0.8 s each, 8 s together.
    struct Case {
        std::vector<int32_t> groups;
        float open, breakAfter;
        size_t eggs;
    } cases[] = {{{1}, 1.7f, 1.2f, 1}, {{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 5}, 0.8f, 0.5f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups.size()) + " prizes");
        DrawEggEffectPanel* popup = Show(c.groups);
        ASSERT_TRUE(popup && popup->IsDisplay());
        EXPECT_TRUE(popup->m_Animating);
        const float took = FramesWhile([&] { return popup->m_Animating; });
        // Each egg's wait can end up to a frame late and the delays add up, so the tolerance grows
        // with the number of eggs.
        EXPECT_NEAR(took, c.open * float(c.eggs), kFrame * float(c.eggs));
        // About a second more, so that the exact count below also catches a sound that comes after
        // the opening.
        FramesWhile([] { return true; }, 60);
        const auto sounds = Sounds();
        ASSERT_EQ(sounds.size(), 2 * c.eggs);
        for (size_t i = 0; i < c.eggs; ++i) {
            float start = -1, crack = -1;
            for (const auto& [clip, t] : sounds) {
                // Takes the first start sound not earlier than this egg's turn, less the frame
                // tolerance. For egg 3 of the long case that is 0.8 * 3 - 4 * 0.0177, about 2.33
                // s, which leaves out egg 2's start near 1.6 s.
                if (clip == "EggStart" && start < 0 && t > c.open * float(i) - kFrame * float(i + 1)) start = t;
                if (clip == "EggBreak" && crack < 0 && t > c.open * float(i) + c.breakAfter - kFrame * float(i + 1)) crack = t;
            }
            // A sound that was not found stays at -1 and fails here: with both missing the
            // difference is 0, not 0.5 or 1.2.
            EXPECT_NEAR(crack - start, c.breakAfter, kFrame) << "egg " << i;
        }
        size_t shown = 0;
        for (size_t i = 0; i < popup->m_SpawnedEffectSlotList.size(); ++i) {
            const auto& egg = popup->m_SpawnedEffectSlotList[i];
            // Slots that are not in use may stay in the list inactive, so just the active ones
            // count.
            if (!egg->gameObject()->activeSelf()) continue;
            ++shown;
            EXPECT_EQ(egg->m_RareMarker->activeSelf(), false) << "hidden once the prize shows";
            EXPECT_TRUE(egg->m_InvItem->gameObject()->activeSelf());
        }
        EXPECT_EQ(shown, c.eggs) << "at most ten";
        popup->CollectAndLeave();
        // The next case must start from a closed popup.
        FramesWhile([&] { return popup->IsDisplay(); });
    }
}

TEST_F(DrawEggEffectPanelTest, BallTypesByGroup) {
    DrawEggEffectPanel* popup = Show({0, 2, 3, 7});
    std::vector<bool> rare;
    // Read before any frame runs, because a marker is hidden once its egg's prize shows. Groups 0
    // and 2 are plain, 3 and 7 rare.
    for (size_t i = 0; i < 4; ++i) rare.push_back(popup->m_SpawnedEffectSlotList[i]->m_RareMarker->activeSelf());
    EXPECT_EQ(rare, (std::vector<bool>{false, false, true, true}));
}

// Draw again: ignored while opening and with too few goldcoins; then the
// popup hides without its close handler and the handler runs 0.1 s later.
TEST_F(DrawEggEffectPanelTest, DrawAgainWaitsForTheOpeningAndTheGoldcoins) {
    DrawEggEffectPanel* popup = Show({1, 1});
    // Enough for the cost of 20, so the first press can be refused for the opening alone.
    m_Inv->goldcoin = 100;
    popup->OnButtonDraw1();
    EXPECT_TRUE(popup->IsDisplay()) << "ignored while opening";
    FramesWhile([&] { return popup->m_Animating; });
    m_Cost = 101;
    popup->OnButtonDraw10();
    EXPECT_TRUE(popup->IsDisplay()) << "too few goldcoins";
    // Exactly the 100 goldcoins held: a cost equal to the balance is accepted, while 101 was not.
    m_Cost = 100;
    popup->OnButtonDraw10();
    EXPECT_FALSE(popup->IsDisplay());
    // The handler has not run inside the press; it follows after the delay measured next.
    EXPECT_EQ(m_Again10, 0);
    const float waited = FramesWhile([&] { return m_Again10 == 0; }, 60);
    EXPECT_EQ(m_Again10, 1);
    EXPECT_NEAR(waited, 0.1f, kFrame);
    EXPECT_EQ(m_Closed, 0) << "no close handler on draw again";
}

// Collecting mid-opening stops it at once; the shown eggs fly, the top bar's
// counters resume after 1.4 s, and Hide runs the close handler.
TEST_F(DrawEggEffectPanelTest, CollectDuringTheOpening) {
    DrawEggEffectPanel* popup = Show({1, 2, 1, 2});
    // At 0.8 s an egg, one second in is past the second start and before its break at 1.3 s, so
    // one break sound is still pending.
    FramesWhile([] { return true; }, 60);  // the second egg is opening
    popup->CollectAndLeave();
    EXPECT_FALSE(popup->m_Animating);
    // Counted after the stop, so a break sound that still played would raise the number.
    const size_t sounds = Sounds().size();
    const float took = FramesWhile([&] { return popup->IsDisplay(); });
    EXPECT_NEAR(took, DrawEggEffectPanel::COLLECT_SECONDS, kFrame);
    EXPECT_EQ(Sounds().size(), sounds) << "pending break sounds are cancelled";
    EXPECT_EQ(m_Bar->resumed, std::vector<int32_t>{7});
    // Collecting does run the close handler, and once, unlike drawing again.
    EXPECT_EQ(m_Closed, 1);
    EXPECT_FALSE(popup->m_SpawnedEffectSlotList[3]->m_InvItem->gameObject()->activeSelf()) << "unopened eggs stay closed";
}

}  // namespace
}  // namespace shop_test
