#pragma once
// MobBase — the advert wrapper the game asks for full-screen adverts and
// rewarded videos, by the place in the game that wants one.
//
// This plain wrapper has no advert network behind it: it shows no advert,
// never has a video ready and so never calls a reward; it only logs the
// requests. An advert network's wrapper (PavikMob, PavikNewTarvo, or a
// scripted one in a test) derives from it and sits on the advert front's
// object, where MobManager::Mob finds it. A wrapper that shows a video calls
// the reward callback on the main thread once the video earned its reward,
// and never otherwise. The place's name is also the key of its server rule.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class MobBase : public engine::Component {
    BD_REFLECT_OBJECT(MobBase)
public:
    // The places in the game that ask for an advert.
    enum class ShowPlace : int32_t {
        DayLogin = 0,
        PauseGame = 1,
        StagePage = 2,
        MainPage = 3,
        WinStage = 4,
        MainPageVideoFreeGift = 5,
        StageVideoRevive = 6,
        DrawEggVideoFreeDraw = 7,
        NewRobotVideo = 8,
    };
    using RewardCallback = std::function<void()>;         // the video earned its reward
    using DisplayUpdateCallback = std::function<void()>;  // the video's availability changed

    // Starts the wrapper's advert network.
    virtual void init();
    // Asks for a full-screen advert at the place.
    virtual void showFullScreenAd(ShowPlace place);
    // Whether a rewarded video can be shown at the place now.
    virtual bool canShowVideoAd(ShowPlace place);
    // Shows a rewarded video for the place; onReward runs when it earns its reward.
    virtual void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback onDisplayUpdate = {});
    // The application was paused (true) or resumed.
    virtual void pause(bool paused);
    // The application ends.
    virtual void destroy();

    // "StageVideoRevive" and so on; the number for a value outside the list.
    static std::string PlaceName(ShowPlace place);
};

void Reflect(engine::EnumBuilder<MobBase::ShowPlace>& e);
