// The content pack's tutorial level: its own overlay, placed by the scene,
// finds the driver as the level loads and runs the first battle's lesson
// over the level's real controls, with the GuiTutor texts of both languages.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/driver/BattleLogicController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/StageInfo.h"
#include "tests/campaign/driver/DriverFixture.h"
#include "tutorial/battle/UITutorBattleScene.h"

namespace tutor_test {
namespace {

using S = BattleLogicController::BattleState;
constexpr int32_t kTutorStage = 606;

// The level as the content pack has it, less the game runner's report
// objects (the last top-level objects, of types this binary lacks).
class LevelWithoutRunner : public engine::ISceneSource {
public:
    // Not owned, and it must be set before the first Build, since every scene other than
    // StageTutor is passed on to it.
    engine::ISceneSource* fallback = nullptr;
    bool Build(const std::string& sceneName, engine::SceneBuilder& builder, std::string& error) override {
        if (sceneName != "StageTutor") return fallback->Build(sceneName, builder, error);
        const std::string path = std::string(BD_CONTENT_DIR) + "/scenes/StageTutor.json";
        std::string text = engine::ContentLoader::ReadFile(path);
        // The marker includes the file's exact indentation, so a level saved with another layout
        // is reported as an error and not loaded with the report objects still in it.
        const size_t cut = text.find("  {\n   \"name\": \"BattleReport\"");
        if (cut == std::string::npos) {
            error = "no BattleReport object in " + path;
            return false;
        }
        // The last comma before the marker separates the report object from the one ahead of it.
        // Cutting there and closing the list and the root by hand leaves valid JSON: "{A},
        // {report}, {more}" becomes "{A}". This works only while the report objects come last.
        const size_t comma = text.rfind(',', cut);
        text = text.substr(0, comma) + "\n ]\n}\n";
        // Content errors arrive as exceptions, while a scene source answers with false and a
        // message, so they are translated here.
        try {
            engine::ContentLoader::BuildText(text, path, builder);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
};

class TutorialLevelTest : public campaign_test::DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        // The fixture's own scenes stay reachable behind the level source, so only StageTutor is
        // built differently.
        m_Level.fallback = &m_Scenes;
        engine::SceneManager::SetSceneSource(&m_Level);
    }
    void TearDown() override {
        *UITutorSystem::InTutorMode = false;
        DriverFixture::TearDown();
    }
    LevelWithoutRunner m_Level;
};

// The lines of a language file's [GuiTutor] group, by index.
std::vector<std::string> GuiTutorLines(const std::string& language) {
    // A file that cannot be opened gives no lines, and the caller then fails on its first index
    // check.
    std::ifstream in(std::string(BD_CONTENT_DIR) + "/resources/textres/lang_" + language + ".txt");
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // The next header ends the group, so the rest of the file is not read.
            if (inside) break;
            inside = line == "[GuiTutor]";
            continue;
        }
        // Blank lines are kept as well, because a text's id is its position: the first line after
        // the header is text 0, and dropping one would shift all those behind it.
        if (inside) lines.push_back(line);
    }
    return lines;
}

TEST_F(TutorialLevelTest, EveryBattleLessonTextIsWrittenInBothLanguages) {
    std::vector<int> ids = {6, 7, 8, 9, 10, 11, 16, 17, 19, 20, 21, 22, 40, 42, 78};
    for (int id = 65; id <= 76; ++id) ids.push_back(id);
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const std::vector<std::string> lines = GuiTutorLines(language);
        for (int id : ids) {
            // This has to be an ASSERT, as the next check indexes the vector with the same id.
            ASSERT_LT(static_cast<size_t>(id), lines.size()) << "text " << id;
            // A constellation hint of 3 characters or fewer would be skipped.
            EXPECT_GT(lines[static_cast<size_t>(id)].size(), 3u) << "text " << id;
        }
    }
}

