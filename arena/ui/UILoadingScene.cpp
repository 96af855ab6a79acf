/*
 * Switches between the arena's scenes, either directly or by way of a loading scene with a
 * progress bar. LoadScene and LoadWithBattleScene pass the targets on in two static fields,
 * because the component that reads them belongs to the scene loaded next. There OnStarted dresses
 * the screen and starts LoadLevel, which holds the target back until the bar is full, then
 * activates it and adds the battle scene if one was kept. LoadMainScene and LoadGameStart skip
 * this and clean up the room replica first.
 */
#include "arena/ui/UILoadingScene.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/client/ArenaSeam.h"

BD_REGISTER_TYPE(Zestrun::UILoadingScene)

namespace Zestrun {

engine::Static<std::string> UILoadingScene::m_LoadingScene;
engine::Static<engine::Text> UILoadingScene::m_LoadingBattleScene;

void UILoadingScene::Reflect(engine::TypeBuilder<UILoadingScene>& type) {
    type.Base<engine::Component>()
        .Field("m_LoadingBg", &UILoadingScene::m_LoadingBg)
        .Field("m_TipsTitleText", &UILoadingScene::m_TipsTitleText)
        .Field("m_TipsText", &UILoadingScene::m_TipsText)
        .Field("m_ProgressText", &UILoadingScene::m_ProgressText)
        .Field("m_ProgressBar", &UILoadingScene::m_ProgressBar)
        .Field("m_LoadingBgTexList", &UILoadingScene::m_LoadingBgTexList);
}

namespace {

void EmptyReplica() {
    if (IRoomReplica* replica = ArenaSeam::Replica()) replica->CleanUp();
}

// Texts of the loading-tip group in the language in use; 0 without a table.
int TipCount() { return TextResLang::GroupTextCount(static_cast<size_t>(TextResGroupEnum::LoadingTips)); }

void SetText(engine::UIText* text, const engine::Text& value) {
    if (text) text->SetText(value.value_or(""));
}

}  // namespace

void UILoadingScene::LoadScene(const std::string& sceneName) {
    *m_LoadingScene = sceneName;
    *m_LoadingBattleScene = engine::Text();
    engine::SceneManager::LoadScene(LoadingSceneName);
}

void UILoadingScene::LoadWithBattleScene(const std::string& sceneName, const std::optional<std::string>& battleSceneName) {
    *m_LoadingScene = sceneName;
    *m_LoadingBattleScene = engine::Text(battleSceneName.value_or(BattleSceneName));
    engine::SceneManager::LoadScene(LoadingSceneName);
}

void UILoadingScene::LoadMainScene() {
    EmptyReplica();
    engine::SceneManager::LoadScene(MainSceneName);
}

void UILoadingScene::LoadGameStart() {
    EmptyReplica();
    engine::SceneManager::LoadScene(GameStartSceneName);
}

void UILoadingScene::OnStarted() {
    SetupLoading();
    if (m_LoadingScene->empty()) {
        engine::Log::Error("LoadingScene: no scene to load");
        return;
    }
    StartRoutine(LoadLevel());
}

void UILoadingScene::SetupLoading() {
    // Text 0 of the group is the title, so tips are drawn from 1 up; the upper bound is exclusive,
    // and a count of 10 gives 1 to 9.
    SetText(m_TipsTitleText.Get(), TextResLang::get(TextResGroupEnum::LoadingTips, 0));
    // Range(1, n) is 1 for n below 2: the table's form for a missing text shows.
    const int tip = engine::Random::Range(1, TipCount());
    SetText(m_TipsText.Get(), TextResLang::get(TextResGroupEnum::LoadingTips, tip));
    // An empty list would draw index 0 of nothing: the authored picture stays.
    if (m_LoadingBgTexList.empty()) return;
    const int at = engine::Random::Range(0, static_cast<int>(m_LoadingBgTexList.size()));
    if (engine::Image* bg = m_LoadingBg.Get()) bg->SetSprite(m_LoadingBgTexList[static_cast<size_t>(at)].Get());
}

void UILoadingScene::OnProgress(float progress) {
    if (engine::UIText* text = m_ProgressText.Get())
        text->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
    if (engine::Slider* bar = m_ProgressBar.Get()) bar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}

engine::Routine UILoadingScene::LoadLevel() {
    // Waiting for this before loadStart is taken keeps the clean-up out of the counted load time.
    co_yield engine::Resources::UnloadUnusedAssets();

    OnProgress(0);
    const float loadStart = engine::Time::realtimeSinceStartup();
    std::shared_ptr<engine::SceneLoadOperation> load = engine::SceneManager::LoadSceneAsync(*m_LoadingScene);
    // Activation would replace the loading scene as soon as the load was ready, cutting the bar
    // short.
    load->allowSceneActivation = false;
    float displayProgress = 0;
    float toProgress = 0;
    // A held load at 0.9 counts as 1, otherwise the loop would never end. From 0 that gives four
    // steps of 0.2, then steps of 0.01 from about 0.8, with 95 % as the most shown.
    while (displayProgress < 1) {
        // A held load stops at 0.9; a failed one is done and reads 1.
        toProgress = load->progress() < HeldLoadProgress ? load->progress() : 1.0f;
        while (displayProgress < toProgress) {
            displayProgress += toProgress - displayProgress > BigStep ? BigStep : SmallStep;
            OnProgress(std::min(displayProgress, ClimbCap));
            co_yield nullptr;
        }
        co_yield nullptr;
    }

    const float elapsed = std::min(engine::Time::realtimeSinceStartup() - loadStart, CountedLoadTime);
    // A load and climb of 1 s leaves 2 s, and halfway through them the bar is at 0.95 + 0.05 × 0.5
    // = 0.975, shown as 97%. One of 10 s counts as 2.5 s and leaves 0.5 s, so the divisor below
    // stays above zero.
    const float oldTimeLeft = LeastShowTime - elapsed;
    float timeLeft = oldTimeLeft;
    while (timeLeft > 0) {
        OnProgress(ClimbCap + (1 - ClimbCap) * (1 - timeLeft / oldTimeLeft));
        timeLeft -= engine::Time::deltaTime();
        co_yield nullptr;
    }

    // The loop stops short of the end, so the full bar is set here.
    OnProgress(1);
    load->allowSceneActivation = true;
    // Issued after the held load, so it lands over the scene just let in.
    if (m_LoadingBattleScene->has_value())
        engine::SceneManager::LoadScene(**m_LoadingBattleScene, engine::LoadSceneMode::Additive);
}

}  // namespace Zestrun
