/*
 * Supplies the do-nothing defaults that advert wrappers inherit, along with the names of the
 * places that ask for adverts. Requests are logged by place name and nothing is shown.
 */
#include "profile/services/advert/MobBase.h"

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(MobBase)
BD_REGISTER_TYPE(MobBase::ShowPlace)

void MobBase::Reflect(engine::TypeBuilder<MobBase>& type) { type.Base<engine::Component>(); }

void Reflect(engine::EnumBuilder<MobBase::ShowPlace>& e) {
    using P = MobBase::ShowPlace;
    e.Value("DayLogin", P::DayLogin)
        .Value("PauseGame", P::PauseGame)
        .Value("StagePage", P::StagePage)
        .Value("MainPage", P::MainPage)
        .Value("WinStage", P::WinStage)
        .Value("MainPageVideoFreeGift", P::MainPageVideoFreeGift)
        .Value("StageVideoRevive", P::StageVideoRevive)
        .Value("DrawEggVideoFreeDraw", P::DrawEggVideoFreeDraw)
        .Value("NewRobotVideo", P::NewRobotVideo);
}

std::string MobBase::PlaceName(ShowPlace place) {
    // The text comes from the table in Reflect above, so changing an entry there also changes the
    // key used to find the place's server rule.
    return engine::TypeOf<ShowPlace>()->EnumName(static_cast<int64_t>(place));
}

void MobBase::init() { engine::Log::Info("MobBase: init"); }

void MobBase::showFullScreenAd(ShowPlace place) { engine::Log::Info("MobBase showFullScreenAd: " + PlaceName(place)); }

bool MobBase::canShowVideoAd(ShowPlace) { return false; }

// Both callbacks are dropped uncalled, so a caller must not wait for either.
void MobBase::showVideoAd(ShowPlace place, RewardCallback, DisplayUpdateCallback) {
    engine::Log::Info("MobBase showVideoAd: " + PlaceName(place));
}

void MobBase::pause(bool) {}

void MobBase::destroy() {}
