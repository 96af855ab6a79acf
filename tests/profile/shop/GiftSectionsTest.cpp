// The card switches and the free login gift of the server data: the card
// loaders follow each readable section only and raise their events; the free
// login gift is stored only with one record, a picture that arrived and at
// least one reward, against a local HTTP server.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/FreeLoginGiftAgent.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

// Checks how ConnectionManager and FreeLoginGiftAgent take in the card and gift sections. The card
// test sends one run of sections through a single manager and counts the events raised, then
// repeats the check through Dispatch. The gift is tested first on the agent alone, where Run waits
// for its answer, and then through the manager, where frames must be stepped until the picture has
// arrived. The picture comes from a local server that the fixture starts for each test.
JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

// The handlers are plain functions and carry no state, so the counts live at file level and the
// test resets them before it adds the handlers.
int s_MonthEvents = 0;
int s_MemberEvents = 0;
void CountMonth() { ++s_MonthEvents; }
void CountMember() { ++s_MemberEvents; }

class GiftSectionsTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        AgentFixture::SetUp();
        std::filesystem::create_directories(m_Dir / "served");
        const std::vector<uint8_t> png = png_test::Plain(4, 3);
        std::ofstream(m_Dir / "served" / "gift.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // Stopped before the base tear-down, since it serves a folder below m_Dir.
        server.reset();
        AgentFixture::TearDown();
    }
    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(GiftSectionsTest, CardSwitchesFollowReadableSectionsOnlyAndRaiseTheirEvents) {
    ConnectionManager* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    manager->m_LoadedServerData = true;
    s_MonthEvents = s_MemberEvents = 0;
    // The events are static and outlive this test's manager, so the handlers are removed again at
    // the end; otherwise they would go on counting in later tests.
    ConnectionManager::OnEnableMonthCardEvent->Add(engine::Delegate<void()>(&CountMonth));
    ConnectionManager::OnEnableMemberCardEvent->Add(engine::Delegate<void()>(&CountMember));
    struct Case {
        const char* section;
        bool enabled;  // both switches after it
        // A running total, because all cases share one manager and their order matters. The first
        // case raises each event once, the next four leave it at 1, and the row holding "0" as
        // text switches the cards off and brings it to 2.
        int events;    // each card's events so far
    };
    const Case cases[] = {
        {R"({"status":"ok","data":[["Enable"],[1]]})", true, 1},
        {R"({"status":"ok","data":[["Enable"]]})", true, 1},            // no row: the switch stays
        {R"({"status":"ok","data":[["Enable"],[0],[0]]})", true, 1},    // two rows
        {R"({"status":"error","data":[["Enable"],[0]]})", true, 1},
        {R"({"data":[["Enable"],[0]]})", true, 1},
        {R"({"status":"ok","data":[["Enable"],["0"]]})", false, 2},
        {R"("ok")", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        manager->loadMonthCard(Parse(c.section));
        manager->loadMemberCard(Parse(c.section));
        EXPECT_EQ(manager->enableMonthCard, c.enabled);
        EXPECT_EQ(manager->enableMemberCard, c.enabled);
        EXPECT_EQ(s_MonthEvents, c.events);
        EXPECT_EQ(s_MemberEvents, c.events);
    }
    // Through the dispatch, by section name: only the named card changes.
    manager->Dispatch(Parse(R"({"monthCard":{"status":"ok","data":[["Enable"],[1]]}})"));
    // Both cards were off after the loop, so a dispatch that reached both loaders would show up as
    // an enabled member card.
    EXPECT_TRUE(manager->enableMonthCard);
    EXPECT_FALSE(manager->enableMemberCard);
    ConnectionManager::OnEnableMonthCardEvent->Remove(engine::Delegate<void()>(&CountMonth));
    ConnectionManager::OnEnableMemberCardEvent->Remove(engine::Delegate<void()>(&CountMember));
}

TEST_F(GiftSectionsTest, AFreeLoginGiftNeedsOneRecordItsPictureAndARewardList) {
    const std::string picture = server->BaseUrl() + "gift.png";
    const std::string rewards = R"(,"resourceDataList":[["ResourceType","ItemOrCharInfoId","Qty"],["item",4002,2],["item",4003,1]])";
    // The rows follow the column names inside "data" and bring their own leading comma, so an
    // empty string leaves a section with no record. The tail goes after the closed list, which is
    // where the rewards belong.
    const auto section = [&](const std::string& status, const std::string& rows, const std::string& tail) {
        return R"({"status":")" + status + R"(","data":[["UniqueId","FreeLoginGiftGroupId","ImgUrl"])" + rows + "]" + tail + "}";
    };
    // Starts with a comma so that it can be repeated: one + one gives two records in the same
    // list.
    const std::string one = R"(,[7001,3,")" + picture + R"("])";
    struct Case {
        const char* what;
        std::string section;
        bool ok;
    };
    const Case cases[] = {
        {"a record, its picture and two rewards", section("ok", one, rewards), true},
        {"another status", section("fail", one, rewards), false},
        {"no record", section("ok", "", rewards), false},
        {"two records", section("ok", one + one, rewards), false},
        {"a picture the server does not have",
         section("ok", R"(,[7001,3,")" + server->BaseUrl() + R"(gone.png"])", rewards), false},
        {"a local file for a picture", section("ok", R"(,[7001,3,"file:///etc/hostname"])", rewards), false},
        {"no reward list", section("ok", one, ""), false},
        {"an empty reward list", section("ok", one, R"(,"resourceDataList":[["ResourceType","Qty"]])"), false},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto agent = std::make_shared<FreeLoginGiftAgent>();
        const std::optional<bool> ok = Run(agent, Parse(c.section));
        // Separates an agent that did not answer from one that answered false, and guards the
        // dereference below.
        ASSERT_TRUE(ok.has_value());
        EXPECT_EQ(*ok, c.ok);
        // Gift and reward list must come together or not at all: a section with a good picture but
        // no rewards leaves both unset, and so does one with good rewards but a missing picture.
        EXPECT_EQ(agent->FreeLoginGiftDataFormatted != nullptr, c.ok);
        EXPECT_EQ(agent->ResourceDataList.has_value(), c.ok);
        // A refused section has no gift to look into, so the checks below would dereference null.
        if (!c.ok) continue;
        const FreeLoginGiftDataFormatted& gift = *agent->FreeLoginGiftDataFormatted;
        EXPECT_EQ(gift.m_FreeLoginGiftData->UniqueId, 7001);
        EXPECT_EQ(gift.m_FreeLoginGiftData->FreeLoginGiftGroupId, 3);
        ASSERT_TRUE(gift.m_Texture);
        // The served picture was made 4 wide and 3 high, so the width shows that its real contents
        // were decoded.
        EXPECT_EQ(gift.m_Texture->width(), 4);
        ASSERT_EQ(agent->ResourceDataList->size(), 2u);
        EXPECT_EQ((*agent->ResourceDataList)[0]->ItemOrCharInfoId, 4002);
        EXPECT_EQ((*agent->ResourceDataList)[0]->Qty, 2);
        EXPECT_EQ((*agent->ResourceDataList)[1]->ItemOrCharInfoId, 4003);
    }
}

TEST_F(GiftSectionsTest, TheManagerStoresTheFreeLoginGiftOnceItsPictureArrived) {
    ConnectionManager* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    manager->m_LoadedServerData = true;
    manager->loadFreeLoginGift(Parse(R"({"status":"ok","data":[["UniqueId","ImgUrl"],[7001,")" + server->BaseUrl() +
                                     R"(gift.png"]],"resourceDataList":[["ResourceType","ItemOrCharInfoId","Qty"],["item",4002,2]]})"));
    // No frame has been stepped since the call, so the manager must still hold nothing.
    EXPECT_EQ(manager->FreeLoginGiftDataFormatted, nullptr);  // the picture comes later than the section
    // Stepping frames lets the download finish and the manager store its result; the assertion
    // keeps the lines below from using a null gift.
    ASSERT_TRUE(StepUntil([&] { return manager->FreeLoginGiftDataFormatted != nullptr; }));
    ASSERT_TRUE(manager->FreeLoginGiftResourceDataList.has_value());
    EXPECT_EQ(manager->FreeLoginGiftResourceDataList->size(), 1u);
    // A later unreadable section keeps what is stored.
    manager->loadFreeLoginGift(Parse(R"({"status":"ok","data":[["UniqueId"]]})"));
    // One frame gives the manager the chance to act on the later section, which has column names
    // but no record, before the stored gift is checked again.
    engine::Application::StepFrame(0.002);
    ASSERT_NE(manager->FreeLoginGiftDataFormatted, nullptr);
    EXPECT_EQ(manager->FreeLoginGiftDataFormatted->m_FreeLoginGiftData->UniqueId, 7001);
}

}  // namespace
