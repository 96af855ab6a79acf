#pragma once
// The battle's result panels under test: a driver battle (DriverFixture)
// with the UI and animation modules, a screen of known size, an overlay
// canvas with an event system and the standalone input module, so that
// UIDriver's clicks go through the raycaster. ScriptedMob is the advert
// wrapper on the advert front's object: it answers whether a video is
// ready as the test says and pays a shown video's reward at its next
// frame, on the main thread, as a real wrapper does.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {

class ScriptedMob : public MobBase {
    BD_REFLECT_OBJECT(ScriptedMob)
public:
    bool videoReady = false;                 // canShowVideoAd's answer
    std::vector<ShowPlace> videoAsks;        // canShowVideoAd's places, in order
    std::vector<ShowPlace> videosShown;      // showVideoAd's places, in order
    std::vector<ShowPlace> fullScreenShown;  // showFullScreenAd's places, in order
    int rewardsPaid = 0;

    bool canShowVideoAd(ShowPlace place) override {
        videoAsks.push_back(place);
        return videoReady;
    }
    void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback) override {
        videosShown.push_back(place);
        m_Pending = std::move(onReward);
    }
    void showFullScreenAd(ShowPlace place) override { fullScreenShown.push_back(place); }
    void OnFrame() override {
        if (!m_Pending) return;
        RewardCallback reward = std::move(m_Pending);
        m_Pending = nullptr;
        ++rewardsPaid;
        reward();
    }

private:
    RewardCallback m_Pending;  // the reward of the video being shown
};

class PanelFixture : public DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        Modules();
    }
    // The UI and animation modules and the screen, after each (re)start.
    void Modules() {
        if (!engine::Application::GetModule<engine::UIModule>()) m_App->AddModule<engine::UIModule>();
        if (!engine::Application::GetModule<engine::AnimationModule>()) m_App->AddModule<engine::AnimationModule>();
        engine::Screen::SetResolution(1280, 720);
    }
    // The advert wrapper, placed before anything asks the front for one.
    ScriptedMob* Mob() {
        MobManager* front = MobManager::Instance();
        auto* mob = front->gameObject()->GetComponent<ScriptedMob>();
        if (!mob) mob = front->gameObject()->AddComponent<ScriptedMob>();
        EXPECT_EQ(front->Mob(), mob);
        return mob;
    }
    // The canvas "/Canvas" with its event system, made once per scene.
    engine::GameObject* Canvas() {
        if (engine::GameObject* found = engine::GameObject::Find("/Canvas")) return found;
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Canvas");
        go->AddComponent<engine::Canvas>()->UpdateRootRect();
        go->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* system = engine::GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<engine::StandaloneInputModule>();
        return go;
    }
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent,
                                    engine::Vector2 at = {0, 0}, engine::Vector2 size = {100, 40}) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        static_cast<engine::RectTransform*>(go->transform())
            ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return go;
    }
    static engine::UIText* Text(const std::string& name, engine::GameObject* parent) {
        return Rect(name, parent)->AddComponent<engine::UIText>();
    }
    // A button at a canvas-local place running `action` when clicked, as
    // the scene binds it.
    static engine::GameObject* ButtonAt(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                                        std::function<void()> action) {
        engine::GameObject* go = Rect(name, parent, at, {120, 50});
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>()->onClick().AddListener(engine::Delegate<void()>(std::move(action)));
        return go;
    }
    // Plays the win sequence to WINNING, the win event raised.
    static void Win(BattleLogicController* d) {
        d->OnLastEnemyDie(nullptr, true);
        GameSeconds(1.6f);
        ASSERT_EQ(d->m_GameState, BattleLogicController::BattleState::WINNING);
    }
    // Kills the team and plays the lose sequence to LOSING, the lose event raised.
    static void Lose(BattleLogicController* d) {
        // The benched ones first: only the controlled unit takes hits.
        for (size_t i = d->m_PlayerTeam.units.size(); i-- > 0;) Kill(Member(d, i));
        GameSeconds(3.1f);
        ASSERT_EQ(d->m_GameState, BattleLogicController::BattleState::LOSING);
    }
    // Clicks through the raycaster; the click must reach the object.
    static void Click(const std::string& path) {
        const engine::UIPressResult r = engine::UIDriver::Click(path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.clickedPath, path);
    }
};

}  // namespace campaign_test
