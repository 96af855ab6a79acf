// The loading scene of the content pack: the bar's climb and the scene's
// activation for fast and slow loads, the stage panel or a tip per stage
// kind, the tips it draws, a next scene that cannot be loaded, and bad
// authored values.

#include <cmath>
#include <set>

#include "StartFixture.h"

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"

namespace menus_test {
namespace {

class LoadingSceneTest : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        // The profile and the text table come with the start scene.
        ASSERT_NE(LoadStartPage(), nullptr);
        ASSERT_NE(Profile(), nullptr);
    }

    // What the loading scene showed until it was replaced (or `seconds` passed).
    struct Watch {
        std::vector<int> shown;       // the bar in percent after each frame
        double activatedAfter = -1;   // real seconds from its load to its replacement; -1: never
        int activatedFrame = -1;      // the frame it was replaced in
    };
    // Watches the loading scene just loaded; `eachFrame` runs before each frame.
    static Watch WatchLoading(double seconds, const std::function<void(int)>& eachFrame = {}) {
        Watch w;
        UILoadingScene* scene = Find<UILoadingScene>("/UILoadingScene");
        const double begun = engine::Time::realtimeSinceStartup();
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            if (eachFrame) eachFrame(f);
            Step();
            if (ActiveScene() != kLoading) {
                w.activatedAfter = engine::Time::realtimeSinceStartup() - begun;
                w.activatedFrame = f;
                break;
            }
            if (scene && scene->m_ProgressBar)
                w.shown.push_back(static_cast<int>(std::lround(scene->m_ProgressBar->fillAmount() * 100.0f)));
        }
        return w;
    }

    // Lets the loading scene go on to its next scene: its load, held until
    // then, would hold back any other load.
    static void FinishLoading() { ASSERT_TRUE(StepUntil([] { return ActiveScene() != kLoading; }, 3.0)); }

    // A stage kept across scene loads, as the definition tables keep theirs.
    static StageInfo* Stage(StageType type, const std::string& levelName) {
        engine::GameObject* go = engine::GameObject::Create("Stage");
        engine::GameObject::DontDestroyOnLoad(go);
        auto* stage = go->AddComponent<StageInfo>();
        stage->stageType = type;
        stage->levelName = levelName;
        return stage;
    }

    // The loading tips of the language in use.
    static std::vector<std::string> Tips() {
        const LangStringContent* lang = TextResLang::textResInstance->Get()->getDefLangContent();
        return lang->_groupContent[static_cast<size_t>(TextResGroupEnum::LoadingTips)]._textArray;
    }
};

// The climb: four steps of 20 then twenty of 1, one a frame, once the load
// holds at 0.9. A fast load waits out the minimum time; a slow one (held
// behind another load for 2 s) is let in as soon as the bar is full.
TEST_F(LoadingSceneTest, TheBarClimbsFrameByFrameAndTheSceneWaitsForTheBarAndTheMinimumTime) {
    struct Case {
        const char* name;
        int releaseFrame;  // frame the load ahead of it is let go; -1: none ahead
    };
    for (const Case& c : {Case{"fast", -1}, Case{"slow", 120}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(LoadLoadingScene(), nullptr);
        std::shared_ptr<engine::SceneLoadOperation> ahead;
        if (c.releaseFrame >= 0) {
            ahead = engine::SceneManager::LoadSceneAsync("Slow", engine::LoadSceneMode::Additive);
            ahead->allowSceneActivation = false;
        }
        const Watch w = WatchLoading(5.0, [&](int f) {
            if (f == c.releaseFrame) ahead->allowSceneActivation = true;
        });
        ASSERT_NE(w.activatedFrame, -1);
        EXPECT_EQ(ActiveScene(), kMainMenu);

        // The steps, from the first frame the bar moved.
        std::vector<int> steps;
        size_t first = 0;
        while (first < w.shown.size() && w.shown[first] == 0) ++first;
        ASSERT_LT(first, w.shown.size());
        if (c.releaseFrame >= 0) EXPECT_GT(static_cast<int>(first), c.releaseFrame) << "no climb while the load waits";
        int last = 0;
        size_t full = first;
        for (; full < w.shown.size() && last < 100; ++full) {
            steps.push_back(w.shown[full] - last);
            last = w.shown[full];
        }
        std::vector<int> expected(4, 20);
        expected.insert(expected.end(), 20, 1);
        EXPECT_EQ(steps, expected);

        const int fullFrame = static_cast<int>(full) - 1;
        if (c.releaseFrame < 0) {
            EXPECT_GE(w.activatedAfter, 1.0) << "not before the minimum time";
            EXPECT_LT(w.activatedAfter, 1.0 + 3 * kFrame);
            EXPECT_GT(w.activatedFrame - fullFrame, 3) << "the fast load waited";
        } else {
            EXPECT_LE(w.activatedFrame - fullFrame, 2) << "no wait once the bar is full";
        }
    }
}

// A campaign stage after the first tutorial shows the stage panel; any other
// stage kind, the first tutorial, or no stage shows a tip.
TEST_F(LoadingSceneTest, TheStagePanelShowsForCampaignStagesAfterTheFirstTutorialElseATip) {
    const std::vector<std::string> tips = Tips();
    for (int lessonZero = 0; lessonZero <= 1; ++lessonZero) {
        for (int kind = -1; kind <= static_cast<int>(StageType::WorldBossChallenge); ++kind) {
            SCOPED_TRACE(testing::Message() << "lesson 0 done " << lessonZero << ", stage kind " << kind);
            Profile()->tutorFlags[0] = static_cast<uint8_t>(lessonZero);
            Profile()->battleStageInfo = kind < 0 ? nullptr : Stage(static_cast<StageType>(kind), kMainMenu);
            UILoadingScene* scene = LoadLoadingScene();
            ASSERT_NE(scene, nullptr);
            Step();  // its start
            const bool campaign = kind >= 0 && kind <= static_cast<int>(StageType::TimedBossChallenge);
            const bool panel = campaign && lessonZero == 1;
            EXPECT_EQ(scene->m_StageReadyPanel->activeSelf(), panel);
            EXPECT_EQ(scene->m_HintsPanel->activeSelf(), !panel);
            if (!panel) EXPECT_NE(std::find(tips.begin(), tips.end(), scene->m_HintsText->text()), tips.end());
            FinishLoading();
        }
    }
}

// Tips are drawn from the whole group but its last one.
TEST_F(LoadingSceneTest, EveryTipButTheLastIsDrawn) {
    const std::vector<std::string> tips = Tips();
    ASSERT_GE(tips.size(), 2u);
    std::set<std::string> drawn;
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        UILoadingScene* scene = LoadLoadingScene();
        Step();
        drawn.insert(scene->m_HintsText->text());
        FinishLoading();
    }
    EXPECT_EQ(drawn, std::set<std::string>(tips.begin(), tips.end() - 1));
}

