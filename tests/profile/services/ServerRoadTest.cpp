// The server-data road of ConnectionManager against the stand-in backend:
// the request's query, its three trigger moments, the reply's checks, the
// guarded dispatch, and the wishing-pool requests.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/Util.h"
#include "profile/services/FormEncoder.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/SignedJsonReply.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/shop/ShopRebateData.h"
#include "tests/profile/services/ServerRoadFixture.h"

namespace server_road_test {
namespace {

using backendpeer::BackendServer;
using backendpeer::ReplyFault;

using ServerRoadTest = ServerRoadFixture;

// Drives ConnectionManager over real HTTP, after two small tests of the query text that need no
// server. A test sets the backend's document or fault, builds a profile and a manager, runs
// frames, then reads the manager's fields, its events, the save file and the server's request log.
// The document or fault has to be in place before the frame that sends the request, because a run
// makes at most one server-data request. Loops over cases therefore start each round with NewRun.
// The wishing-pool tests create no profile, which keeps the server-data request out of their log.
TEST(FormEncoderTest, KeepsLettersAndDigitsWritesSpacesAsPlusAndEscapesEveryOtherByte) {
    EXPECT_EQ(FormEncoder::Escape("Az09"), "Az09");
    EXPECT_EQ(FormEncoder::Escape("a b"), "a+b");
    // Each escaped byte becomes a percent sign and two upper-case hex digits: "&" is 26, "=" is
    // 3D, "+" is 2B and "%" is 25. A literal plus has to be escaped because a bare one already
    // stands for a space.
    EXPECT_EQ(FormEncoder::Escape("1&2=3+4%"), "1%262%3D3%2B4%25");
    // Stricter than usual URL escaping, which leaves "-", "_", "." and "~" as they are; the
    // expected text escapes these four as well.
    EXPECT_EQ(FormEncoder::Escape("-_.~/?"), "%2D%5F%2E%7E%2F%3F");
    // One character of three UTF-8 bytes gives three escapes. Bytes above 7F must be handled as
    // unsigned, or their hex digits would come out wrong.
    EXPECT_EQ(FormEncoder::Escape("\xE5\x90\x8D"), "%E5%90%8D");
    // The explicit length 2 keeps the zero byte; built from the literal alone, the string would
    // end before it and test nothing.
    EXPECT_EQ(FormEncoder::Escape(std::string("\0\n", 2)), "%00%0A");
    EXPECT_EQ(FormEncoder::Escape(""), "");
}

TEST(ConnectionManagerQuery, TheFirstValueOfAKeyStaysAndPairsKeepTheirOrder) {
    ConnectionManager::Params params;
    ConnectionManager::AddToDict(params, "channelId", "first");
    ConnectionManager::AddToDict(params, "b", "2");
    // The repeated key is dropped: it neither replaces "first" nor adds a third pair at the end.
    ConnectionManager::AddToDict(params, "channelId", "second");
    EXPECT_EQ(ConnectionManager::BuildUrlWithParam("http://h/p.php", params), "http://h/p.php?channelId=first&b=2");
    EXPECT_EQ(ConnectionManager::BuildUrlWithParam("http://h/p.php", {}), "http://h/p.php?");
}

// The channel id the SDK reports goes in form-escaped, so its "&" and "="
// add no pair: the query is exactly the three keys in their order.
TEST_F(ServerRoadTest, TheQueryIsTheThreeDefaultPairsInOrderWithTheChannelEscaped) {
    // Traced through the escaping: "&" gives %26, "=" gives %3D, the space gives "+", and the two
    // bytes of the last character give %C3%A9.
    GameConfig::PluginChannelId = "ch&x=1 \xC3\xA9";
    GameConfig::SimcardType = 4;
    server->SetDocument(BackendServer::kServerData, R"({"status":"ok"})");  // no pictures to fetch after it
    Profile();
    ConnectionManager* manager = Manager();
    // Room for the profile to finish loading, for the request to go out and for its reply to land
    // one frame later.
    Frames(4);
    const std::vector<backendpeer::BackendRequest> log = server->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].page, BackendServer::kServerData);
    EXPECT_EQ(log[0].query, "channelId=ch%26x%3D1+%C3%A9&versionCode=37&simcardType=4");
    // The keys as the server split them. An unescaped "&x=1" would show up here as a fourth key
    // named x.
    EXPECT_EQ(log[0].keys, (std::vector<std::string>{"channelId", "versionCode", "simcardType"}));
    EXPECT_TRUE(manager->loadServerDataOk);
}

