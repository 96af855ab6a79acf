// The battle scene's content for the ranking, death and result panels:
// the panels are wired to their parts, the scene's revive button is the
// death panel's count-panel revive, and the death panel's result events
// open the result panels.

#include <gtest/gtest.h>

#include "arena/control/BattleControl.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/hud/hud/SkillInfoPanel.h"
#include "arena/hud/hud/TopExpBar.h"
#include "arena/hud/hud/UIBattleScene.h"
#include "arena/hud/hud/UITimeCountPanel.h"
#include "arena/hud/messages/ChainKillPanel.h"
#include "arena/hud/messages/InfoPanel.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "arena/hud/radar/UIUnitRadarCanvas.h"
#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "arena/hud/ranking/RankPanel.h"
#include "arena/hud/ranking/UITeamRankPanel.h"
#include "arena/hud/results/UIResultPanel.h"
#include "arena/hud/results/UITeamResultPanel.h"
#include "arena/hud/retry/RetryPanel.h"
#include "arena/hud/hud/SkillButton.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Slider.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/input/CanvasScalerByRatio.h"
#include "ui/input/ZestrunJoystickAdvance.h"
#include "ui/input/ZestrunStandaloneInputModuleCS.h"
#include "tests/arena/ArenaScenes.h"
#include "tests/arena/hud/ResultFixture.h"

