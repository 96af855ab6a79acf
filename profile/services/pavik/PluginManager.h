#pragma once
// PluginManager — starts and ends the analytics sessions, reports the start
// of each run to the channel analytics, stores the channel id and SIM card
// type the publisher SDK reports, and keeps the SDK's playtime-limit status
// so that the limit notice can be shown now and again at the next menu or
// battle start.
//
// Rules it keeps:
// - One manager per run: the first registers at creation, names its object
//   "PluginManager" and keeps it across scene loads; a later copy destroys
//   its own object and starts nothing. Instance() makes one when there is none.
// - Its start subscribes the profile's level-up, the SDK's login and limit
//   events (while GameConfig::EnablePavik), then starts TalkingData (the
//   build target's name and number), Flurry (the build target's key) and
//   the channel routine. Quitting ends both sessions; destruction of the
//   registered manager unsubscribes everything.
// - The channel routine runs once: it waits, frame by frame, for the
//   profile to finish loading (for ever), then while the SDK is on for a
//   channel id or 60 s of the game clock (never at time scale 0), then logs
//   ChannelAppStart, ChannelDailyEnterGame and ChannelNewGame as the profile
//   says, and the publisher log's experience flow.
// - A limit notice stores its status and text and opens the notice at once
//   through the popup hub seam when the scene has a hub; the status waits
//   for the next menu or battle start otherwise. Only
//   FinishPavikRealnameStatus returns it to None; the text stays.

#include <cstdint>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/pavik/PavikRealNameStatus.h"

class Inventory;

class PluginManager : public engine::Component {
    BD_REFLECT_OBJECT(PluginManager)
public:
    static constexpr float ChannelWaitSeconds = 60.0f;  // game-clock seconds WaitGetChannelId waits at most

    // The registered manager; made on a new object "PluginManager" when there is none.
    static PluginManager* Instance();

    void SetPluginChannelId(const std::string& channelId);
    // Stores 1, 2 or 4 for the SDK's 1, 2 or 3 and 8 for anything else, and logs it.
    void SetSimcardType(int32_t simcardType);
    static int32_t MapSimcardType(int32_t simcardType);
    // The Flurry API key of a build target (build settings flurry_api_key_*).
    static std::string FlurryApiKey(GameConfig::BuildTarget target);

    PavikRealNameStatus GetPavikRealnameStatus() const { return m_PavikRealNameStatus; }
    const std::string& GetPavikLimitStatus() const { return m_PavikLimitStatus; }
    void FinishPavikRealnameStatus() { m_PavikRealNameStatus = PavikRealNameStatus::None; }

    // Handlers of the SDK's events.
    void OnPavikUserLoginOK(const std::string& param);
    void OnPavikMinorsPlaytimeLimit(const std::string& limitStatus);
    void OnPavikNoAuthPlaytimeLimit(const std::string& limitStatus);
    void OnPavikMinorsCurfewLimit(const std::string& limitStatus);
    // Handler of the profile's level-up.
    void kingLevelChanged();

    void HandlePavikRealName(PavikRealNameStatus status, const std::string& limitStatus);

    bool channelEventsLogged() const { return m_ChannelEventsLogged; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    void InitPlugin();
    void DeinitPlugin();
    engine::Routine LogFlurryChannelEvent();
    engine::Routine WaitGetChannelId();
    // The level-up and login reports to the publisher (an empty stub in this edition).
    void UserReport(const char* type);

    PavikRealNameStatus m_PavikRealNameStatus = PavikRealNameStatus::None;  // the last limit status; None after Finish
    std::string m_PavikLimitStatus;                                        // the SDK's text of the last limit
    engine::Ref<Inventory> m_Profile;                                      // the profile whose level-up it heard
    bool m_Registered = false;                                             // this copy is the registered manager
    bool m_SubscribedSdk = false;                                          // the SDK handlers are subscribed
    bool m_ChannelEventsLogged = false;                                    // the channel routine has logged its events

    static engine::Static<engine::Ref<PluginManager>> _instance;  // the registered manager, or none
};