TEST_F(ServerRoadTest, AReplyOfStatusAndTimeOnlySetsTheDateAndLeavesEverySectionAtItsStart) {
    engine::LogCapture log;
    server->SetDocument(BackendServer::kServerData, R"({"status":"ok"})");  // the content's document has sections
    Profile();
    ConnectionManager* manager = Manager();
    Frames(4);
    // This flag says the run's one request has been used, whatever came of it; loadServerDataOk
    // says that its reply was accepted. The refusal test below sees the first true and the second
    // false.
    EXPECT_TRUE(manager->m_LoadedServerData);
    ASSERT_TRUE(manager->loadServerDataOk);
    // 22:13:20 UTC plus eight hours is 06:13:20 on the 15th, and Date() then drops the time of
    // day. Computing the date in UTC would give the 14th.
    EXPECT_EQ(manager->ServerDate, Util::UnixTimeStampToDateTime(kServerTime).Date());
    EXPECT_EQ(manager->ServerDate.ToString("yyyy-MM-dd"), "2023-11-15");  // Asia/Shanghai's date
    // An optional without a value means the section was never loaded, which a reader can tell from
    // a loaded list.
    EXPECT_FALSE(manager->ShopRebateDataList.has_value());
    EXPECT_FALSE(manager->NewsDataFormattedList.has_value());
    EXPECT_FALSE(manager->DownloadDayGiftDataList.has_value());
    EXPECT_FALSE(manager->NetAchievementDataList.has_value());
    EXPECT_EQ(manager->WishingPoolData, nullptr);
    EXPECT_EQ(manager->BuyButtonRegionData, nullptr);
    // Unlike the two pointers above, this one starts as an object with its button off.
    ASSERT_NE(manager->BindAccountButtonData, nullptr);
    EXPECT_EQ(manager->BindAccountButtonData->EnableBindButton, 0);
    EXPECT_TRUE(manager->NewTarvoDataList.empty());
    EXPECT_TRUE(manager->m_HorseLightDataList.empty());
    EXPECT_FALSE(manager->DownloadItemmallDataFormatedDict.has_value());
    EXPECT_TRUE(manager->X7093KeycodeDataList.empty());
    EXPECT_TRUE(manager->m_CrossExtensionGroupDataList.empty());
    EXPECT_EQ(manager->TokenEventDetail, nullptr);
    EXPECT_FALSE(manager->enableSocial || manager->enableMonthCard || manager->enableMemberCard ||
                 manager->enableHintsPopup || manager->m_EnableWorldBoss);
    EXPECT_EQ(manager->m_EnableCsBtnType, 0);
    // One request for the run, however long it goes on; the manager logs nothing.
    Frames(30);
    EXPECT_EQ(server->CountOf(BackendServer::kServerData), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// Every refused reply and every transport fault ends the request with
// false: nothing of the manager is set, and the profile's next save is the
// same file as before the request.
TEST_F(ServerRoadTest, EveryRefusedReplyAndTransportFaultLeavesNoServerDataAndTheSaveUnchanged) {
    // Started and stopped only to get an address on which nothing listens any more, so the
    // connection is refused at once instead of timing out. Its salt signs nothing.
    BackendServer closed(BD_CONTENT_DIR "/backend", "unused");
    ASSERT_TRUE(closed.Start());
    const std::string closedBase = closed.BaseUrl();
    closed.Stop();
    struct Case {
        const char* what;
        std::function<void()> arm;
    };
    const std::string page = BackendServer::kServerData;
    // Builds the arm function for one reply fault. The inner lambda copies page and f because it
    // runs later, in the loop, when the parameter f no longer exists.
    auto reply = [&](ReplyFault f) { return [this, page, f] { server->SetReplyFault(page, f); }; };
    const Case cases[] = {
        {"flipped digest", reply(ReplyFault::FlippedDigest)},
        {"upper-case digest", reply(ReplyFault::UpperCaseDigest)},
        {"no leading bar", reply(ReplyFault::NoLeadingBar)},
        {"one bar", reply(ReplyFault::OneBar)},
        {"not JSON", reply(ReplyFault::NotJson)},
        {"status not ok", reply(ReplyFault::StatusNotOk)},
        {"no time", reply(ReplyFault::NoTime)},
        {"other salt", reply(ReplyFault::OtherSalt)},
        {"status 500", [&] { server->SetFault(page, httppeer::Fault::Status(500)); }},
        {"cut body", [&] { server->SetFault(page, httppeer::Fault::Cut(20)); }},
        {"stall, then cut", [&] {
             // One transfer both pauses and ends early, so the wait for a slow reply must still
             // finish as a failure.
             httppeer::Fault f = httppeer::Fault::Stall(10, 300);
             f.cutAfter = 30;
             server->SetFault(page, f);
         }},
        {"refused connection", [&] { GameConfig::UseBackendBase(closedBase); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine makes the run's single request available again. The data folder stays, so
        // later rounds load the profile saved by earlier ones.
        NewRun();
        server->ClearFaults();
        server->ClearLog();
        // Undoes the previous round before arm() sets up this one; called after arm(), it would
        // cancel the refused-connection case.
        GameConfig::UseBackendBase(server->BaseUrl());
        // This reply would fill ShopRebateDataList if it were accepted, so the missing list below
        // shows a refusal and not merely a document without data.
        server->SetDocument(page, R"({"status":"ok","rebate":[["ItemmallId"],["5"]]})");
        c.arm();
        Inventory* profile = Profile();
        // The profile finishes loading before the manager exists, which fixes the frame of the
        // request: the single Frame() below.
        Frames(2);
        ASSERT_TRUE(profile->loadGameFinished);
        profile->IsDirty(true);
        ConnectionManager* manager = Manager();
        Frame();  // the save, and the request goes out
        // Read while the reply is still outstanding, since it lands in the next frame at the
        // earliest.
        const std::string before = ReadSave();
        ASSERT_FALSE(before.empty());
        Frames(6);
        // A failed request still counts as the run's request, so it is not tried again.
        EXPECT_TRUE(manager->m_LoadedServerData);
        EXPECT_FALSE(manager->loadServerDataOk);
        EXPECT_EQ(manager->ServerDate, engine::DateTime::MinValue());
        EXPECT_FALSE(manager->ShopRebateDataList.has_value());
        // Forces a second save. Without it the comparison would read the old file again and pass
        // whatever the failed reply had changed.
        profile->IsDirty(true);
        Frame();
        EXPECT_EQ(ReadSave(), before);
    }
}

// A silent backend holds a frame start for the wait budget only; the run
// goes on without server data.
TEST_F(ServerRoadTest, ASilentBackendHoldsTheRunBackOnlyForTheWaitBudget) {
    server->SetReplyFault(BackendServer::kServerData, ReplyFault::Silence);
    Profile();
    ConnectionManager* manager = Manager();
    const auto start = std::chrono::steady_clock::now();
    Frames(20);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The budget is spent once over all twenty frames, with 1.5 seconds of slack for their
    // ordinary work. Waiting the full budget again in each frame would go far past this limit.
    EXPECT_LT(spent, engine::HttpRequest::kFrameWaitBudget + 1.5);
    EXPECT_EQ(server->CountOf(BackendServer::kServerData), 1u);
    EXPECT_FALSE(manager->loadServerDataOk);
}

// The request starts at the last of the three moments, once.
TEST_F(ServerRoadTest, TheRequestStartsOnceAtTheLastOfTheThreeMoments) {
    // Each order leaves a different moment for last: the profile in SdkFirst, the SDK's message in
    // ProfileFirst, the manager in ManagerLast.
    enum class Order { SdkFirst, ProfileFirst, ManagerLast };
    for (const Order order : {Order::SdkFirst, Order::ProfileFirst, Order::ManagerLast}) {
        SCOPED_TRACE(static_cast<int>(order));
        NewRun();
        server->ClearLog();
        // With the plug-in on, the manager also waits for the SDK. The fixture turns it off, so
        // the other tests need no SDK message.
        GameConfig::EnablePavik = true;
        auto sdk = engine::PavikSdkStandIn::Install();
        engine::FlurryAgentStandIn::Install();
        engine::TrakStandIn::Install();
        engine::TalkingDataStandIn::Install();
        sdk->SetAnswer("init", engine::PavikSdkStandIn::Answer{"", "", 0, true});  // the test says when
        engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
        // Delivers the init message by object name, so it reaches the receiver created above only
        // while both use the same name. The frame lets the message take effect before the counts
        // are read.
        auto sdkReady = [] {
            engine::AndroidBridge::SendToGame(PavikPlugin::ReceiverName, "OnInitOK", "");
            Frame();
        };
        ConnectionManager* manager = nullptr;
        if (order == Order::SdkFirst) {
            manager = Manager();
            Frame();
            sdkReady();
            EXPECT_EQ(server->CountOf(BackendServer::kServerData), 0u);
            Profile();
            Frames(4);
            sdkReady();  // again: no second request
        } else if (order == Order::ProfileFirst) {
            Profile();
            manager = Manager();
            Frames(4);
            // Four frames with profile and manager present still send nothing, so the SDK's
            // message is what is being waited for.
            EXPECT_EQ(server->CountOf(BackendServer::kServerData), 0u);
            sdkReady();
            Frames(2);
        } else {
            Profile();
            Frames(2);
            sdkReady();
            EXPECT_EQ(server->CountOf(BackendServer::kServerData), 0u);
            // The SDK's message passed before this manager existed. The manager has to find the
            // SDK already initialised, as it will get no second message.
            manager = Manager();
            Frames(3);
        }
        // Extra frames in every order, so that a repeated request would show in the count below.
        Frames(4);
        EXPECT_EQ(server->CountOf(BackendServer::kServerData), 1u);
        EXPECT_TRUE(manager->loadServerDataOk);
    }
}

// No network at any of the three moments: no request for the run, even once
// the network is back; the offline files are still read.
TEST_F(ServerRoadTest, WithoutNetworkAtTheThreeMomentsTheRunHasNoServerData) {
    engine::LogCapture log;
    GameConfig::EnablePavik = true;
    auto sdk = engine::PavikSdkStandIn::Install();
    engine::FlurryAgentStandIn::Install();
    engine::TrakStandIn::Install();
    engine::TalkingDataStandIn::Install();
    sdk->SetAnswer("init", engine::PavikSdkStandIn::Answer{"", "", 0, true});
    engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
    // Set before the manager is created, so that all three moments, in the order manager, profile,
    // SDK, pass without a network.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ConnectionManager* manager = Manager();
    Frame();
    Profile();
    Frames(3);
    engine::AndroidBridge::SendToGame(PavikPlugin::ReceiverName, "OnInitOK", "");
    Frame();
    // The network returns after the last moment; the ten frames that follow would expose a manager
    // that keeps polling for it.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Frames(10);
    EXPECT_EQ(server->CountOf(BackendServer::kServerData), 0u);
    // False here, unlike after a refused reply, because no request was made at all.
    EXPECT_FALSE(manager->m_LoadedServerData);
    EXPECT_FALSE(manager->loadServerDataOk);
    // A count of 1 shows that each offline file is read once although three moments went by.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Offline function enable data: "), 1);
}

// A loader that throws ends its own step only: one error names the
// section, its fields keep their initial values, the later steps and the
// date-based resets still run.
class BrokenNewsManager : public ConnectionManager {
public:
    // Throws without calling the base loader, so nothing can fill the news list.
    void loadNews(const JSONObjectPtr&) override { throw FormatException("the news table is broken"); }
    void loadSocial(const JSONObjectPtr& section) override {
        // Set before the real loader runs, so it records that the step was reached even if the
        // loader itself should fail.
        socialSeen = true;
        ConnectionManager::loadSocial(section);
    }
    // Replaces the date-based resets with a flag, so their call can be seen without any change to
    // the profile.
    void HandleLoadServerDataOk() override { resetsRan = true; }
    bool socialSeen = false;
    bool resetsRan = false;
};

TEST_F(ServerRoadTest, ALoaderThatThrowsEndsItsOwnStepOnly) {
    // Has a section handled before the news and one handled after it, but no news section:
    // loadNews is called even when its section is absent.
    server->SetDocument(BackendServer::kServerData,
                        R"({"status":"ok","rebate":[["ItemmallId"],["5"]],"social":{"status":"ok"}})");
    engine::LogCapture log;
    Profile();
    auto* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<BrokenNewsManager>();
    int rebates = 0;
    manager->OnShopRebateLoaded.Add([&] { ++rebates; });
    Frames(4);
    ASSERT_TRUE(manager->loadServerDataOk);
    ASSERT_TRUE(manager->ShopRebateDataList.has_value());
    ASSERT_EQ(manager->ShopRebateDataList->size(), 1u);
    // The first array is the header, so two arrays give one row, and the text cell "5" is read
    // into the integer field.
    EXPECT_EQ(manager->ShopRebateDataList->front()->ItemmallId, 5);
    EXPECT_EQ(rebates, 1);
    EXPECT_FALSE(manager->NewsDataFormattedList.has_value());
    EXPECT_TRUE(manager->socialSeen);
    EXPECT_TRUE(manager->resetsRan);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1);
    // One error in total and one naming "news": they are the same error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"news\""), 1);
}

// The registration's typed texts go in form-escaped: a telephone holding
// "&" and "=" still gives exactly the seven keys. Without a device-id
// plug-in the device id is "nil".
TEST_F(ServerRoadTest, TheWishingPoolRequestsSendTheirKeysInOrderWithTypedTextsEscaped) {
    ConnectionManager* manager = Manager();
    // A list and not a flag, so an event raised twice would be noticed.
    std::vector<bool> registered;
    manager->OnRegisterWishingPool.Add([&](bool ok) { registered.push_back(ok); });
    manager->registerWishingPool(7, "12&34=5", "qq 1", "\xE5\x90\x8D", "a/b");
    Frames(3);
    EXPECT_EQ(registered, std::vector<bool>{true});
    std::vector<backendpeer::BackendRequest> log = server->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].page, BackendServer::kWishingPool);
    EXPECT_EQ(log[0].keys, (std::vector<std::string>{"action", "recordId", "deviceId", "tel", "qq", "name", "address"}));
    // Traced: "12&34=5" becomes 12%2634%3D5, the space in "qq 1" becomes a plus, and the slash
    // becomes %2F.
    EXPECT_EQ(log[0].query, "action=register&recordId=7&deviceId=nil&tel=12%2634%3D5&qq=qq+1&name=%E5%90%8D&address=a%2Fb");

    std::vector<std::pair<bool, std::shared_ptr<WishingPoolDrawResult>>> draws;
    manager->OnDrawWishingPool.Add(
        [&](bool ok, std::shared_ptr<WishingPoolDrawResult> result) { draws.emplace_back(ok, result); });
    manager->drawWishingPool(3);
    Frames(3);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].first);
    ASSERT_NE(draws[0].second, nullptr);
    EXPECT_EQ(draws[0].second->m_Status, "ok");
    EXPECT_EQ(draws[0].second->m_Prize, "WishingStone");
    EXPECT_EQ(draws[0].second->m_DrawCount, 1);
    // Compares pointers: the manager keeps the very object it handed to the event.
    EXPECT_EQ(manager->WishingPoolDrawResult, draws[0].second);
    manager->getWishingPoolDrawCount(3);
    Frames(3);
    // Asking for the count is not a draw, so it still reports the single draw made above.
    EXPECT_EQ(manager->WishingPoolDrawCount, 1);
    log = server->Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].query, "action=draw&wishingPoolId=3&deviceId=nil");
    EXPECT_EQ(log[2].query, "action=drawCount&wishingPoolId=3&deviceId=nil");

    // A refused draw keeps the status it had; a refused registration reports false.
    server->SetReplyFault(BackendServer::kWishingPool, ReplyFault::StatusNotOk);
    // All three requests are sent before any frame runs; the fault stays set and meets each of
    // them.
    manager->drawWishingPool(3);
    manager->registerWishingPool(8, "1", "", "n", "a");
    manager->getWishingPoolDrawCount(3);
    Frames(3);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[1].first);
    // The refusing reply is correctly signed, so its content is read and handed over together with
    // false.
    ASSERT_NE(draws[1].second, nullptr);
    EXPECT_EQ(draws[1].second->m_Status, "error");
    EXPECT_EQ(registered, (std::vector<bool>{true, false}));
    // A failed count request leaves the last known count in place.
    EXPECT_EQ(manager->WishingPoolDrawCount, 1);
    server->SetReplyFault(BackendServer::kWishingPool, ReplyFault::OtherSalt);
    manager->drawWishingPool(3);
    Frames(3);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[2].first);
    // A reply signed with another salt is rejected before its content is used, so there is no
    // result object, and the one kept by the manager is cleared too.
    EXPECT_EQ(draws[2].second, nullptr);
    EXPECT_EQ(manager->WishingPoolDrawResult, nullptr);
}