namespace {

using arena_hud::ResultFixture;

// Loading is a separate step rather than part of SetUp, so the test can stop when it fails. The
// room and the helpers for members, frames and rankings come from ResultFixture.
class BattleScenePanelsTest : public ::testing::Test, public ResultFixture {
protected:
    // Gives null both when no object is found at the path and when the object lacks the component.
    // A hidden object counts as not found, which the last check of the test relies on.
    template <class T>
    static T* Part(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    void Load() {
        ASSERT_NE(room, nullptr);
        // The scene's component types, registered before it is read.
        (void)engine::TypeOf<::CanvasScalarAspectRatio>(), (void)engine::TypeOf<engine::OutlineEffect>();
        (void)engine::TypeOf<engine::GraphicRaycaster>(), (void)engine::TypeOf<engine::EventSystem>();
        (void)engine::TypeOf<engine::Camera>(), (void)engine::TypeOf<engine::Slider>();
        (void)engine::TypeOf<engine::ToggleGroup>(), (void)engine::TypeOf<Zestrun::JoystickAdvance>();
        (void)engine::TypeOf<Zestrun::StandaloneInputModuleCS>(), (void)engine::TypeOf<Zestrun::BattleControl>();
        (void)engine::TypeOf<Zestrun::BattleCameraController>(), (void)engine::TypeOf<Zestrun::SkillButton>();
        (void)engine::TypeOf<Zestrun::SkillInfoPanel>(), (void)engine::TypeOf<Zestrun::TopExpBar>();
        (void)engine::TypeOf<Zestrun::UIBattleScene>(), (void)engine::TypeOf<Zestrun::UITimeCountPanel>();
        (void)engine::TypeOf<Zestrun::ChainKillPanel>(), (void)engine::TypeOf<Zestrun::InfoPanel>();
        (void)engine::TypeOf<Zestrun::UISkillInfoPopup>(), (void)engine::TypeOf<Zestrun::UIUnitRadarCanvas>();
        (void)engine::TypeOf<Zestrun::UIUnitRadarIconWDesc>(), (void)engine::TypeOf<Zestrun::LoopVerticalScrollRect>();
        // The own index and member are in place before the scene loads, so that the panels find
        // their unit when they start; the death panel is later checked to hold it.
        room->PlayerIndex = 7;
        Join(7, "Me");
        // Additive loading keeps the objects that already exist, the room among them; a single
        // load would replace the current scene.
        engine::SceneManager::LoadScene("BattleScene", engine::LoadSceneMode::Additive);
        // The frames let the loaded components start, which is when the panels subscribe and hide
        // themselves.
        Frames(3);
    }
    // Made together with the fixture, so the recorded scene is there before Load asks for it by
    // the same name.
    arena_scenes::RecordedScenes scenes{{"BattleScene"}};
};

TEST_F(BattleScenePanelsTest, PanelsAreWiredToTheirParts) {
    // A failed ASSERT inside Load returns from Load alone. This wrapper ends the test as well,
    // before it goes on with a null room or an unloaded scene.
    ASSERT_NO_FATAL_FAILURE(Load());
    auto* board = Part<Zestrun::RankPanel>("/BattleUI/RankPanel");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Subscribed()) << "free-for-all: the leaderboard listens";
    ASSERT_EQ(board->m_RankSlots.size(), 10u);
    // An ASSERT guards the slot pointer because the next checks dereference it, while the EXPECT
    // checks let the remaining slots be looked at after a failure.
    for (const auto& slot : board->m_RankSlots) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->m_RankIcon.size(), 4u);
        EXPECT_NE(slot->m_PopupInfo, nullptr);
        EXPECT_NE(slot->m_DeadCountText, nullptr);
    }
    ASSERT_NE(board->m_MyRankSlot, nullptr);
    // No ranking has been given yet, so the own slot shows a dash instead of a rank.
    EXPECT_EQ(board->m_MyRankSlot->m_RankText->text(), "-");

    // The death panel: started and hidden (a hidden object is not found by
    // its path: it is looked up among the interface's children).
    engine::Transform* ui = engine::GameObject::Find("/BattleUI")->transform();
    Zestrun::RetryPanel* retry = nullptr;
    // Looks at direct children only and stops at the first one that has the component.
    for (size_t i = 0; i < ui->childCount() && !retry; ++i)
        retry = ui->GetChild(i)->gameObject()->GetComponent<Zestrun::RetryPanel>();
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->gameObject()->activeSelf());
    EXPECT_EQ(retry->m_PlayerDummy.Get(), room->UnitOf(7));
    for (const auto* part : {retry->m_ReviveButton.Get(), retry->m_AdReviveButton.Get(), retry->m_QuitButton.Get()})
        ASSERT_NE(part, nullptr);
    ASSERT_NE(retry->m_AdCountPanel, nullptr);
    ASSERT_NE(retry->m_AutoReviveCDText, nullptr);
    ASSERT_NE(retry->m_ResultText, nullptr);
    // The scene's revive button, which the arena autopilot taps, starts the count panel.
    EXPECT_EQ(retry->m_AdReviveButton->transform()->parent(), ui);
    EXPECT_EQ(retry->m_AdReviveButton->gameObject()->GetName(), "ReviveBtn");
    // Invoking the click event runs its listeners directly, with no pointer or raycast involved.
    retry->m_AdReviveButton->onClick().Invoke();
    EXPECT_TRUE(retry->m_AdCountPanel->gameObject()->activeSelf());
    // No frame is stepped after the click, so the count text has to be written as the panel opens,
    // not on a later tick.
    EXPECT_FALSE(retry->m_AdCountPanel->m_TimeCountText->text().empty());

    // The result events open the result panels (the team panel whatever the mode).
    auto* ffa = Part<Zestrun::UIResultPanel>("/BattleUI/ResultPanel");
    auto* team = Part<Zestrun::UITeamResultPanel>("/BattleUI/TeamResult");
    ASSERT_NE(ffa, nullptr);
    ASSERT_NE(team, nullptr);
    // The result components sit on objects that stay active, which is why Part finds them; it is
    // the inner panel object that is hidden until an event opens it.
    EXPECT_FALSE(ffa->m_PanelObj->activeSelf());
    EXPECT_FALSE(team->m_PanelObj->activeSelf());
    // The ranking is stored before the events are raised, because the result panels fill their
    // texts from it as they open. Member 7, the own one, is second with 30.
    room->RankData = Ranking({{8, 50}, {7, 30}});
    retry->m_ShowResultFunc.Invoke(true);
    EXPECT_TRUE(ffa->m_PanelObj->activeSelf());
    EXPECT_EQ(ffa->m_RewardCountText->text(), "60");
    EXPECT_EQ(ffa->m_PanelToggle.size(), 3u);
    ffa->OnQuitBtnPress();
    retry->m_ShowTeamResultFunc.Invoke(false);
    EXPECT_TRUE(team->m_PanelObj->activeSelf());
    // Matches the own member's 30; the 50 of member 8 is not added.
    EXPECT_EQ(team->m_CurScoreText->text(), "30");
    EXPECT_EQ(team->m_PanelToggle.size(), 2u);
    EXPECT_FALSE(Part<Zestrun::UITeamRankPanel>("/BattleUI/TeamRank")) << "hidden in free-for-all";
}

}  // namespace
