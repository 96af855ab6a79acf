#pragma once
// PavikAppleStoreMsgManager — the iOS edition's receiver of the publisher
// SDK: static entry points instead of callbacks by name. Nothing in the
// Android edition calls them or subscribes to their events.

#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"

class PavikAppleStoreMsgManager {
public:
    PavikAppleStoreMsgManager() = delete;

    static void OnInitOK();       // sets IsInitOK, raises initOKEvent("")
    static void OnUserLoginOk();  // sets IsLoginOK, raises loginOKEvent("")
    static void GetBindPhoneCodeResult(bool success);
    static void BindPhoneResult(bool success);
    static void RealNameAuthResult(bool success);
    static void getThreePartUserInfoResult(const std::string& result);

    static engine::Static<bool> IsInitOK;   // the SDK reported its init
    static engine::Static<bool> IsLoginOK;  // the SDK reported a login

    static engine::Static<engine::Event<const std::string&>> initOKEvent;
    static engine::Static<engine::Event<const std::string&>> loginOKEvent;
    static engine::Static<engine::Event<bool>> OnGetVerificationCodeEvent;
    static engine::Static<engine::Event<bool>> OnLoginByPhoneEvent;
    static engine::Static<engine::Event<bool>> OnRealNameAuthEvent;
    static engine::Static<engine::Event<const std::string&>> OnThreePartUserInfoEvent;
};
