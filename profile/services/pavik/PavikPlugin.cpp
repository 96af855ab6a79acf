/*
 * Forwards game requests to the publisher SDK's Java object. init obtains that object, and the
 * other methods reach it through Call, which does nothing until then. Methods without a return
 * value only start an action. The init and login state kept here is whatever setInit and
 * setLoginInfo were told, not something the Java calls update.
 */
#include "profile/services/pavik/PavikPlugin.h"

#include <utility>

// Null until init succeeds in fetching it; its being null is the test for a missing plugin
// throughout.
engine::Static<engine::AndroidJavaObject> PavikPlugin::_pluginObject;
engine::Static<bool> PavikPlugin::_isInited;
engine::Static<bool> PavikPlugin::_isLogined;
engine::Static<std::string> PavikPlugin::_userId;

using engine::JavaSecret;
using engine::JavaValue;

JavaValue PavikPlugin::Call(const char* method, std::vector<JavaValue> args) {
    // Lets callers skip their own null test: without the object the arguments are dropped and
    // JavaNull is returned.
    if (_pluginObject->IsNull()) return engine::JavaNull{};
    return _pluginObject->Call(method, std::move(args));
}

void PavikPlugin::init(const std::string& /*appKey*/, const std::string& /*appSecret*/) {
    // Fetched only while null, so a repeated init reuses the object, and an init that got none
    // tries again next time.
    if (_pluginObject->IsNull()) _pluginObject = engine::AndroidJavaClass(PluginClassName).CallStaticObject("instance");
    // Sent on every init, also when the object already existed. ReceiverName tells the SDK which
    // receiver to report to.
    Call("init", {std::string(ReceiverName), int32_t{1}});
}

// init does not set this flag itself; the caller has to do so once it knows that the SDK is ready.
void PavikPlugin::setInit(bool isInited) { _isInited = isInited; }

// Replaces both values together, so a logout should pass an empty userId along with false, or the
// old id is stored again.
void PavikPlugin::setLoginInfo(bool isLogined, const std::string& userId) {
    _isLogined = isLogined;
    _userId = userId;
}

// Returns before any result is known; nothing here waits for the login or changes _isLogined.
void PavikPlugin::login() { Call("login"); }

// Without the plugin object the converter receives JavaNull and decides the result. The class and
// method names tell it which call the value came from.
std::string PavikPlugin::getChannelId() { return engine::JavaText(Call("getChannelId"), PluginClassName, "getChannelId"); }

int32_t PavikPlugin::getVersionCode() {
    return engine::JavaInt(Call("getVersionCode"), PluginClassName, "getVersionCode");
}

void PavikPlugin::getActivityList() { Call("getActivityList"); }

void PavikPlugin::showActivityView(int32_t activityId) { Call("showActivityView", {activityId}); }

void PavikPlugin::reportUserGameData(const std::string& reportType, const std::string& reportData) {
    Call("reportUserGameData", {reportType, reportData});
}

void PavikPlugin::versionUpdateCheck() { Call("versionUpdateCheck"); }

void PavikPlugin::updateVersion() { Call("updateVersion"); }

void PavikPlugin::postUserInfo(int32_t activityId, const std::string& type, int32_t score, int32_t seconds) {
    // The arguments are matched by position and type on the Java side, so their order must stay as
    // it is.
    Call("postUserInfo", {activityId, type, score, seconds});
}

void PavikPlugin::startBbsSdkMain(bool isDevEnv) { Call("startBbsSdkMain", {isDevEnv}); }

bool PavikPlugin::isSupportChannel(const std::string& channelClassName) {
    // Answers false directly, so JavaBool is not handed the JavaNull that Call would return
    // without the object.
    if (_pluginObject->IsNull()) return false;
    return engine::JavaBool(Call("isSupportChannel", {channelClassName}), PluginClassName, "isSupportChannel");
}

void PavikPlugin::isShowQuestionnaireView() { Call("isShowQuestionnaireView"); }

void PavikPlugin::showQuestionnaireView(int32_t inLevel, int32_t inAccuringAmounts, int32_t inConsecutiveDays) {
    // The Java method takes five texts, so the numbers are converted: 12, 300 and 5 are sent as
    // "1", "12", "300", "5" and an empty text.
    Call("showQuestionnaireView", {std::string("1"), std::to_string(inLevel), std::to_string(inAccuringAmounts),
                                   std::to_string(inConsecutiveDays), std::string()});
}

void PavikPlugin::showBindAccountView() { Call("showBindAccountView"); }

void PavikPlugin::getVerificationCode(const std::string& phoneName) {
    // The phone number goes as a JavaSecret instead of a plain string. loginByPhone and
    // realNameAuth wrap their personal arguments likewise; keep the wrapper when changing these
    // calls.
    Call("getVerificationCode", {JavaSecret{phoneName}});
}

void PavikPlugin::loginByPhone(const std::string& phoneName, const std::string& code) {
    Call("loginByPhone", {JavaSecret{phoneName}, JavaSecret{code}});
}

void PavikPlugin::realNameAuth(const std::string& name, const std::string& idCode) {
    Call("realNameAuth", {JavaSecret{name}, JavaSecret{idCode}});
}

// QQ is sent as 0 and the other choice as 1. This numbering differs from the _bind_type of
// PavikAccountPlayer, where "1" is QQ.
void PavikPlugin::bindUserInfo(bool isQQ) { Call("bindUserInfo", {int32_t{isQQ ? 0 : 1}}); }

void PavikPlugin::getAccount() { Call("getAccount"); }

bool PavikPlugin::getIsRealNameAuth() {
    return engine::JavaBool(Call("getIsRealNameAuth"), PluginClassName, "getIsRealNameAuth");
}

int32_t PavikPlugin::getSimCardType() {
    // Marks the missing plugin with -1 before any conversion takes place.
    if (_pluginObject->IsNull()) return -1;
    return engine::JavaInt(Call("getSimCardType"), PluginClassName, "getSimCardType");
}

// From here down the bodies are empty: the calls are accepted and have no effect.
void PavikPlugin::onApplicationPause(bool) {}
void PavikPlugin::reportScore(const std::string&, int64_t) {}
void PavikPlugin::showRankPage() {}
// Only the overload with one argument opens the activity view; passing a second number selects
// this one, which does nothing.
void PavikPlugin::showActivityView(int32_t, int32_t) {}
void PavikPlugin::loginOrbi() {}
void PavikPlugin::onGamePause() {}
void PavikPlugin::orbiUserReport(const std::string&, const engine::Text&, const engine::Text&, int32_t, int32_t,
                                 int32_t) {}
