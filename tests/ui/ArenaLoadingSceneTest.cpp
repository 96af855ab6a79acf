// The arena's loading scene as the content pack authors it: the bar's climb
// and the least display time for loads of 0, 1 and 3 s, the shown
// percentage, the tip and background draws, and the battle scene added
// after the map.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena/ui/UILoadingScene.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/ui/UIModule.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "tests/arena/ArenaScenes.h"

namespace {

using Zestrun::UILoadingScene;

constexpr double kFrame = 1.0 / 60.0;

// Scripted draws that also keep the integer ranges asked for.
class RangeScript : public engine::RandomScript {
public:
    using RandomScript::Range;
    int Range(int min, int max) override {
        ranges.emplace_back(min, max);
        return RandomScript::Range(min, max);
    }
    std::vector<std::pair<int, int>> ranges;
};

class ArenaLoadingSceneFixture : public ::testing::Test {
protected:
    void SetUp() override { m_App.AddModule<engine::UIModule>(); }

    static void Step() { engine::Application::StepFrame(kFrame); }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    static UILoadingScene* Loading() {
        engine::GameObject* go = engine::GameObject::Find("LoadingScene");
        return go ? go->GetComponent<UILoadingScene>() : nullptr;
    }
    // Loads the loading scene for `scene` and steps until it is built (its start not run yet).
    UILoadingScene* Load(const std::string& scene) {
        UILoadingScene::LoadScene(scene);
        Step();
        return Loading();
    }

    engine::Application m_App;
    arena_scenes::RecordedScenes m_Scenes{{UILoadingScene::LoadingSceneName}};
};

// A load held behind another for 0, 1 or 3 s: the bar climbs 0.2 a frame to
// 0.8 and 0.01 a frame to its 95 % cap once the load holds at 0.9, then runs
// to 100 % over 3 s minus the load's time (at least 0.5 s).
TEST_F(ArenaLoadingSceneFixture, TheBarClimbsThenTheScenesShowsForAtLeastThreeSeconds) {
    struct Case {
        double holdSeconds;             // how long the load ahead holds this one back
        double leastTotal, mostTotal;   // seconds from the loading scene's start to the next scene
        double leastFinal, mostFinal;   // seconds of the 95 → 100 % phase
    };
    const Case cases[] = {
        {0.0, 3.0, 3.0 + 6 * kFrame, 2.5, 3.0},
        {1.0, 3.0, 3.0 + 6 * kFrame, 1.4, 2.0},
        {3.0, 3.5, 3.5 + 30 * kFrame, 0.5 - kFrame, 0.5 + 2 * kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdSeconds);
        UILoadingScene* scene = Load("GameStart");
        ASSERT_NE(scene, nullptr);
        // Queued before the scene's own load, which starts with its first frame.
        std::shared_ptr<engine::SceneLoadOperation> ahead;
        if (c.holdSeconds > 0) {
            ahead = engine::SceneManager::LoadSceneAsync("Ahead", engine::LoadSceneMode::Additive);
            ahead->allowSceneActivation = false;
        }
        const double begun = engine::Time::realtimeSinceStartup();
        std::vector<std::string> shown;  // each new percentage text
        std::vector<float> bar;          // the bar with it
        double firstAbove95 = -1;
        double activated = -1;
        for (int f = 0; f < 600 && activated < 0; ++f) {
            if (ahead && engine::Time::realtimeSinceStartup() - begun >= c.holdSeconds) {
                ahead->allowSceneActivation = true;
                ahead.reset();
            }
            Step();
            if (Active() != UILoadingScene::LoadingSceneName) {
                activated = engine::Time::realtimeSinceStartup() - begun;
                break;
            }
            const std::string text = scene->m_ProgressText->text();
            if (shown.empty() || shown.back() != text) {
                shown.push_back(text);
                bar.push_back(scene->m_ProgressBar->value());
            }
            if (firstAbove95 < 0 && scene->m_ProgressBar->value() > 0.95f)
                firstAbove95 = engine::Time::realtimeSinceStartup() - begun;
        }
        ASSERT_GE(activated, 0) << "the next scene never came";
        EXPECT_EQ(Active(), "GameStart");
        EXPECT_GE(activated, c.leastTotal);
        EXPECT_LE(activated, c.mostTotal);
        ASSERT_GE(firstAbove95, 0);
        const double finalPhase = activated - firstAbove95 + kFrame;  // its first frame shows 95 %
        EXPECT_GE(finalPhase, c.leastFinal);
        EXPECT_LE(finalPhase, c.mostFinal);

        // The climb: 0, 20, 40, 60, 80, then one point a frame up to 95.
        std::vector<std::string> climb = {"0%", "20%", "40%", "60%", "80%"};
        for (int p = 81; p <= 95; ++p) climb.push_back(std::to_string(p) + "%");
        ASSERT_GE(shown.size(), climb.size());
        // 0.8 plus fifteen steps of 0.01 can land a hair under 0.95: 94 may show twice as 94 and 95.
        std::vector<std::string> head(shown.begin(), shown.begin() + static_cast<long>(climb.size()));
        EXPECT_EQ(head, climb);
        for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]) << "the bar never goes back";
        m_Scenes.built.clear();
    }
}

