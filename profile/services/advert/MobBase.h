#pragma once
// MobBase — the advert wrapper the game asks for full-screen adverts and
// rewarded videos, by the place in the game that wants one.
//
// This plain wrapper has no advert network behind it: it shows no advert,
// never has a video ready and so never calls a reward. An advert network's
// wrapper (or a scripted one in a test or a run) derives from it and is
// placed on the advert front's object, where MobManager::Mob finds it. A
// wrapper that shows a video calls the reward callback on the main thread
// once the video has earned its reward, and never otherwise.

#include <cstdint>
#include <functional>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class MobBase : public engine::Component {
    BD_REFLECT_OBJECT(MobBase)
public:
    // The places in the game that ask for an advert.
    enum class ShowPlace : int32_t {
        PauseGame = 1,
        StagePage = 2,
        MainPage = 3,
        WinStage = 4,
        MainPageVideoFreeGift = 5,
        StageVideoRevive = 6,
        NewRobotVideo = 8,
    };
    using RewardCallback = std::function<void()>;         // the video earned its reward
    using DisplayUpdateCallback = std::function<void()>;  // the video's availability changed

    // Asks for a full-screen advert at the place.
    virtual void showFullScreenAd(ShowPlace place);
    // Whether a rewarded video can be shown at the place now.
    virtual bool canShowVideoAd(ShowPlace place);
    // Shows a rewarded video for the place; onReward runs when it earns its reward.
    virtual void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback onDisplayUpdate = {});
};

void Reflect(engine::EnumBuilder<MobBase::ShowPlace>& e);
