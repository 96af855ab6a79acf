/*
 * Relays SDK reports to subscribers through static events. Init and login also leave a flag
 * behind, so code that starts later can still learn of them; the other results are only raised as
 * events and are not stored.
 */
#include "profile/services/pavik/PavikAppleStoreMsgManager.h"

// Both flags go from false to true in the entry points below, and neither entry point resets them.
engine::Static<bool> PavikAppleStoreMsgManager::IsInitOK;
engine::Static<bool> PavikAppleStoreMsgManager::IsLoginOK;
engine::Static<engine::Event<const std::string&>> PavikAppleStoreMsgManager::initOKEvent;
engine::Static<engine::Event<const std::string&>> PavikAppleStoreMsgManager::loginOKEvent;
engine::Static<engine::Event<bool>> PavikAppleStoreMsgManager::OnGetVerificationCodeEvent;
engine::Static<engine::Event<bool>> PavikAppleStoreMsgManager::OnLoginByPhoneEvent;
engine::Static<engine::Event<bool>> PavikAppleStoreMsgManager::OnRealNameAuthEvent;
engine::Static<engine::Event<const std::string&>> PavikAppleStoreMsgManager::OnThreePartUserInfoEvent;

void PavikAppleStoreMsgManager::OnInitOK() {
    // Set before the event is raised, so a handler that tests IsInitOK already sees true. A second
    // report raises the event again.
    IsInitOK = true;
    initOKEvent->Invoke(std::string());
}

void PavikAppleStoreMsgManager::OnUserLoginOk() {
    // The same order as in OnInitOK: the flag first, then the handlers. The event carries an empty
    // text, so no user id arrives this way.
    IsLoginOK = true;
    loginOKEvent->Invoke(std::string());
}

// This result and the three after it are passed on unchanged; a subscriber that joins after the
// call misses it.
void PavikAppleStoreMsgManager::GetBindPhoneCodeResult(bool success) { OnGetVerificationCodeEvent->Invoke(success); }
void PavikAppleStoreMsgManager::BindPhoneResult(bool success) { OnLoginByPhoneEvent->Invoke(success); }
void PavikAppleStoreMsgManager::RealNameAuthResult(bool success) { OnRealNameAuthEvent->Invoke(success); }
void PavikAppleStoreMsgManager::getThreePartUserInfoResult(const std::string& result) {
    OnThreePartUserInfoEvent->Invoke(result);
}
