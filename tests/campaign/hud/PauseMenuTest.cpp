// The pause menu: the stage's quest lines with the stars earlier wins saved,
// and the debug group only in the debug edition.
#include "campaign/hud/UIPauseMenuPanel.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {
namespace {

// Builds the menu by hand in the driver's scene, with the widgets the panel fills. The saved build
// target is read when the fixture object is made, before a test body can change it.
class PauseMenu : public DriverFixture {
protected:
    void TearDown() override {
        // The scene goes down under the test's edition; the static target is put back after that.
        DriverFixture::TearDown();
        GameConfig::GameBuildTarget = m_SavedTarget;
    }
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
    }
    // A pause menu with three quest lines, started in the next frame.
    UIPauseMenuPanel* Menu() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("PauseMenu", nullptr);
        // Inactive until the fields below are filled, so the panel does not start with half of its
        // widgets.
        root->SetActive(false);
        auto* menu = root->AddComponent<UIPauseMenuPanel>();
        menu->m_StageNumber = Rect("StageNumber", root)->AddComponent<engine::UIText>();
        // The two sprites need no texture, because the tests compare pointers; they only have to
        // be different objects.
        menu->m_EmptyStar = engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f});
        menu->m_NormalStar = engine::Sprite::Create(nullptr, {0, 0, 2, 2}, {0.5f, 0.5f});
        // One line more than the two stars the quest test gives its stage, so that a line without
        // a quest is covered as well.
        for (int i = 0; i < 3; ++i) {
            UIPauseMenuPanel::UIStageQuestGroup group;
            group.m_StarImage = Rect("Star" + std::to_string(i), root)->AddComponent<engine::Image>();
            group.m_QuestDesc = Rect("Quest" + std::to_string(i), root)->AddComponent<engine::UIText>();
            menu->m_QuestGroup.push_back(group);
        }
        menu->m_DebugGroup = Rect("Debug", root);
        root->SetActive(true);
        Frames(1);
        return menu;
    }
    GameConfig::BuildTarget m_SavedTarget = GameConfig::GameBuildTarget;
};

TEST_F(PauseMenu, QuestLinesShowOnlyForANormalStageWithTheSavedStars) {
    for (StageType type : {StageType::Normal, StageType::BossChallenge}) {
        const bool normal = type == StageType::Normal;
        SCOPED_TRACE(normal ? "normal" : "boss challenge");
        Fresh();
        StageInfo* stage = Stage(type);
        StageStarInfo finish, alive;
        finish.starType = StarTypeEnum::STAGE_FINISH;
        alive.starType = StarTypeEnum::ALL_UNIT_ALIVE;
        stage->stageStarArray = {finish, alive};
        m_Inv->updateStageProgress(stage->stageId, true, true, 0, 0, 0, true, false, true, false);
        UIPauseMenuPanel* menu = Menu();
        EXPECT_EQ(menu->m_StageNumber->text(), stage->DisplayName());
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const UIPauseMenuPanel::UIStageQuestGroup& g = menu->m_QuestGroup[i];
            const bool shown = normal && i < 2;
            EXPECT_EQ(g.m_StarImage->gameObject()->activeSelf(), shown);
            EXPECT_EQ(g.m_QuestDesc->gameObject()->activeSelf(), shown);
            if (shown) EXPECT_EQ(g.m_QuestDesc->text(), stage->stageStarArray[i].DisplayName());
            // The pictures are the saved stars, shown or not.
            const bool saved = i != 1;
            EXPECT_EQ(g.m_StarImage->sprite(), saved ? menu->m_NormalStar.Get() : menu->m_EmptyStar.Get());
        }
    }
}

TEST_F(PauseMenu, TheDebugGroupShowsOnlyInTheDebugEdition) {
    for (GameConfig::BuildTarget edition : {GameConfig::BuildTarget::DEBUG, GameConfig::BuildTarget::PAVIK_CHANNEL_8}) {
        SCOPED_TRACE(static_cast<int>(edition));
        // Set before Menu(), whose frame starts the panel.
        GameConfig::GameBuildTarget = edition;
        Stage(StageType::Normal);
        // The second round builds another menu without a fresh start; the check goes through the
        // returned pointer, so the first menu does not disturb it.
        UIPauseMenuPanel* menu = Menu();
        EXPECT_EQ(menu->m_DebugGroup->activeSelf(), edition == GameConfig::BuildTarget::DEBUG);
    }
}

TEST_F(PauseMenu, WithoutABattleStageNothingChanges) {
    m_Inv->battleStageInfo = nullptr;
    UIPauseMenuPanel* menu = Menu();
    EXPECT_EQ(menu->m_StageNumber->text(), "");
    for (const UIPauseMenuPanel::UIStageQuestGroup& g : menu->m_QuestGroup) {
        // The lines stay as they were built: active and without a sprite, although the panel does
        // hold an empty star it could have set.
        EXPECT_TRUE(g.m_StarImage->gameObject()->activeSelf());
        EXPECT_EQ(g.m_StarImage->sprite(), nullptr);
    }
}

}  // namespace
}  // namespace campaign_test