TEST_F(ArenaLoadingSceneFixture, ThePercentageIsTruncatedAndTheBarClamped) {
    UILoadingScene* scene = Load("GameStart");
    ASSERT_NE(scene, nullptr);
    struct Case {
        float progress;
        const char* text;
        float bar;
    };
    const Case cases[] = {{0.999f, "99%", 0.999f}, {0.5f, "50%", 0.5f}, {1.0f, "100%", 1.0f}, {1.5f, "150%", 1.0f}, {-0.2f, "-20%", 0.0f}};
    for (const Case& c : cases) {
        scene->OnProgress(c.progress);
        EXPECT_EQ(scene->m_ProgressText->text(), c.text) << c.progress;
        EXPECT_FLOAT_EQ(scene->m_ProgressBar->value(), c.bar) << c.progress;
    }
}

// Text 0 is the title; the tip is drawn from 1 up to the group's size; the
// background from the whole list. Fewer than two texts show text 1's
// missing-text form; an empty list leaves the authored picture.
TEST_F(ArenaLoadingSceneFixture, TheTipAndTheBackgroundAreDrawnFromTheirLists) {
    UILoadingScene* scene = Load("GameStart");
    ASSERT_NE(scene, nullptr);
    Zestrun::LanguageString* table = Zestrun::TextResLang::textResInstance->Get();
    ASSERT_NE(table, nullptr) << "the scene's text front makes the live table";
    const LangStringContent* lang = table->getDefLangContent();
    ASSERT_NE(lang, nullptr);
    auto& tips = const_cast<LangStringContent*>(lang)->_groupContent[static_cast<size_t>(Zestrun::TextResGroupEnum::LoadingTips)]._textArray;
    ASSERT_EQ(tips.size(), 4u) << "a title and three tips";
    ASSERT_EQ(scene->m_LoadingBgTexList.size(), 3u);

    auto script = std::make_shared<RangeScript>();
    engine::Random::SetSource(script);
    script->Then(3).Then(2);
    scene->SetupLoading();
    EXPECT_EQ(script->ranges, (std::vector<std::pair<int, int>>{{1, 4}, {0, 3}}));
    EXPECT_EQ(scene->m_TipsTitleText->text(), tips[0]);
    EXPECT_EQ(scene->m_TipsText->text(), tips[3]);
    EXPECT_EQ(scene->m_LoadingBg->sprite(), scene->m_LoadingBgTexList[2].Get());

    // One text left: no tip draw, text 1's missing form; no pictures: the picture stays.
    tips.resize(1);
    engine::Sprite* authored = scene->m_LoadingBg->sprite();
    scene->m_LoadingBgTexList.clear();
    script->ranges.clear();
    scene->SetupLoading();
    EXPECT_EQ(script->Misses(), 0) << "nothing drawn";
    EXPECT_EQ(scene->m_TipsText->text(), "TEXT_LoadingTips_1");
    EXPECT_EQ(scene->m_LoadingBg->sprite(), authored);
    engine::Random::SetSource(nullptr);
}

// LoadWithBattleScene(map, none) adds "BattleScene" over the map; a plain
// LoadScene after it adds nothing.
TEST_F(ArenaLoadingSceneFixture, TheBattleSceneIsAddedOverTheMapOnlyForABattleLoad) {
    struct Case {
        bool battle;
        std::vector<std::string> loaded;  // the scenes loaded at the end, in load order
    };
    for (const Case& c : {Case{true, {"ArenaMap01", "BattleScene"}}, Case{false, {"ArenaMap01"}}}) {
        if (c.battle)
            UILoadingScene::LoadWithBattleScene("ArenaMap01", std::nullopt);
        else
            UILoadingScene::LoadScene("ArenaMap01");
        Step();
        ASSERT_EQ(Active(), UILoadingScene::LoadingSceneName);
        for (int f = 0; f < 600 && Active() == UILoadingScene::LoadingSceneName; ++f) Step();
        Step();
        std::vector<std::string> loaded;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            loaded.push_back(engine::SceneManager::GetSceneAt(i).name());
        EXPECT_EQ(loaded, c.loaded) << (c.battle ? "battle" : "plain");
    }
}

}  // namespace
