/*
 * Runs full-screen adverts and rewarded videos under the server's display rules. Each request maps
 * the place to a placement id and asks a NewTarvoAgent whether it may show, and the plug-in does
 * the showing. Videos need their ids sent first, which waits for both the SDK's start and a server
 * list with a video row. showVideoAd stores the agent and callbacks that the later plug-in
 * callbacks use, so one video is pending at a time.
 */
#include "profile/services/advert/PavikNewTarvo.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/services/advert/PavikNewTarvoPlugin.h"
#include "profile/services/advert/TarvoSettings.h"

BD_REGISTER_TYPE(PavikNewTarvo)

void PavikNewTarvo::Reflect(engine::TypeBuilder<PavikNewTarvo>& type) {
    using W = PavikNewTarvo;
    // The plug-in's callbacks reach this object by these texts, so they must stay equal to the
    // names it sends, whatever the C++ methods are called.
    type.Base<MobBase>()
        .Method("OnVideoAdControlInitOK", &W::OnVideoAdControlInitOK)
        .Method("onVideoClick", &W::onVideoClick)
        .Method("onVideoFailed", &W::onVideoFailed)
        .Method("onVideoFinished", &W::onVideoFinished)
        .Method("onVideoPreloadAgain", &W::onVideoPreloadAgain)
        .Method("onVideoReady", &W::onVideoReady)
        .Method("onVideoReward", &W::onVideoReward)
        .Method("onVideoStarted", &W::onVideoStarted)
        .Method("onVideoAdClose", &W::onVideoAdClose)
        .Method("onVideoPlayFailed", &W::onVideoPlayFailed);
}

namespace {

// Ignores case, so "Video" matches. The bytes are taken as unsigned char because std::tolower is
// undefined for negative values.
bool IsVideoType(const std::string& type) {
    static const std::string video = "video";
    return type.size() == video.size() && std::equal(type.begin(), type.end(), video.begin(), [](unsigned char a, char b) {
               return std::tolower(a) == b;
           });
}

// Keeps empty parts: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Accepts a text only when all of it is a number in range: "12" passes; "12x", " 5", "+5" and an
// overflowing number fail. value may already be changed on failure ("12x" leaves 12), so the
// caller must discard it.
bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The plug-in's message names a placement id, a build setting that is never
// logged: the line names the callback and the message's length only.
void LogMessage(const char* callback, const std::string& message) {
    engine::Log::Info(std::string(callback) + ": " + engine::AndroidBridge::Describe(engine::JavaSecret{message}));
}

}  // namespace

// Places without a case, such as DayLogin or NewRobotVideo, give an empty id, which the callers
// below take as "no advert here".
std::string PavikNewTarvo::Placement(ShowPlace place) {
    switch (place) {
        case ShowPlace::PauseGame: return TarvoSettings::PlacementId(TarvoSettings::FullScreen1);
        case ShowPlace::MainPage: return TarvoSettings::PlacementId(TarvoSettings::FullScreen2);
        case ShowPlace::WinStage: return TarvoSettings::PlacementId(TarvoSettings::FullScreen3);
        case ShowPlace::MainPageVideoFreeGift: return TarvoSettings::PlacementId(TarvoSettings::Video1);
        case ShowPlace::StageVideoRevive: return TarvoSettings::PlacementId(TarvoSettings::Video2);
        case ShowPlace::DrawEggVideoFreeDraw: return TarvoSettings::PlacementId(TarvoSettings::Video3);
        default: engine::Log::Info("no handler: " + PlaceName(place)); return std::string();
    }
}

