#pragma once
// PavikPlugin — the static bridge from the game to the publisher SDK, the
// Android class KilnPavikPlugin, reached through engine::AndroidJavaClass.
//
// Every operation is a call by method name on the SDK's singleton, which
// `init` fetches with the static "instance" and keeps for the run. Answers
// that take time come back later as callbacks by name on the scene object
// "PavikPluginMsgManager" (PavikPluginMsgManager). The bridge holds no game
// logic: it packs arguments (texts as strings, integers as 32-bit ints,
// flags as booleans), and while the singleton is none every operation calls
// nothing and gives its default (empty text, 0, false, -1 for the SIM card
// type). The stubs call nothing and return fixed values.
//
// A Java exception from the SDK reaches the caller; one from "instance"
// leaves the singleton none, so every later call takes its default. Phone
// numbers, codes, names and identity numbers go to the SDK as
// engine::JavaSecret, so call descriptions never show them. Main thread.

#include <cstdint>
#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Static.h"
#include "engine/core/reflect/Text.h"

class PavikPlugin {
public:
    PavikPlugin() = delete;

    static constexpr const char* PluginClassName = "com.vantorworks.kilnpavikovrin.KilnPavikPlugin";
    static constexpr const char* ReceiverName = "PavikPluginMsgManager";  // where the SDK sends its callbacks

    // Fetches the singleton on the first call, then calls "init"(receiver, 1);
    // the id and key are accepted and not forwarded.
    static void init(const std::string& appKey, const std::string& appSecret);
    static void setInit(bool isInited);
    static void setLoginInfo(bool isLogined, const std::string& userId);

    static void login();
    static std::string getChannelId();
    static int32_t getVersionCode();
    static void getActivityList();
    static void showActivityView(int32_t activityId);
    static void reportUserGameData(const std::string& reportType, const std::string& reportData);
    static void versionUpdateCheck();
    static void updateVersion();
    static void postUserInfo(int32_t activityId, const std::string& type, int32_t score, int32_t seconds);
    static void startBbsSdkMain(bool isDevEnv);
    static bool isSupportChannel(const std::string& channelClassName);
    static void isShowQuestionnaireView();
    // Sends "1", the three numbers in decimal and the empty text.
    static void showQuestionnaireView(int32_t inLevel, int32_t inAccuringAmounts, int32_t inConsecutiveDays);
    static void showBindAccountView();
    static void getVerificationCode(const std::string& phoneName);
    static void loginByPhone(const std::string& phoneName, const std::string& code);
    static void realNameAuth(const std::string& name, const std::string& idCode);
    // Sends 0 for QQ (isQQ true) and 1 for WeChat.
    static void bindUserInfo(bool isQQ);
    static void getAccount();
    static bool getIsRealNameAuth();
    static int32_t getSimCardType();

    // Stubs of this edition: they call nothing.
    static void onApplicationPause(bool isPause);
    static bool isOperaterVersion() { return true; }
    static int32_t getSoundStatus() { return -1; }
    static void reportScore(const std::string& leaderboardId, int64_t score);
    static void showRankPage();
    static void showActivityView(int32_t activityId, int32_t wishTicketNumber);
    static void loginOrbi();
    static bool isOrbiAuthorized() { return false; }
    static void onGamePause();
    static void orbiUserReport(const std::string& type, const engine::Text& roleId, const engine::Text& roleName,
                               int32_t vip, int32_t balance, int32_t level);

    static bool hasPluginObject() { return !_pluginObject->IsNull(); }
    static bool isInited() { return *_isInited; }
    static bool isLogined() { return *_isLogined; }
    static const std::string& userId() { return *_userId; }

private:
    static engine::JavaValue Call(const char* method, std::vector<engine::JavaValue> args = {});

    static engine::Static<engine::AndroidJavaObject> _pluginObject;  // the SDK singleton; none until init got it
    static engine::Static<bool> _isInited;                           // written by setInit
    static engine::Static<bool> _isLogined;                          // written by setLoginInfo
    static engine::Static<std::string> _userId;                      // written by setLoginInfo
};
