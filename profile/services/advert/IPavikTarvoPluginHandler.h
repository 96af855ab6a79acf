#pragma once
// IPavikTarvoPluginHandler — what the promotion-advert plug-in reports back
// (by method name on the wrapper's object, one text each).

#include <string>

class IPavikTarvoPluginHandler {
public:
    virtual ~IPavikTarvoPluginHandler() = default;
    virtual void OnInit(const std::string& message) = 0;
    virtual void OnPromotionAdOk(const std::string& placementId) = 0;
    virtual void OnPromotionAdFailed(const std::string& message) = 0;
};