// A next scene that cannot be built used to leave the loading scene up for
// ever: now an error names it and the main menu loads; when the main menu
// cannot be loaded either, that is an error and the scene stays.
TEST_F(LoadingSceneTest, ANextSceneThatCannotBeLoadedFallsBackToTheMainMenu) {
    struct Case {
        const char* name;
        const char* level;       // the battle stage's scene; null: no stage
        bool mainMenuExists;
        const char* endsIn;      // the active scene at the end
        const char* ourError;    // what the loading scene's last error says
        int ourErrors;           // errors the loading scene logs
    };
    const Case cases[] = {
        {"a stage scene that does not exist", "NoSuchStage", true, kMainMenu, "\"NoSuchStage\" could not be loaded", 1},
        {"and no main menu either", "NoSuchStage", false, kLoading, "could not be loaded either", 2},
        {"no main menu", nullptr, false, kLoading, "the main menu scene", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path menu = m_Content / "scenes" / (std::string(kMainMenu) + ".json");
        if (c.mainMenuExists)
            WriteScene(kMainMenu);
        else
            std::filesystem::remove(menu);
        Profile()->battleStageInfo = c.level ? Stage(StageType::Normal, c.level) : nullptr;
        engine::LogCapture log;
        ASSERT_NE(LoadLoadingScene(), nullptr);
        StepSeconds(5.0);
        EXPECT_EQ(ActiveScene(), c.endsIn);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "/UILoadingScene"), c.ourErrors);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.ourError), 1);
    }
}

// Authored values that cannot be used: a minimum time that is not positive
// (an error, then the load without a minimum) and no bar (an error, then the
// load all the same).
TEST_F(LoadingSceneTest, BadAuthoredValuesAreNamedAndTheLoadRunsOn) {
    struct Case {
        const char* name;
        std::function<void(UILoadingScene&)> author;
        const char* error;       // the one error, naming the field
        bool waitsForMinimum;    // activation only after m_autoStartStageTime
    };
    const Case cases[] = {
        {"zero minimum", [](UILoadingScene& s) { s.m_autoStartStageTime = 0; }, "m_autoStartStageTime", false},
        {"negative minimum", [](UILoadingScene& s) { s.m_autoStartStageTime = -1; }, "m_autoStartStageTime", false},
        {"no bar", [](UILoadingScene& s) { engine::Object::DestroyImmediate(s.m_ProgressBar->gameObject()); },
         "m_ProgressBar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        ASSERT_NE(LoadLoadingScene(c.author), nullptr);
        const Watch w = WatchLoading(5.0);
        EXPECT_EQ(ActiveScene(), kMainMenu);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("/UILoadingScene (UILoadingScene): ") + c.error), 1);
        EXPECT_EQ(w.activatedAfter >= 1.0, c.waitsForMinimum) << w.activatedAfter;
    }
}

}  // namespace
}  // namespace menus_test
