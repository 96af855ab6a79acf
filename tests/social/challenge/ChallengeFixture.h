#pragma once
// The friend-challenge screens in the real main menu scene (the dig-gold
// page's fixture): the event page whose requests a stand-in friend server
// on 127.0.0.1 answers with the documents a test sets, its shop slots, and
// the friends hub's challenge picker; the walk's "challenge:" lines kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "social/screens/challenge/UIFriendChallengeMainPanel.h"
#include "social/screens/challenge/UIFriendChallengePanel.h"
#include "tests/servers/backend/BackendServer.h"
#include "tests/social/diggold/DigGoldFixture.h"
#include "ui/popups/MenuWalkReport.h"

namespace challenge_test {

class ChallengeFixture : public dig_gold_test::DigGoldFixture {
public:
    static constexpr const char* kPage = "FriendChallengeMainPanel";

    void SetUp() override {
        DigGoldFixture::SetUp();
        MakeProfile();
        const std::string build = BD_CONTENT_DIR "/config/build.json";
        m_Server = std::make_unique<backendpeer::BackendServer>(BD_CONTENT_DIR "/backend",
                                                                backendpeer::BackendServer::SaltOf(build));
        m_Server->SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(build));
        ASSERT_TRUE(m_Server->Start());
        GameConfig::UseBackendBase(m_Server->BaseUrl());
        engine::HttpRequest::SetFrameStartWaits(true);
        MenuWalkReport::Listen([this](const std::string& line) {
            if (line.rfind("challenge:", 0) == 0) m_Lines.push_back(line);
        });
    }
    void TearDown() override {
        DigGoldFixture::TearDown();
        m_Server.reset();
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    }

    // The event reply: the detail row (none for a closed event) and the offers.
    static std::string Event(const std::string& detail, const std::string& offers = "") {
        std::string doc = R"({"status":"ok","detailList":[["Id","StartTimeLeft","EndTimeLeft","MaxPlayCount"])";
        if (!detail.empty()) doc += "," + detail;
        doc += R"(],"itemList":[["ResourceType","ItemOrCharInfoId","Qty","Index","CostPoint","CostCrystal"])";
        if (!offers.empty()) doc += "," + offers;
        return doc + "]}";
    }
    void Answer(const std::string& doc) { m_Server->SetDocument(backendpeer::BackendServer::kFriendSystem, doc); }

    // The menu loaded (the event page prepared at start-up), then the page shown and its first reply handled.
    void OpenPage(const std::string& doc) {
        Answer(doc);
        LoadMenuReady();
        UIFadePanel* screen = Screen(kPage);
        ASSERT_NE(screen, nullptr);
        m_Page = screen->gameObject()->GetComponent<UIFriendChallengeMainPanel>();
        ASSERT_NE(m_Page, nullptr);
        ASSERT_TRUE(m_Page->m_Inited);
        m_Lines.clear();
        m_Middle->ShowPanel(screen);
        ASSERT_GE(FramesUntil([&] { return !m_Lines.empty(); }), 0);
    }
    // Reloads the page and waits for its reply.
    void ReloadPage(const std::string& doc) {
        Answer(doc);
        m_Lines.clear();
        m_Page->ReloadDisplay();
        ASSERT_GE(FramesUntil([&] { return !m_Lines.empty(); }), 0);
    }
    UIFriendChallengeBuyItemSlot* Slot(size_t i) const { return m_Page->m_ItemArray.at(i).Get(); }


    std::unique_ptr<backendpeer::BackendServer> m_Server;
    UIFriendChallengeMainPanel* m_Page = nullptr;
};

}  // namespace challenge_test
