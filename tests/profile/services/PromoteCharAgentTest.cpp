// The promoted characters' section against a local HTTP server: refused
// inputs store nothing, pictures arrive one by one in row order and a
// failed one only leaves its record without a picture, the records come out
// in Index order, and the manager's loader keeps the list and raises the
// activity's red dot on success only.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/JSONObjectParser.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/PromoteCharAgent.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/profile/services/ServerRoadFixture.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

struct Row {
    std::string index;  // the cell's JSON text, so a bad cell can be written
    int charInfoId;
    std::string picture;  // served name, "file:..." / "ftp:..." as written, empty for none
};

class PromoteCharAgentTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        AgentFixture::SetUp();
        std::filesystem::create_directories(m_Dir / "served");
        Serve("a.png", png_test::Plain(3, 3));
        Serve("b.png", png_test::Plain(5, 5));
        std::ofstream(m_Dir / "served" / "text.png") << "not a picture";
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        server.reset();
        AgentFixture::TearDown();
    }
    void Serve(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(m_Dir / "served" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Section(const std::vector<Row>& rows, const std::string& status = R"("status":"ok",)") const {
        std::string json = "{" + status + R"("data":[["Index","CharInfoId","HintsUrl","ScaleOffset"])";
        for (const Row& r : rows) {
            std::string url = r.picture;
            if (!url.empty() && url.find(':') == std::string::npos) url = server->BaseUrl() + url;
            json += ",[" + r.index + "," + std::to_string(r.charInfoId) + ",\"" + url + "\",120]";
        }
        return json + "]}";
    }
    std::vector<std::string> Requested() const {
        std::vector<std::string> paths;
        for (const httppeer::LoggedRequest& r : server->Log()) paths.push_back(r.path);
        return paths;
    }
    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(PromoteCharAgentTest, RecordsComeOutInIndexOrderWithThePicturesThatDecoded) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<int> ids;    // charInfoArray's ids in order
        std::vector<int> sides;  // their pictures' widths (0: none)
    };
    const Case cases[] = {
        {"mixed order, one picture",
         {{"3", 1003, ""}, {"1", 1001, "a.png"}, {"2", 1002, ""}}, {1001, 1002, 1003}, {3, 0, 0}},
        {"equal indexes keep row order", {{"2", 7, "b.png"}, {"1", 8, ""}, {"2", 9, "a.png"}}, {8, 7, 9}, {0, 5, 3}},
        {"failed pictures are no error",
         {{"1", 1, "missing.png"}, {"2", 2, "text.png"}, {"3", 3, "file:///etc/hostname"}, {"4", 4, "ftp://x/a.png"}},
         {1, 2, 3, 4}, {0, 0, 0, 0}},
        {"a non-numeric index reads 0", {{"\"first\"", 5, ""}, {"-1", 6, ""}}, {6, 5}, {0, 0}},
        {"indexes far apart", {{"2147483647", 1, ""}, {"-2147483648", 2, ""}}, {2, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto agent = std::make_shared<PromoteCharAgent>();
        EXPECT_EQ(Run(agent, Parse(Section(c.rows))), true);
        std::vector<int> ids, sides;
        for (const auto& r : agent->charInfoArray) {
            ids.push_back(r->CharInfoId);
            sides.push_back(r->iconImage ? r->iconImage->width() : 0);
            EXPECT_EQ(r->ScaleOffset, 120);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(PromoteCharAgentTest, RefusedSectionsStoreNothing) {
    const std::vector<Row> one = {{"1", 1001, "a.png"}};
    const std::string refused[] = {
        Section(one, ""),                    // no status
        Section(one, R"("status":"error",)"),  // another status
        Section(one, R"("status":1,)"),        // a status that is no text
        Section({}),                           // header only
        R"({"status":"ok"})",                 // no table
        R"({"status":"ok","data":{"Index":1}})",  // a table that is no array
    };
    for (const std::string& json : refused) {
        SCOPED_TRACE(json);
        auto agent = std::make_shared<PromoteCharAgent>();
        EXPECT_EQ(Run(agent, Parse(json)), false);
        EXPECT_TRUE(agent->charInfoArray.empty());
    }
    auto agent = std::make_shared<PromoteCharAgent>();
    EXPECT_EQ(Run(agent, std::string("not an object")), false);
    EXPECT_TRUE(Requested().empty());  // nothing refused reaches the network
}

TEST_F(PromoteCharAgentTest, PicturesAreFetchedOneAfterAnotherInRowOrder) {
    server->SetFault("a.png", httppeer::Fault::Delay(1000));  // far longer than the frames below
    auto agent = std::make_shared<PromoteCharAgent>();
    bool done = false;
    m_Host->StartRoutine(agent->DoWork(Parse(Section({{"2", 2, "a.png"}, {"1", 1, "b.png"}})), [&](bool) { done = true; }));
    ASSERT_TRUE(StepUntil([&] { return server->CountOf("a.png") == 1; }));
    for (int i = 0; i < 10; ++i) {  // the first row's picture is still on its way
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::Application::StepFrame(0.002);
    }
    EXPECT_EQ(server->CountOf("b.png"), 0u);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(Requested(), (std::vector<std::string>{"a.png", "b.png"}));
}

class PromoteCharLoaderTest : public server_road_test::ServerRoadFixture {};

TEST_F(PromoteCharLoaderTest, TheLoaderKeepsTheListAndRaisesTheRedDotOnSuccessOnly) {
    Profile();
    ConnectionManager* manager = Manager();
    manager->m_LoadedServerData = true;  // no request of its own
    Frames(2);                           // the day's entry, which raises every red dot to 1, is behind
    Inventory& p = *Inventory::mainInstance();
    const std::string good = R"({"status":"ok","data":[["Index","CharInfoId"],[2,1002],[1,1001]]})";
    struct Case {
        const char* what;
        std::string section;
        int32_t redDot;  // before; after it is 2 when above 0 on success
        bool ok;
    };
    const Case cases[] = {
        {"a read with the dot up", good, 1, true},
        {"a read with the dot down", good, 0, true},
        {"no rows", R"({"status":"ok","data":[["Index"]]})", 1, false},
        {"another status", R"({"status":"no","data":[["Index"],[1]]})", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->NetPromoteCharDataList.reset();
        p.SetIntFlag(IntFlagEnum::RedAlertPromoteChar, c.redDot);
        p.IsDirty(false);
        manager->loadPromoteChar(Parse(c.section));  // without pictures the reading ends in the routine's first step
        EXPECT_EQ(p.GetIntFlag(IntFlagEnum::RedAlertPromoteChar), c.ok && c.redDot > 0 ? 2 : c.redDot);
        EXPECT_EQ(p.IsDirty(), c.ok && c.redDot > 0);
        ASSERT_EQ(manager->NetPromoteCharDataList.has_value(), c.ok);
        if (c.ok) {
            ASSERT_EQ(manager->NetPromoteCharDataList->size(), 2u);
            EXPECT_EQ(manager->NetPromoteCharDataList->front()->CharInfoId, 1001);
        }
    }
    // A failed read keeps the list in force.
    manager->loadPromoteChar(Parse(good));
    Frames(2);
    manager->loadPromoteChar(Parse(R"({"status":"no"})"));
    Frames(2);
    EXPECT_TRUE(manager->NetPromoteCharDataList.has_value());
}

}  // namespace
