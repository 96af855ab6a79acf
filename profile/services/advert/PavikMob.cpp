/*
 * Shows full-screen promotion adverts by passing requests to the plug-in and reacting to its
 * callbacks. init registers the object and starts the plug-in; OnInit then opens the gate for
 * showFullScreenAd, which either shows a loaded advert or asks for a load that ends in
 * OnPromotionAdOk. The set of loaded placements links the two paths.
 */
#include "profile/services/advert/PavikMob.h"

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "profile/services/advert/PavikTarvoPlugin.h"
#include "profile/services/advert/TarvoSettings.h"

BD_REGISTER_TYPE(PavikMob)

void PavikMob::Reflect(engine::TypeBuilder<PavikMob>& type) {
    type.Base<MobBase>()
        .Method("OnInit", &PavikMob::OnInit)
        .Method("OnPromotionAdOk", &PavikMob::OnPromotionAdOk)
        .Method("OnPromotionAdFailed", &PavikMob::OnPromotionAdFailed);
}

std::string PavikMob::Placement(ShowPlace place) {
    switch (place) {
        case ShowPlace::DayLogin: return TarvoSettings::PlacementId(TarvoSettings::Promotion1);
        case ShowPlace::PauseGame: return TarvoSettings::PlacementId(TarvoSettings::Promotion2);
        case ShowPlace::StagePage: return TarvoSettings::PlacementId(TarvoSettings::Promotion3);
        default: engine::Log::Error("no handler"); return std::string();
    }
}

void PavikMob::init() {
    // The flag keeps a repeated init from registering the object twice and tells OnDestroyed
    // whether there is anything to undo.
    if (!m_Receiving) engine::AndroidBridge::RegisterReceiver(gameObject()->GetName());
    m_Receiving = true;
    PavikTarvoPlugin::init(TarvoSettings::AppKey(), gameObject()->GetName());
}

void PavikMob::OnDestroyed() {
    if (m_Receiving) engine::AndroidBridge::UnregisterReceiver(gameObject()->GetName());
    m_Receiving = false;
}

void PavikMob::OnInit(const std::string&) { onInited = true; }

void PavikMob::showFullScreenAd(ShowPlace place) {
    // A request made before the start is dropped, not queued; the caller has to ask again.
    if (!onInited) {
        engine::Log::Info("need init first");
        return;
    }
    const std::string placement = Placement(place);
    if (preloadedCacheDict.count(placement))
        PavikTarvoPlugin::showCachedPromotionAd(placement);
    else
        PavikTarvoPlugin::preloadPromotionAd(placement);
}

void PavikMob::OnPromotionAdOk(const std::string& placementId) {
    // A repeated report for a loaded placement is ignored, so it does not show the advert a second
    // time.
    if (preloadedCacheDict.count(placementId)) return;
    preloadedCacheDict[placementId] = true;
    PavikTarvoPlugin::showCachedPromotionAd(placementId);
}

// A failed load leaves no entry in the dictionary, so the next request for the place loads again.
void PavikMob::OnPromotionAdFailed(const std::string&) {}

void PavikMob::pause(bool paused) { PavikTarvoPlugin::onApplicationPause(paused); }

void PavikMob::destroy() { PavikTarvoPlugin::onApplicationDestroy(); }