// The content's pool draws its file's prize sequence in order, each draw a
// new record id and the device's count one more, until the device reaches
// the file's limit: then "limit_draw", a failed draw, and the count stays.
TEST_F(ServerRoadTest, TheContentPoolDrawsItsSequenceUntilTheDeviceLimit) {
    std::ifstream in(BD_CONTENT_DIR "/backend/wishingpool.json");
    // The last argument turns parse exceptions off; a broken file gives a discarded value, which
    // the is_object check catches.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(file.is_object());
    const std::vector<std::string> sequence = file["pools"]["1"].get<std::vector<std::string>>();
    const int32_t limit = file["drawLimit"].get<int32_t>();
    ASSERT_GT(limit, 1);
    ConnectionManager* manager = Manager();
    std::vector<std::pair<bool, std::shared_ptr<WishingPoolDrawResult>>> draws;
    manager->OnDrawWishingPool.Add(
        [&](bool ok, std::shared_ptr<WishingPoolDrawResult> result) { draws.emplace_back(ok, result); });
    // Runs one draw past the limit: a limit of 3 gives i from 0 to 3, four draws, of which the
    // last is refused.
    for (int32_t i = 0; i <= limit; ++i) {
        manager->drawWishingPool(1);
        Frames(3);
    }
    ASSERT_EQ(draws.size(), static_cast<size_t>(limit) + 1);
    for (int32_t i = 0; i < limit; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(draws[i].first);
        ASSERT_NE(draws[i].second, nullptr);
        // The sequence starts over when the limit is longer than it: with two prizes, the third
        // draw (i = 2) gives the first prize again.
        EXPECT_EQ(draws[i].second->m_Prize, sequence[static_cast<size_t>(i) % sequence.size()]);
        EXPECT_EQ(draws[i].second->m_DrawCount, i + 1);
        EXPECT_EQ(draws[i].second->m_RecordId, i + 1);
    }
    EXPECT_FALSE(draws[limit].first);
    ASSERT_NE(draws[limit].second, nullptr);
    EXPECT_EQ(draws[limit].second->m_Status, "limit_draw");
    manager->getWishingPoolDrawCount(1);
    Frames(3);
    // The refused draw did not raise the server's count.
    EXPECT_EQ(manager->WishingPoolDrawCount, limit);
}

