#pragma once
// PavikMob — the promotion-advert wrapper: full-screen adverts only, through
// PavikTarvoPlugin. Nothing shows before the plug-in reported its start
// (OnInit). The first request of a place loads its advert and shows it once
// loaded (OnPromotionAdOk); later requests show the loaded advert at once.
// Loaded placements are remembered for the run. The plug-in's callbacks
// arrive by name on this object, which init registers as a receiver.

#include <map>
#include <string>

#include "profile/services/advert/IPavikTarvoPluginHandler.h"
#include "profile/services/advert/MobBase.h"

class PavikMob : public MobBase, public IPavikTarvoPluginHandler {
    BD_REFLECT_OBJECT(PavikMob)
public:
    bool onInited = false;                             // the plug-in reported its start
    std::map<std::string, bool> preloadedCacheDict;    // placements whose advert is loaded

    void init() override;
    void showFullScreenAd(ShowPlace place) override;
    void pause(bool paused) override;
    void destroy() override;

    void OnInit(const std::string& message) override;
    void OnPromotionAdOk(const std::string& placementId) override;
    void OnPromotionAdFailed(const std::string& message) override;

    // The promotion id of a place, or "" for one without (an error is logged).
    static std::string Placement(ShowPlace place);

protected:
    void OnDestroyed() override;

private:
    bool m_Receiving = false;  // this object is registered as the plug-in's receiver
};