// Entries are separated by commas and their parts by bars: type, id, rarity, quantity.
// "item|12|3|5" gives ResourceType "item", ItemOrCharInfoId 12, Rare 3 and Qty 5.
std::vector<std::shared_ptr<ResourceData>> PavikNewTarvo::ParseExtra(const std::string& extra, int32_t rowId) {
    std::vector<std::shared_ptr<ResourceData>> prize;
    if (extra.empty()) return prize;
    bool badEntry = false;
    for (const std::string& entry : Split(extra, ',')) {
        const std::vector<std::string> parts = Split(entry, '|');
        // A short entry is passed over without the warning; parts after the fourth are ignored.
        if (parts.size() < 4) continue;
        auto data = std::make_shared<ResourceData>();
        if (!ParseInt(parts[1], data->ItemOrCharInfoId) || !ParseInt(parts[2], data->Rare) ||
            !ParseInt(parts[3], data->Qty)) {
            badEntry = true;
            continue;
        }
        data->ResourceType = parts[0];
        prize.push_back(std::move(data));
    }
    if (badEntry)
        engine::Log::Warning("newtarvo row " + std::to_string(rowId) + ": an Extra entry with a part that is not an integer was skipped");
    return prize;
}

void PavikNewTarvo::init() {
    if (!m_Receiving) engine::AndroidBridge::RegisterReceiver(gameObject()->GetName());
    m_Receiving = true;
    PavikNewTarvoPlugin::init(TarvoSettings::AppKey(), gameObject()->GetName());
    // Guarded on its own flag so that a second init does not add the handler again and run it
    // twice per load.
    if (!m_Subscribed)
        ConnectionManager::OnNewTarvoDataLoaded->Add(engine::Delegate<void()>(this, &PavikNewTarvo::OnNewTarvoDataLoaded));
    m_Subscribed = true;
}

void PavikNewTarvo::OnDestroyed() {
    if (m_Receiving) engine::AndroidBridge::UnregisterReceiver(gameObject()->GetName());
    // The event is static and can outlive this object, so the handler must be taken off before the
    // object goes.
    if (m_Subscribed)
        ConnectionManager::OnNewTarvoDataLoaded->Remove(engine::Delegate<void()>(this, &PavikNewTarvo::OnNewTarvoDataLoaded));
    m_Receiving = m_Subscribed = false;
}

void PavikNewTarvo::OnNewTarvoDataLoaded() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection) return;
    const auto& rows = connection->NewTarvoDataList;
    // Rows may be null, hence the test before Type is read. Without a video row the video ids are
    // not sent.
    if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row && IsVideoType(row->Type); })) return;
    m_IsNewTarvoEventOpened = true;
    initVideoBlockIds();
}

void PavikNewTarvo::OnVideoAdControlInitOK(const std::string&) {
    m_IsVideoSdkInitOk = true;
    initVideoBlockIds();
}

// Called from both OnNewTarvoDataLoaded and OnVideoAdControlInitOK, which may come in either
// order. The first of them finds one flag missing and only logs; the second gets through, and
// m_IsInitedVideoBlock stops later calls from sending the ids again.
void PavikNewTarvo::initVideoBlockIds() {
    if (m_IsInitedVideoBlock) return;
    if (!m_IsVideoSdkInitOk || !m_IsNewTarvoEventOpened) {
        engine::Log::Info("initVideoBlockIds dont allow");
        return;
    }
    m_IsInitedVideoBlock = true;
    // Ids already in the list are kept; the three video placements are the default for an empty
    // one.
    if (videoBlockIds.empty())
        for (TarvoSettings::Placement p : {TarvoSettings::Video1, TarvoSettings::Video2, TarvoSettings::Video3})
            videoBlockIds.push_back(TarvoSettings::PlacementId(p));
    std::string joined;
    // Ids "a", "b" and "c" are joined as "a;b;c".
    for (const std::string& id : videoBlockIds) joined += (joined.empty() ? "" : ";") + id;
    PavikNewTarvoPlugin::initVideoBlockIds(joined);
}

void PavikNewTarvo::showFullScreenAd(ShowPlace place) {
    const std::string placement = Placement(place);
    if (placement.empty()) return;
    // Display rolls the rate and adds to the day's count before the plug-in is called, so the
    // count follows requests, not confirmed showings.
    if (NewTarvoAgent(PlaceName(place)).Display(false)) PavikNewTarvoPlugin::showAd(placement);
}