// The stand-in's other pages: the shop's signed document, the images under
// img/ and nothing outside them.
TEST_F(ServerRoadTest, TheStandInServesTheShopAndItsImagesOnly) {
    // One frame completes the request because frame starts wait for transfers in flight. EXPECT is
    // used because gtest's ASSERT cannot return from a lambda that has a result.
    auto get = [this](const std::string& path) {
        auto request = engine::HttpRequest::Get(server->BaseUrl() + path)->Send();
        Frame();
        EXPECT_TRUE(request->isDone()) << path;
        return request;
    };
    // Copied into a string because the request is gone after this statement, while the text is
    // still needed below.
    const std::string shop = get("loadshop.php?channelId=x")->text();
    std::string_view json;
    // Uses the client's own key, so this also shows that the backend signs the way the game
    // checks.
    ASSERT_TRUE(SignedJsonReply::Check(shop, DownloadDataAgentBase::MD5_KEY(), json)) << shop;
    EXPECT_NE(json.find("\"status\":\"ok\""), std::string_view::npos);
    EXPECT_NE(json.find("\"time\":"), std::string_view::npos);
    auto image = get("img/banner.png");
    EXPECT_EQ(image->responseCode(), 200);
    ASSERT_GE(image->data().size(), 8u);
    EXPECT_EQ(std::string(image->data().begin(), image->data().begin() + 4), "\x89PNG");
    // In turn: no such picture, an encoded slash leading out of img/, the folder itself, an
    // unknown page, and a document asked for by its file name.
    for (const std::string path : {"img/missing.png", "img/..%2Fserverdata.json", "img/", "other.php", "serverdata.json"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path)->responseCode(), 404);
    }
    EXPECT_EQ(server->CountOf("img/banner.png"), 1u);
}

}  // namespace
}  // namespace server_road_test
