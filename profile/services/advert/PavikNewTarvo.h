#pragma once
// PavikNewTarvo — the wrapper for full-screen adverts and rewarded videos
// through PavikNewTarvoPlugin, under the server's display rules
// (NewTarvoAgent, one per place's name).
//
// - The video placements are registered with the plug-in at most once per
//   run, once both the plug-in reported its start (OnVideoAdControlInitOK)
//   and the server's rows hold a "video" row (OnNewTarvoDataLoaded).
// - A full-screen advert shows when the place's rule counts a display with
//   its rate; a video button shows while the rule allows it with its rate
//   (rolled at each query) and the plug-in has the video ready; showing the
//   video counts the display with the rate ignored.
// - One video at a time is tracked: showVideoAd remembers its rule and
//   callbacks, replacing any earlier ones. Its reward grants the prize of
//   the remembered rule's current server row (never anything the callback's
//   text says), shows it, forgets the rule, then runs the reward callback.
//   A reward without a remembered rule grants nothing.
// - The plug-in's callbacks arrive by name on this object, which init
//   registers as a receiver. Main thread.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/NewTarvoAgent.h"

class ResourceData;

class PavikNewTarvo : public MobBase {
    BD_REFLECT_OBJECT(PavikNewTarvo)
public:
    static constexpr const char* REWARD_SOURCE = "TarvoVideoAd";  // the grant's analytics source

    std::vector<std::string> videoBlockIds;        // video ids 1, 2, 3 (from the settings at registration)
    bool m_IsVideoSdkInitOk = false;               // the plug-in reported its start
    bool m_IsInitedVideoBlock = false;             // the video placements were registered
    bool m_IsNewTarvoEventOpened = false;          // the server's rows hold a video row
    std::shared_ptr<NewTarvoAgent> m_NewTarvoAgent;  // the rule of the video being shown, or none
    RewardCallback m_RewardCallback;               // the shown video's reward callback, or none
    DisplayUpdateCallback m_UpdateDisplayCallback;  // the shown video's display-update callback, or none

    void init() override;
    void showFullScreenAd(ShowPlace place) override;
    bool canShowVideoAd(ShowPlace place) override;
    void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback onDisplayUpdate = {}) override;
    void pause(bool paused) override;

    void OnVideoAdControlInitOK(const std::string& message);
    void onVideoClick(const std::string& message);
    void onVideoFailed(const std::string& message);
    void onVideoFinished(const std::string& message);
    void onVideoPreloadAgain(const std::string& message);
    void onVideoReady(const std::string& message);
    void onVideoReward(const std::string& message);
    void onVideoStarted(const std::string& message);
    void onVideoAdClose(const std::string& message);
    void onVideoPlayFailed(const std::string& message);

    // The placement id of a place, or "" for one without (an info line is logged).
    static std::string Placement(ShowPlace place);
    // The prize of an Extra text: "type|id|rarity|quantity" entries separated
    // by ","; an entry with fewer parts or a part that is not an integer is
    // skipped (`rowId` names the row in the one warning such entries give).
    static std::vector<std::shared_ptr<ResourceData>> ParseExtra(const std::string& extra, int32_t rowId);

protected:
    void OnDestroyed() override;

private:
    void OnNewTarvoDataLoaded();
    void initVideoBlockIds();

    bool m_Receiving = false;   // this object is registered as the plug-in's receiver
    bool m_Subscribed = false;  // OnNewTarvoDataLoaded is subscribed
};
