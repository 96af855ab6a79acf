/*
 * Defines the contract through which the publisher SDK's reports reach game code, one pure virtual
 * method per report. Most outcomes have a method of their own instead of a success flag, so a
 * receiver learns the result from which method is called.
 */
#pragma once
// IPavikPluginHandler — the publisher SDK's callbacks that every receiver
// answers, in slot order; each takes the SDK's one text.

#include <string>

#include "engine/core/reflect/Reflection.h"

// Each method is pure virtual, so a concrete receiver has to define them all, even those it
// ignores. Adding one here means extending every implementing class.
class IPavikPluginHandler {
    BD_REFLECT_INTERFACE(IPavikPluginHandler)
    virtual ~IPavikPluginHandler() = default;

    virtual void OnInitOK(const std::string& param) = 0;
    virtual void OnUserLogin(const std::string& param) = 0;
    // Exactly one text comes with either outcome; success and failure differ by method, not by
    // content.
    virtual void OnUseKeycodeOK(const std::string& param) = 0;
    virtual void OnUseKeycodeFail(const std::string& param) = 0;
    virtual void OnExitConfirmed(const std::string& param) = 0;
    virtual void OnActivityList(const std::string& param) = 0;
    virtual void OnActivityRewards(const std::string& param) = 0;
    virtual void OnActivityFail(const std::string& param) = 0;
    virtual void OnActivityExit(const std::string& param) = 0;
    virtual void OnReportUserGameDataOK(const std::string& param) = 0;
    virtual void OnReportUserGameDataFailed(const std::string& param) = 0;
    // The lower-case first letter is part of the name, here and in the next method. Overrides must
    // match it exactly.
    virtual void onLoginOrbiCanceled(const std::string& param) = 0;
    virtual void onLoginOrbiOK(const std::string& param) = 0;
    virtual void OnVersionUpdateCheckOK(const std::string& param) = 0;
    virtual void OnVersionUpdateFailed(const std::string& param) = 0;
};