TEST_F(TutorialLevelTest, TheLevelsOwnOverlayFindsTheDriverAndTeachesOnTheLevelsControls) {
    Own(m_Striker, "101");
    Party("101");
    auto* stages = engine::Resources::Load<StageInfoRes>("Data/StageInfoRes");
    ASSERT_NE(stages, nullptr);
    StageInfo* stage = stages->getStage(kTutorStage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageType, StageType::Normal);
    EXPECT_EQ(stage->levelName, "StageTutor");
    // The stage is chosen before the battle starts. Its levelName was checked above against the
    // scene loaded next, so the definition and the level belong together.
    m_Inv->battleStageInfo = stage;

    BattleLogicController* d = StartBattle("StageTutor");
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 300 && d->m_GameState != S::RUNNING; ++i) Frames(1);
    ASSERT_EQ(d->m_GameState, S::RUNNING);
    engine::GameObject* overlay = engine::GameObject::Find("/HUD/Tutor");
    ASSERT_NE(overlay, nullptr);
    auto* tutor = overlay->GetComponent<UITutorBattleScene>();
    ASSERT_NE(tutor, nullptr);
    // Nothing in this test wires the overlay to the driver, so a match shows that the overlay
    // placed by the scene found it by itself.
    EXPECT_EQ(tutor->m_BattleLogic.Get(), d);
    EXPECT_EQ(tutor->m_LessonName, "TutorBasicControl");
    EXPECT_TRUE(*UITutorSystem::InTutorMode);
    // A control passes when it is inactive and also when the search does not find it, so the check
    // holds whether or not Find returns hidden objects.
    for (const char* hidden : {"/HUD/Controls/Stick", "/HUD/Controls/Attack", "/HUD/Controls/Exit", "/HUD/SwitchPanel"})
        EXPECT_FALSE(engine::GameObject::Find(hidden) && engine::GameObject::Find(hidden)->activeSelf()) << hidden;

    // The two opening messages answered on the background, then the
    // stick's copy above the layer with its bubble.
    std::vector<std::string> shown;
    // The stick's copy marks the end of the opening messages. If it never comes, the loop gives up
    // after 600 frames and the checks below fail.
    for (int i = 0; i < 600 && !engine::GameObject::Find("/HUD/Tutor/Stick (Clone)"); ++i) {
        Frames(1);
        // The panel being up is not enough: the lesson must also be waiting for a click, or the
        // answer would come before the step listens for it.
        if (tutor->m_DetailPanel->gameObject()->activeSelf() && tutor->WaitingOn()) {
            shown.push_back(tutor->m_DetailText->text());
            ASSERT_EQ(tutor->WaitingOn(), tutor->m_BGButton->gameObject());
            tutor->BGButtonClicked();
            // One more frame lets the lesson take the click before the loop looks again; otherwise
            // the same message could be recorded twice.
            Frames(1);
        }
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], TextResLang::get(TextResGroupEnum::GuiTutor, 6));
    EXPECT_EQ(shown[1], TextResLang::get(TextResGroupEnum::GuiTutor, 7));
    // The comparisons above would also pass if both sides were the same placeholder, so a text
    // starting with "TEXT_" is ruled out separately.
    EXPECT_EQ(shown[0].rfind("TEXT_", 0), std::string::npos) << shown[0];
    engine::GameObject* stick = engine::GameObject::Find("/HUD/Tutor/Stick (Clone)");
    ASSERT_NE(stick, nullptr);
    // The lesson now waits on the copy that lies in the overlay, not on the level's own stick or
    // the background.
    EXPECT_EQ(tutor->WaitingOn(), stick);
    EXPECT_TRUE(tutor->m_MiniDetailPanel->gameObject()->activeSelf());
    EXPECT_EQ(tutor->m_MiniDetailText->text(), TextResLang::get(TextResGroupEnum::GuiTutor, 8));
}

}  // namespace
}  // namespace tutor_test
