#pragma once
// PavikPluginMsgManager — the receiving end of the publisher SDK.
//
// The SDK answers by calling a method of the scene object named
// "PavikPluginMsgManager" by name with one text (engine::AndroidBridge
// delivers it at a frame start, on the main thread). The component keeps
// three facts of the run (init done, login done, the login's user id),
// parses the structured answers and raises everything again as static
// events, to which the server-data client, the plug-in manager, the account
// popups and the menus subscribe (Add / Remove on the event).
//
// Rules it keeps:
// - While GameConfig::EnablePavik is off the object destroys itself at
//   creation: no receiver, no SDK call, isInitOK() stays false. Otherwise it
//   survives scene loads and registers its name as a receiver; there is no
//   check for a second copy.
// - Its start calls PavikPlugin::init with the build settings pavik_app_id
//   and pavik_app_key (never logged). A Java failure there propagates (the
//   engine's guard logs it) and the SDK stays off for the run.
// - The callback texts are outside input. A yes/no answer is true only for
//   exactly "1". A reader that fails (not JSON, a number field that is not
//   a 32-bit integer, a required field missing) logs its message at
//   information level, never the text, and raises nothing.
// - An event without subscribers does nothing when raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/services/pavik/ActivityInfo.h"
#include "profile/services/pavik/IPavikPluginHandler.h"

class PavikPluginMsgManager : public engine::Component, public IPavikPluginHandler {
    BD_REFLECT_OBJECT(PavikPluginMsgManager)
public:
    using ActivityListPtr = std::shared_ptr<const ActivityInfoList>;  // none: no activities

    // Callback types of the events.
    using OnEventDelegate = engine::Event<const std::string&>;
    using OnActivityListDelegate = engine::Event<const ActivityListPtr&>;
    using OnActivityFailDelegate = engine::Event<>;
    using OnActivityAwardDelegate = engine::Event<const std::string&>;
    using OnActivityExitDelegate = engine::Event<>;
    using OnVersionUpdateCheckOKDelegate = engine::Event<const std::string&, const std::string&>;  // msg, imgUrl
    using OnBindAccountActionDelegate = engine::Event<bool>;                                        // success
    using OnGetAccountDelegate =
        engine::Event<const std::string&, const std::string&, int32_t, const std::string&>;  // id, phone, is_auth, bind_type

    static bool isInitOK() { return *_initOK; }
    static bool isLoginOK() { return *_loginOK; }
    static const engine::Text& LoginUserId() { return *_loginUserId; }

    // --- IPavikPluginHandler ------------------------------------------------------
    void OnInitOK(const std::string& param) override;
    void OnUserLogin(const std::string& param) override;
    void OnUseKeycodeOK(const std::string& param) override;
    void OnUseKeycodeFail(const std::string& param) override;
    void OnExitConfirmed(const std::string& param) override;
    void OnActivityList(const std::string& param) override;
    void OnActivityRewards(const std::string& param) override;
    void OnActivityFail(const std::string& param) override;
    void OnActivityExit(const std::string& param) override;
    void OnReportUserGameDataOK(const std::string& param) override;
    void OnReportUserGameDataFailed(const std::string& param) override;
    void onLoginOrbiCanceled(const std::string& param) override;
    void onLoginOrbiOK(const std::string& param) override;
    void OnVersionUpdateCheckOK(const std::string& param) override;
    void OnVersionUpdateFailed(const std::string& param) override;

    // --- the other callbacks ----------------------------------------------------------
    void OnPostUserInfo(const std::string& param);
    void OnIsShowQuestionnaireResult(const std::string& param);
    void OnQuestionnaireResult(const std::string& param);
    void OnBindAccountViewResult(const std::string& param);
    void OnMinorsPlaytimeLimit(const std::string& param);
    void OnNoAuthPlaytimeLimit(const std::string& param);
    void OnMinorsCurfewLimit(const std::string& param);
    void OnGetVerificationCodeResult(const std::string& param);
    void OnLoginByPhoneResult(const std::string& param);
    void OnRealNameAuthResult(const std::string& param);
    void OnBindUserInfoResult(const std::string& param);
    void OnGetAccountResult(const std::string& param);

    // --- readers (outside input; FormatException names what is wrong, never the text) ---
    // The activity list: none for an empty text or one without result/data.
    static ActivityListPtr ReadActivityList(const std::string& param);
    // The "pz_identity" texts of "prizes", each after a comma but the one at index 0.
    static std::string ReadActivityRewards(const std::string& param);
    // A "pz_url" text: \uXXXX escapes become their characters, then each
    // remaining backslash escape its character; a lone trailing backslash stays.
    static std::string UnescapeUrl(std::string url);

    // What OnInitOK does with the SDK's sound status: switches both sound
    // settings on (true) or off (false). GameConfigManager installs it; none:
    // no change.
    static engine::Static<std::function<void(bool)>> soundSettingsHook;

    // --- events -----------------------------------------------------------------------------
    static engine::Static<OnEventDelegate> initOKEvent;
    static engine::Static<OnEventDelegate> userLoginEvent;
    static engine::Static<OnEventDelegate> useKeycodeOKEvent;
    static engine::Static<OnEventDelegate> useKeycodeFailEvent;
    static engine::Static<OnEventDelegate> onExitConfirmedEvent;
    static engine::Static<OnActivityListDelegate> onActivityListEvent;
    static engine::Static<OnActivityFailDelegate> onActivityFailEvent;
    static engine::Static<OnActivityAwardDelegate> onActivityRewardsEvent;
    static engine::Static<OnActivityExitDelegate> onActivityExitEvent;
    static engine::Static<OnEventDelegate> onLoginOrbiCanceledEvent;
    static engine::Static<OnEventDelegate> onLoginOrbiOKEvent;
    static engine::Static<OnEventDelegate> onReportUserGameDataOKEvent;
    static engine::Static<OnEventDelegate> onReportUserGameDataFailedEvent;
    static engine::Static<OnVersionUpdateCheckOKDelegate> onVersionUpdateCheckOkEvent;
    static engine::Static<OnEventDelegate> onVersionUpdateFailedEvent;
    static engine::Static<OnBindAccountActionDelegate> OnGetVerificationCodeEvent;
    static engine::Static<OnBindAccountActionDelegate> OnLoginByPhoneEvent;
    static engine::Static<OnBindAccountActionDelegate> OnRealNameAuthEvent;
    static engine::Static<OnBindAccountActionDelegate> OnBindUserInfoEvent;
    static engine::Static<OnGetAccountDelegate> OnGetAccountEvent;
    static engine::Static<OnBindAccountActionDelegate> OnIsShowQuestionnaireEvent;
    static engine::Static<OnBindAccountActionDelegate> OnBindAccountViewEvent;
    static engine::Static<OnEventDelegate> onMinorsPlaytimeLimitEvent;
    static engine::Static<OnEventDelegate> onNoAuthPlaytimeLimitEvent;
    static engine::Static<OnEventDelegate> onMinorsCurfewLimitEvent;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    bool m_Registered = false;  // this copy registered the receiver name

    static engine::Static<bool> _initOK;                 // the SDK reported its init
    static engine::Static<bool> _loginOK;                // the SDK reported a login
    static engine::Static<engine::Text> _loginUserId;    // that login's user id; null before
};
