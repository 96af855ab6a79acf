#include "profile/services/advert/MobBase.h"

BD_REGISTER_TYPE(MobBase)
BD_REGISTER_TYPE(MobBase::ShowPlace)

void MobBase::Reflect(engine::TypeBuilder<MobBase>& type) { type.Base<engine::Component>(); }

void Reflect(engine::EnumBuilder<MobBase::ShowPlace>& e) {
    using P = MobBase::ShowPlace;
    e.Value("PauseGame", P::PauseGame)
        .Value("StagePage", P::StagePage)
        .Value("MainPage", P::MainPage)
        .Value("WinStage", P::WinStage)
        .Value("MainPageVideoFreeGift", P::MainPageVideoFreeGift)
        .Value("StageVideoRevive", P::StageVideoRevive)
        .Value("NewRobotVideo", P::NewRobotVideo);
}

void MobBase::showFullScreenAd(ShowPlace) {}

bool MobBase::canShowVideoAd(ShowPlace) { return false; }

void MobBase::showVideoAd(ShowPlace, RewardCallback, DisplayUpdateCallback) {}