bool PavikNewTarvo::canShowVideoAd(ShowPlace place) {
    const std::string placement = Placement(place);
    if (placement.empty()) return false;
    // The rule is tested first, so the plug-in is asked about readiness only when the rule allows
    // a video. The rate is rolled on each call; a caller that needs a steady answer should keep
    // the result.
    return NewTarvoAgent(PlaceName(place)).CanDisplay(false) && PavikNewTarvoPlugin::isVideoBlockIdReady(placement);
}

void PavikNewTarvo::showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback onDisplayUpdate) {
    const std::string placement = Placement(place);
    // Tested before Display, so a video that is not ready does not use up one of the day's
    // displays.
    if (placement.empty() || !PavikNewTarvoPlugin::isVideoBlockIdReady(placement)) return;
    auto agent = std::make_shared<NewTarvoAgent>(PlaceName(place));
    // The rate is ignored here because canShowVideoAd already rolls it; a second roll could refuse
    // a video the player was offered. The daily limit still applies.
    if (!agent->Display(true)) {
        engine::Log::Info("Cant showVideoAd: agent display fail");
        return;
    }
    // Stored before showVideo so that the plug-in's callbacks find them. They replace those of an
    // earlier video; a refused request returns above and leaves them untouched.
    m_NewTarvoAgent = std::move(agent);
    m_RewardCallback = std::move(onReward);
    m_UpdateDisplayCallback = std::move(onDisplayUpdate);
    PavikNewTarvoPlugin::showVideo(placement);
}

void PavikNewTarvo::onVideoReward(const std::string& message) {
    LogMessage("onVideoReward", message);
    // Taking the agent out of the member makes the prize single-use: a second reward callback
    // finds null and grants nothing.
    if (std::shared_ptr<NewTarvoAgent> agent = std::move(m_NewTarvoAgent)) {
        m_NewTarvoAgent.reset();
        // The row is looked up again now, so the prize follows the current server list; if the row
        // is gone there is no prize, but the reward callback below still runs.
        const std::shared_ptr<NewTarvoData> row = agent->NewTarvoData();
        std::vector<std::shared_ptr<ResourceData>> prize;
        if (row) prize = ParseExtra(row->Extra, row->Id);
        if (!prize.empty()) {
            // The prize is handed over before the popup is tried, so it does not depend on a popup
            // host being present.
            OfflineManager::Instance()->AddResourceData(&prize, engine::Text(REWARD_SOURCE));
            if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmRewardGetResources(prize);
        }
    }
    if (RewardCallback callback = std::move(m_RewardCallback)) {
        // A moved-from std::function has an unspecified state, so it is cleared explicitly. This
        // must happen before the call: the callback may start another video, whose new callback
        // would otherwise be wiped.
        m_RewardCallback = nullptr;
        callback();
    }
}

void PavikNewTarvo::onVideoAdClose(const std::string& message) {
    LogMessage("onVideoAdClose", message);
    // The callback is not cleared, so it can run again until the next accepted showVideoAd
    // replaces it.
    if (m_UpdateDisplayCallback) m_UpdateDisplayCallback();
}

void PavikNewTarvo::onVideoPlayFailed(const std::string& message) {
    LogMessage("onVideoPlayFailed", message);
    if (m_UpdateDisplayCallback) m_UpdateDisplayCallback();
}

void PavikNewTarvo::onVideoClick(const std::string& message) { LogMessage("onVideoClick", message); }
// These empty handlers are still bound by name in Reflect, so removing one means removing its
// entry there too.
void PavikNewTarvo::onVideoFailed(const std::string&) {}
void PavikNewTarvo::onVideoFinished(const std::string&) {}
void PavikNewTarvo::onVideoPreloadAgain(const std::string&) {}
void PavikNewTarvo::onVideoReady(const std::string&) {}
void PavikNewTarvo::onVideoStarted(const std::string&) {}

void PavikNewTarvo::pause(bool paused) { PavikNewTarvoPlugin::onApplicationPause(paused); }
