/*
 * Tests the in-match clock, team score, experience bar, skill button and skill slot table. The
 * fixture supplies an application and a room; tests build a panel from bare objects, assign its
 * parts, and step a frame so that it starts. Data then reaches the panel through the room's fields
 * and through events: writing a field alone redraws nothing until the matching event is raised or,
 * for the clock, its next tick comes. The pure text and bar calculations are tested through static
 * functions, without an application.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/data/CharInfo.h"
#include "arena/hud/hud/SkillButton.h"
#include "arena/hud/hud/SkillInfoPanel.h"
#include "arena/hud/hud/TopExpBar.h"
#include "arena/hud/hud/UITimeCountPanel.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"
#include "realtime/messages/RoomMode.h"
#include "tests/arena/hud/HudFixture.h"

namespace {

using arena_hud::HudFixture;
using Zestrun::RoomState;

// The test framework makes a new fixture object for each test, so a room, its members and the text
// table do not carry over from one test to the next.
class HudPanelsTest : public ::testing::Test, public HudFixture {};

TEST(HudClockText, MinutesAndSecondsRoundedDownAndNegativeAsZero) {
    // Fractions are dropped: 119.6 becomes 119 s, which is 1 minute 59. Minutes have at least two
    // digits but are not limited to two, so 6000 s reads 100:00.
    const struct {
        float left;
        const char* text;
    } cases[] = {{119.6f, "01:59"}, {600, "10:00"}, {-0.01f, "00:00"}, {0, "00:00"}, {59.99f, "00:59"}, {6000, "100:00"}};
    for (const auto& c : cases) EXPECT_EQ(Zestrun::UITimeCountPanel::ClockText(c.left), c.text) << c.left;
}

// A clock panel with both texts, started on the next frame.
Zestrun::UITimeCountPanel* MakeClock(engine::UIText*& clock, engine::UIText*& score) {
    auto* go = engine::GameObject::Create<engine::RectTransform>("TimeCount");
    auto* panel = go->AddComponent<Zestrun::UITimeCountPanel>();
    // The pointer goes to the panel and to the caller's variable at once, so the test reads the
    // same text object that the panel writes. Both texts must be assigned before the frame that
    // starts the panel.
    panel->m_TimeCountText = clock = HudFixture::Text("Clock");
    panel->m_WinScoreText = score = HudFixture::Text("Score");
    return panel;
}

// No mode is set here, so the room is not in team battle. The panel then subscribes to nothing on
// its start, and the state change and ranking raised below must leave its texts empty.
TEST_F(HudPanelsTest, ClockStaysHiddenAndDeafOutsideTeamBattle) {
    ASSERT_NE(room, nullptr);
    engine::UIText *clock = nullptr, *score = nullptr;
    Zestrun::UITimeCountPanel* panel = MakeClock(clock, score);
    Frame();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Subscribed());
    room->m_TimeLeft = 100;
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_PLAYING);
    room->RankData = std::make_shared<Pb::TopRankInfo>();
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(room->RankData);
    Frame();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(clock->text(), "");
    EXPECT_EQ(score->text(), "");
}

TEST_F(HudPanelsTest, TeamClockCountsRealSecondsAndEndsAtZero) {
    ASSERT_NE(room, nullptr);
    // The mode is set before the panel starts, because the start is where it decides whether to
    // subscribe.
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    engine::UIText *clock = nullptr, *score = nullptr;
    Zestrun::UITimeCountPanel* panel = MakeClock(clock, score);
    Frame();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    ASSERT_TRUE(panel->Subscribed());
    room->m_TimeLeft = 120;
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_WAITING);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "only PLAYING starts the clock";
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_PLAYING);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(clock->text(), "02:00");
    // Half a second is five frames of 0.1 s, less than the clock's one second wait, so the new
    // time is not shown yet.
    room->m_TimeLeft = 119.6f;
    Seconds(0.5f);
    EXPECT_EQ(clock->text(), "02:00") << "not rewritten before a second of real time";
    // The clock waits real time: a halted game does not stop it.
    engine::Time::SetTimeScale(0);
    // Six more frames make 1.1 s of real time since PLAYING, enough for one tick, which rounds
    // 119.6 down to 01:59.
    Seconds(0.6f);
    // The time scale is set through a static call, so it is put back before the rest of the test
    // steps frames.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(clock->text(), "01:59");
    // A time slightly below zero must still read 00:00 and end the routine, not show a negative
    // clock.
    room->m_TimeLeft = -0.01f;
    Seconds(1.05f);
    EXPECT_EQ(clock->text(), "00:00");
    EXPECT_FALSE(panel->countDownRoutine.IsRunning()) << "the routine ends at 0";
    // New time alone does not revive an ended routine: after two more seconds the clock still
    // reads zero, and it takes another PLAYING event to start it.
    room->m_TimeLeft = 30;
    Seconds(2);
    EXPECT_EQ(clock->text(), "00:00");
    // A second PLAYING restarts it.
    room->m_TimeLeft = 30;
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_PLAYING);
    EXPECT_EQ(clock->text(), "00:30");
}

TEST_F(HudPanelsTest, TeamScoreSumsTheOwnTeamsEntries) {
    ASSERT_NE(room, nullptr);
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    // Members 7 and 9 share team 1 and member 8 is in team 2. Entries in the ranking carry only an
    // id and a score, so the panel has to look up the team through the joined members.
    Join(7, "Own", 1);
    Join(9, "Mate", 1);
    Join(8, "Foe", 2);
    room->PlayerIndex = 7;
    engine::UIText *clock = nullptr, *score = nullptr;
    MakeClock(clock, score);
    Frame();
    // Stores the ranking in the room before raising the event, so the room's copy and the event's
    // argument agree, then returns the score text drawn in response.
    const auto rank = [&](std::vector<std::pair<uint32_t, int64_t>> rows) {
        auto info = std::make_shared<Pb::TopRankInfo>();
        for (const auto& [id, s] : rows) {
            Pb::RankInfo* r = info->add_rankinfos();
            r->set_id(id);
            r->set_score(s);
        }
        room->RankData = info;
        Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(info);
        return score->text();
    };
    // 30 + 12 = 42; the 500 of member 8 belongs to the other team.
    EXPECT_EQ(rank({{7, 30}, {8, 500}, {9, 12}}), "42/1000");
    // The sum starts from zero on each ranking, so the 42 from before is not kept.
    EXPECT_EQ(rank({{8, 500}}), "0/1000") << "no own-team entry";
    EXPECT_EQ(rank({{99, 5}, {7, 1}}), "1/1000") << "an unknown member counts for no team";
}

TEST(HudExpBar, BarIsExpOverTheLevelsNeed) {
    // The expected values fit a need of 5 * (level + 1): level 3 needs 20, so 10 fills half, and
    // level 24 needs 125. Level 0 still has a need of 5, so there is no division by zero.
    const struct {
        uint32_t level, exp;
        float bar;
    } cases[] = {{3, 10, 0.5f}, {1, 5, 0.5f}, {2, 15, 1.0f}, {24, 125, 1.0f}, {0, 1, 0.2f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Zestrun::TopExpBar::BarValue(c.level, c.exp), c.bar) << c.level;
}

TEST_F(HudPanelsTest, ExpBarWaitsForTheOwnUnitAndDrawsOnItsUpdates) {
    ASSERT_NE(room, nullptr);
    auto* go = engine::GameObject::Create<engine::RectTransform>("ExpBar");
    auto* bar = go->AddComponent<Zestrun::TopExpBar>();
    bar->m_LevelTxt = Text("Level");
    auto* slider = engine::GameObject::Create<engine::RectTransform>("Slider")->AddComponent<engine::Slider>();
    bar->m_ExpBar = slider;
    // A value other than zero shows that the panel's start resets the bar.
    slider->SetValue(0.7f);
    Frame();
    EXPECT_EQ(bar->m_LevelTxt->text(), "1");
    EXPECT_EQ(slider->value(), 0.0f);
    Zestrun::DummyUnit* unit = Join(3, "Own");
    // A level other than 1 makes a premature draw visible: the label must stay at 1 until an
    // update event is raised, even after the panel has found its unit.
    unit->m_UnitAttrib->set_level(5);
    Frames(2);
    EXPECT_EQ(bar->m_Unit.Get(), nullptr) << "no own index yet";
    room->PlayerIndex = 3;
    Frames(2);
    EXPECT_EQ(bar->m_Unit.Get(), unit);
    EXPECT_EQ(bar->m_LevelTxt->text(), "1") << "nothing drawn before the first update";
    EXPECT_EQ(slider->value(), 0.0f);

    // From level 25 on, the label is fixed and the bar is full whatever the exp, as 25 with 0
    // shows. Level 24 is the last ordinary one: 25 of 125 gives 0.2.
    const struct {
        uint32_t level, exp;
        const char* label;
        float bar;
    } cases[] = {{3, 10, "3", 0.5f}, {25, 0, "Lv.Max", 1.0f}, {40, 3, "Lv.Max", 1.0f}, {24, 25, "24", 0.2f}};
    for (const auto& c : cases) {
        unit->m_UnitAttrib->set_level(c.level);
        unit->m_UnitAttrib->set_exp(c.exp);
        unit->UnitAttribUpdateEvent.Invoke();
        EXPECT_EQ(bar->m_LevelTxt->text(), c.label);
        EXPECT_FLOAT_EQ(slider->value(), c.bar) << c.level;
    }
}

TEST_F(HudPanelsTest, CoolDownWalkLabelLayerAndInteractable) {
    auto* button = engine::GameObject::Create<engine::RectTransform>("Transform")->AddComponent<Zestrun::SkillButton>();
    button->m_ShowCDLabel = true;
    button->m_LbCDText = Text("CD");
    auto* layer = engine::GameObject::Create<engine::RectTransform>("Layer")->AddComponent<engine::Image>();
    button->m_ImgCDLayer = layer;
    Frame();
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(layer->gameObject()->activeSelf());

    button->SetCoolDown(5, 5);
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(button->m_LbCDText->gameObject()->activeSelf());
    // The label is the time rounded down plus 1: 5 gives 6, 4.5 gives 5 and 0.3 gives 1, so it
    // does not read 0 while time is left.
    EXPECT_EQ(button->m_LbCDText->text(), "6") << "whole seconds left plus 1";
    EXPECT_TRUE(layer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(layer->fillAmount(), 1.0f);
    // Changes the time left and keeps the total of 5, so the fill is 4.5 / 5 = 0.9.
    button->SetCurrentCD(4.5f);
    EXPECT_EQ(button->m_LbCDText->text(), "5");
    EXPECT_FLOAT_EQ(layer->fillAmount(), 0.9f);
    Seconds(4.2f);
    EXPECT_EQ(button->m_LbCDText->text(), "1");
    // 42 frames of 0.1 s leave 4.5 - 4.2 = 0.3; the tolerance covers the rounding added up over
    // the frames.
    EXPECT_NEAR(button->Remaining(), 0.3f, 1e-3f);
    Seconds(0.5f);
    // The last step overshoots the remaining 0.3 s, so the time must stop at exactly 0 for this
    // comparison.
    EXPECT_EQ(button->Remaining(), 0.0f);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(layer->gameObject()->activeSelf());
    EXPECT_FALSE(button->m_LbCDText->gameObject()->activeSelf());

    button->SetCurrentCD(-2);
    EXPECT_EQ(button->m_CurrentCD(), 0.0f) << "a negative write counts as 0";
    EXPECT_TRUE(button->interactable());

    // The label stays hidden when the scene turns it off.
    button->m_ShowCDLabel = false;
    // Takes a single number that becomes the total, as the check on TotalCD shows.
    button->StartCoolDown(2);
    EXPECT_FALSE(button->m_LbCDText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(button->TotalCD(), 2.0f);
}

// A zero (or smaller) total with time left shows a full layer, never a
// fill of r / 0.
TEST_F(HudPanelsTest, CoolDownLayerFillStaysWithinZeroAndOne) {
    auto* button = engine::GameObject::Create<engine::RectTransform>("Transform")->AddComponent<Zestrun::SkillButton>();
    auto* layer = engine::GameObject::Create<engine::RectTransform>("Layer")->AddComponent<engine::Image>();
    button->m_ImgCDLayer = layer;
    // The plain ratio would be 3 for the second case and -2 for the last. Both must show a full
    // layer, so a negative total is not simply clamped to an empty one.
    const struct {
        float remain, total, fill;
    } cases[] = {{3, 0, 1}, {3, 1, 1}, {1, 4, 0.25f}, {2, -1, 1}};
    for (const auto& c : cases) {
        button->SetCoolDown(c.remain, c.total);
        EXPECT_TRUE(layer->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(layer->fillAmount(), c.fill) << c.remain << "/" << c.total;
    }
}

// The button keeps two states: PointerPressState follows accepted pointer events, while PressState
// changes, and raises its events, only on a transition of an interactable button. The two can
// differ during a cool-down.
TEST_F(HudPanelsTest, PressStateFollowsTransitionsOnly) {
    auto* button = engine::GameObject::Create<engine::RectTransform>("Transform")->AddComponent<Zestrun::SkillButton>();
    int pressed = 0, released = 0;
    button->OnPressed.AddListener([&] { ++pressed; });
    button->OnReleased.AddListener([&] { ++released; });
    Frame();
    engine::PointerEventData data;

    button->SetCoolDown(2, 2);
    button->OnPointerDown(data);
    EXPECT_FALSE(button->PointerPressState()) << "a press in cool-down changes nothing";
    EXPECT_EQ(pressed, 0);

    // The press ignored during the cool-down is not made up for afterwards; it takes a new one to
    // raise the event.
    button->StopCoolDown();
    button->OnPointerDown(data);
    EXPECT_TRUE(button->PressState());
    EXPECT_EQ(pressed, 1);
    button->OnPointerDown(data);
    EXPECT_EQ(pressed, 1) << "raised once per change";

    // A release while not interactable leaves the press state on.
    button->SetCoolDown(2, 2);
    // The pointer state clears at once, but the release event waits, so a listener is not told of
    // a release until the cool-down ends.
    button->OnPointerUp(data);
    EXPECT_FALSE(button->PointerPressState());
    EXPECT_TRUE(button->PressState());
    EXPECT_EQ(released, 0);
    button->StopCoolDown();  // becoming interactable is the next transition
    EXPECT_FALSE(button->PressState());
    EXPECT_EQ(released, 1);

    button->OnPointerDown(data);
    EXPECT_EQ(pressed, 2);
    engine::BaseEventData base;
    // Losing the selection ends a press just as lifting the pointer does, with one release event.
    button->OnDeselect(base);
    EXPECT_FALSE(button->PressState());
    EXPECT_EQ(released, 2);
}

// A skill info panel of n slots and m labels, waiting for member 5.
struct SlotPanel {
    Zestrun::SkillInfoPanel* panel = nullptr;
    // Kept in the same order as the panel's lists, so index i here is the panel's slot or label i.
    std::vector<engine::GameObject*> slots;
    std::vector<engine::UIText*> labels;
    // The two counts are separate so that a test can leave the last slots without a label. Build
    // it before stepping a frame, because the panel needs its lists when it starts.
    SlotPanel(size_t n, size_t m) {
        panel = engine::GameObject::Create<engine::RectTransform>("Skills")->AddComponent<Zestrun::SkillInfoPanel>();
        for (size_t i = 0; i < n; ++i) {
            slots.push_back(engine::GameObject::Create<engine::RectTransform>("Slot" + std::to_string(i)));
            panel->m_SkillSlotList.emplace_back(slots.back());
        }
        for (size_t i = 0; i < m; ++i) {
            labels.push_back(HudFixture::Text("Label"));
            panel->m_LevelTxtList.emplace_back(labels.back());
        }
    }
};

TEST_F(HudPanelsTest, SlotTableOfTheOwnUnit) {
    ASSERT_NE(room, nullptr);
    SlotPanel p(14, 14);
    // The panel starts before its unit exists, so it has to keep looking until the own index and
    // member are both there.
    Frame();
    Zestrun::DummyUnit* unit = Join(5, "Own");
    ASSERT_NE(unit->m_CharInfo, nullptr);
    ASSERT_FALSE(unit->m_CharInfo->m_StarAttribs.empty());
    // Read from the character content rather than written as a number, so the test holds when that
    // content changes.
    const int32_t hpAdd = unit->m_CharInfo->m_StarAttribs[0].hpAdd;
    Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    a.set_bonusexplevel(2);
    a.set_charstar(0);
    // The slot's level is (max HP - star addition) / 250 in whole numbers: (750 + 249) / 250 = 3.
    a.set_maxhp(static_cast<uint32_t>(hpAdd + 3 * 250 + 249));  // the remainder is dropped
    a.set_movespeedlevel(1);
    Pb::GunAttrib& g = *a.mutable_gunattrib();
    g.set_gundamagelevel(4);
    g.set_gunreloadlevel(5);
    g.set_gunsizelevel(6);
    g.set_gunfrontlevel(7);
    g.set_gunsidelevel(8);
    g.set_gunrearlevel(9);
    a.set_hawkeyelevel(10);
    a.set_dartauralevel(11);
    a.set_spikinglevel(0);
    a.set_magnetlevel(13);
    room->PlayerIndex = 5;
    Frames(2);
    ASSERT_EQ(p.panel->m_Unit.Get(), unit);
    // A level of 0 hides the slot, 1 shows it without a number and from 2 on the number is
    // written. Slot 2 has the speed level 1, slot 11 the spiking level 0, and slot 13 got no
    // value. The other levels differ from one another, so a swapped pair of slots would show.
    const char* labels[] = {"2", "3", "", "4", "5", "6", "7", "8", "9", "10", "11", "", "13", ""};
    const bool shown[] = {true, true, true, true, true, true, true, true, true, true, true, false, true, false};
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(p.labels[i]->text(), labels[i]) << "slot " << i;
        EXPECT_EQ(p.slots[i]->activeSelf(), shown[i]) << "slot " << i;
    }
    // A max HP below the star's addition gives a negative level: shown, no label.
    a.set_maxhp(0);
    unit->UnitAttribUpdateEvent.Invoke();
    // Whole-number division cuts toward zero: an addition of 300 gives -300 / 250 = -1 and the
    // slot shows, while 100 gives 0 and hides it.
    EXPECT_EQ(p.slots[1]->activeSelf(), hpAdd >= 250);
    EXPECT_EQ(p.labels[1]->text(), "");
}

TEST_F(HudPanelsTest, OnlyTheSlotsWithALabelAreDrawn) {
    ASSERT_NE(room, nullptr);
    // With ten labels, slot 9 is the last one that has a label and slots 10 to 12 have none.
    SlotPanel p(13, 10);
    Zestrun::DummyUnit* unit = Join(5, "Own");
    unit->m_UnitAttrib->set_magnetlevel(3);
    unit->m_UnitAttrib->set_hawkeyelevel(3);
    room->PlayerIndex = 5;
    Frames(2);
    EXPECT_TRUE(p.slots[9]->activeSelf());
    EXPECT_EQ(p.labels[9]->text(), "3");
    EXPECT_TRUE(p.slots[12]->activeSelf()) << "slot 12 has no label and is left as authored";
}

// A star the character definition does not list reads like a unit without
// a definition (0), with one warning per star value.
TEST_F(HudPanelsTest, UnlistedStarReadsZeroAndWarnsOncePerStar) {
    ASSERT_NE(room, nullptr);
    SlotPanel p(2, 2);
    Zestrun::DummyUnit* unit = Join(5, "Own");
    // Stars index the list from 0, so its size is the first star value that is not listed.
    const uint32_t stars = static_cast<uint32_t>(unit->m_CharInfo->m_StarAttribs.size());
    // Large enough to give a level other than 0 for a listed star, as the check with star 0 below
    // shows, so the hidden slot here comes from the unlisted star.
    unit->m_UnitAttrib->set_maxhp(100000);
    unit->m_UnitAttrib->set_charstar(stars);
    // Capturing begins before the own index is set, so it includes the warning of the first draw.
    engine::LogCapture log;
    room->PlayerIndex = 5;
    Frames(2);
    EXPECT_FALSE(p.slots[1]->activeSelf());
    EXPECT_EQ(p.labels[1]->text(), "");
    unit->UnitAttribUpdateEvent.Invoke();
    unit->m_UnitAttrib->set_charstar(stars + 7);
    unit->UnitAttribUpdateEvent.Invoke();
    unit->UnitAttribUpdateEvent.Invoke();
    // The first draw warns for one star value and the event after it repeats that value silently;
    // the second value adds one warning over its two events, which makes 2.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "lists no star"), 2);
    // A listed star reads again.
    unit->m_UnitAttrib->set_charstar(0);
    unit->UnitAttribUpdateEvent.Invoke();
    EXPECT_TRUE(p.slots[1]->activeSelf());
    // Without a definition the slot is 0 and nothing is logged.
    unit->m_CharInfo.reset();
    unit->UnitAttribUpdateEvent.Invoke();
    EXPECT_FALSE(p.slots[1]->activeSelf());
    // Counts warnings of any text, so a different message about the absent definition would also
    // be noticed.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

}  // namespace
