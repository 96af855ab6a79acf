// The lucky-draw and wishing-pool sections of the server data: the lucky
// draw's rows and prize groups in Index order, and the wishing pool's one
// pool and eight prizes with their pictures fetched one at a time from a
// local server, a failed picture or another row count giving no pool, and a
// prize without picture keeping its place.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/shop/LuckyDrawAgent.h"
#include "profile/shop/WishingPoolAgent.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

// Feeds server-data sections to the two draw agents and checks what they keep. Lucky-draw sections
// need no pictures, so those tests call DoWorkSync and read the answer from its callback.
// Wishing-pool sections name pictures by address, so they go through the base fixture's Run while
// a local HTTP server hands out the files written in SetUp. The last test sends the shipped
// content down the same two paths and compares it with the draws file.
JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

class DrawSectionsTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        AgentFixture::SetUp();
        std::filesystem::create_directories(m_Dir / "served");
        // Nine pictures, one more than a pool has prizes, so the nine-prize case can only fail on
        // its row count and not on a missing file.
        for (int i = 1; i <= 9; ++i) {
            const std::vector<uint8_t> bytes = png_test::Plain(i + 2, i + 2);
            // The stream is a temporary and closes at the end of the statement, so each picture is
            // complete on disk before the server starts.
            std::ofstream(m_Dir / "served" / ("p" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        m_Server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // server.
        ASSERT_TRUE(m_Server->Start());
    }
    void TearDown() override {
        // The server goes before the base fixture's tear-down because it serves a folder below
        // m_Dir.
        m_Server.reset();
        AgentFixture::TearDown();
    }
    // A pool section with one prize per picture name ("" for none, "gone"
    // for one the server lacks).
    std::string Pool(const std::vector<std::string>& pictures, int pools = 1) const {
        // Each section is a list whose first row names the columns; the rows after it hold values
        // in that order.
        std::string json = R"({"status":"ok","wishingPool":[["Id","WishingPoolId","Title","Rule"])";
        for (int i = 0; i < pools; ++i) json += ",[" + std::to_string(i + 1) + ",7,\"T\",\"R\"]";
        json += R"(],"wishingPoolPrize":[["ResourceType","Qty","Prize","IsVirtual","ImgUrl"])";
        int n = 0;
        // Prizes are numbered from 1 in list order, so the third is "Prize3" whatever its picture.
        // An empty name must give an empty ImgUrl; the base address alone would still be something
        // to fetch.
        for (const std::string& p : pictures)
            json += ",[\"cash\",5,\"Prize" + std::to_string(++n) + "\",1,\"" + (p.empty() ? "" : m_Server->BaseUrl() + p) + "\"]";
        return json + "]}";
    }
    std::unique_ptr<httppeer::DeliveryServer> m_Server;
};

TEST_F(DrawSectionsTest, LuckyDrawGroupsPrizesInIndexOrderAndNeedsRowsAndPrizes) {
    struct Case {
        const char* what;
        std::string json;
        bool ok;
        // The first case sends group/index pairs 2/3, 1/9, 2/1, 2/2 and expects "1:9;2:1 2 3;", so
        // both the grouping and the order inside a group show in one text.
        std::string groups;  // "group:index index ..;" of the result
    } cases[] = {
        {"rows and prizes",
         R"({"status":"ok","detailList":[["ItemGroupId","MaxTryCount"],[2,3]],
             "itemList":[["GroupId","Index","DrawProb"],[2,3,1],[1,9,1],[2,1,1],[2,2,1]]})",
         true, "1:9;2:1 2 3;"},
        {"no prizes", R"({"status":"ok","detailList":[["ItemGroupId"],[1]],"itemList":[["GroupId"]]})", false, ""},
        {"no rows", R"({"status":"ok","detailList":[["ItemGroupId"]],"itemList":[["GroupId"],[1]]})", false, ""},
        {"status not ok", R"({"status":"no","detailList":[["ItemGroupId"],[1]],"itemList":[["GroupId"],[1]]})", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuckyDrawAgent agent;
        // Starts as the opposite of the expected answer, so a callback that does not run, or runs
        // only after DoWorkSync returned, fails the case.
        bool result = !c.ok;
        agent.DoWorkSync(Parse(c.json), [&](bool ok) { result = ok; });
        EXPECT_EQ(result, c.ok);
        // A refused section must leave no draw rows behind, even when its own rows were readable,
        // as in the case without prizes.
        EXPECT_EQ(agent.m_DrawDetail.empty(), !c.ok);
        std::string groups;
        for (const auto& [group, prizes] : agent.itemInfoArray) {
            groups += std::to_string(group) + ":";
            for (size_t i = 0; i < prizes.size(); ++i) groups += (i ? " " : "") + std::to_string(prizes[i]->Index);
            groups += ";";
        }
        EXPECT_EQ(groups, c.groups);
    }
}

// A negative weight reads as 0, with one warning for the section.
TEST_F(DrawSectionsTest, LuckyDrawNegativeWeightsReadAsZeroWithOneWarning) {
    // Created before the agent works, so that the warning falls within the capture.
    engine::LogCapture log;
    LuckyDrawAgent agent;
    agent.DoWorkSync(Parse(R"({"status":"ok","detailList":[["ItemGroupId"],[1]],
        "itemList":[["GroupId","Index","DrawProb"],[1,1,-5],[1,2,10],[1,3,-1]]})"),
                     [](bool) {});
    std::vector<int32_t> weights;
    for (const auto& prize : agent.itemInfoArray[1]) weights.push_back(prize->DrawProb);
    EXPECT_EQ(weights, (std::vector<int32_t>{0, 10, 0}));
    // Two of the three weights, -5 and -1, are negative, so a count of 1 rules out a warning per
    // row.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "negative"), 1);
}

TEST_F(DrawSectionsTest, WishingPoolNeedsOnePoolEightPrizesAndEveryPicture) {
    struct Case {
        const char* what;
        std::vector<std::string> pictures;
        int pools;
        bool ok;
        // Empty for the refused cases, because they must keep no prizes at all, not even those
        // whose pictures arrived.
        std::vector<bool> pictured;  // per kept prize
    } cases[] = {
        {"eight pictures", {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png", "p8.png"}, 1, true,
         {true, true, true, true, true, true, true, true}},
        {"a prize without picture keeps its place", {"p1.png", "", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png", "p8.png"}, 1,
         true, {true, false, true, true, true, true, true, true}},
        {"seven prizes", {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png"}, 1, false, {}},
        {"nine prizes", {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png", "p8.png", "p9.png"}, 1, false, {}},
        {"two pools", {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png", "p8.png"}, 2, false, {}},
        {"a failed picture", {"p1.png", "gone.png", "p3.png", "p4.png", "p5.png", "p6.png", "p7.png", "p8.png"}, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto agent = std::make_shared<WishingPoolAgent>();
        // Run answers with an optional, so an agent that gives no answer equals neither true nor
        // false and fails the case.
        EXPECT_EQ(Run(agent, Parse(Pool(c.pictures, c.pools))), c.ok);
        EXPECT_EQ(agent->WishingPoolData != nullptr, c.ok);
        std::vector<bool> pictured;
        for (const auto& prize : agent->WishingPoolPrizeDataFormattedList) pictured.push_back(bool(prize->m_Texture));
        EXPECT_EQ(pictured, c.pictured);
        // Index 2 exists only when the pool was accepted. In the case whose second prize has no
        // picture, this also shows that the later prizes did not move up.
        if (c.ok) EXPECT_EQ(agent->WishingPoolPrizeDataFormattedList[2]->m_PrizeData->Prize, "Prize3") << "server order";
    }
}

// The shipped sections, their pictures served from the content's img/: the
// pool's eight prizes all pictured with the virtual cash "Prize2" and the
// real "Prize1", every prize the stand-in's draws name among them, and a
// lucky draw whose prizes grant neither goldcoin nor the wishing stone.
TEST_F(DrawSectionsTest, TheShippedSectionsLoadWithEveryPictureAndNoStoneOrGoldcoinPrize) {
    httppeer::DeliveryServer content(BD_CONTENT_DIR "/backend");
    ASSERT_TRUE(content.Start());
    std::ifstream in(BD_CONTENT_DIR "/backend/serverdata.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The placeholder is 10 characters including its slash, and the base address brings its own
    // slash, as Pool relies on too. The replacement does not contain the placeholder, so searching
    // again from the same position ends.
    for (size_t at = text.find("{backend}/"); at != std::string::npos; at = text.find("{backend}/", at))
        text.replace(at, 10, content.BaseUrl());
    const JSONObjectPtr document = Parse(text);
    ASSERT_NE(document, nullptr);

    auto pool = std::make_shared<WishingPoolAgent>();
    ASSERT_TRUE(Run(pool, document->GetField("wishingpool")));
    std::map<std::string, std::shared_ptr<WishingPoolPrizeData>> byName;
    for (const auto& prize : pool->WishingPoolPrizeDataFormattedList) {
        EXPECT_TRUE(prize->m_Texture) << prize->m_PrizeData->Prize;
        // Prizes that share a name would overwrite each other here, so fewer than eight keys means
        // a repeated name.
        byName[prize->m_PrizeData->Prize] = prize->m_PrizeData;
    }
    ASSERT_EQ(byName.size(), 8u) << "prize names are distinct";
    // Must come before the lookups below: operator[] would insert a null pointer for a missing
    // name, and the next line would dereference it.
    ASSERT_TRUE(byName.count("Prize1") && byName.count("Prize2"));
    EXPECT_LE(byName["Prize1"]->IsVirtual, 0);
    EXPECT_GT(byName["Prize2"]->IsVirtual, 0);
    EXPECT_EQ(byName["Prize2"]->ResourceType, engine::Text("cash"));
    EXPECT_EQ(byName["Prize2"]->Qty, 500);
    std::ifstream draws(BD_CONTENT_DIR "/backend/wishingpool.json");
    const JSONObjectPtr file = Parse(std::string((std::istreambuf_iterator<char>(draws)), std::istreambuf_iterator<char>()));
    ASSERT_NE(file, nullptr);
    // The draws are keyed by the pool's WishingPoolId written as text. A file without "pools"
    // gives null here and fails the assertion below instead of crashing.
    const JSONObjectPtr sequence = file->GetField("pools") ? file->GetField("pools")->GetField(
                                       std::to_string(pool->WishingPoolData->WishingPoolId))
                                                           : nullptr;
    ASSERT_NE(sequence, nullptr) << "the stand-in draws the shipped pool";
    const JSONList* names = sequence->list();
    ASSERT_TRUE(names != nullptr && !names->empty());
    for (const JSONObjectPtr& entry : *names) {
        // A null entry and one that is not a string both end as nullopt, so the assertion stops
        // the test before the name is used.
        const std::optional<std::string> name = entry ? entry->str() : std::nullopt;
        ASSERT_TRUE(name);
        EXPECT_TRUE(byName.count(*name)) << *name;
    }

    LuckyDrawAgent lucky;
    bool ok = false;
    lucky.DoWorkSync(document->GetField("luckydraw"), [&](bool result) { ok = result; });
    ASSERT_TRUE(ok);
    ASSERT_EQ(lucky.m_DrawDetail.size(), 1u);
    EXPECT_EQ(lucky.m_DrawDetail[0]->MaxTryCount, 3);
    EXPECT_EQ(lucky.m_DrawDetail[0]->CostPerDraw, 100);
    const auto group = lucky.itemInfoArray.find(lucky.m_DrawDetail[0]->ItemGroupId);
    // The draw row refers to its prizes by group id; the group has to exist before its size is
    // read.
    ASSERT_NE(group, lucky.itemInfoArray.end());
    EXPECT_EQ(group->second.size(), 3u);
    // Goes through all groups, not only the one the draw row names.
    for (const auto& groupItems : lucky.itemInfoArray)
        for (const auto& item : groupItems.second) {
            EXPECT_NE(item->ResourceType, engine::Text("goldcoin"));
            // The number 4001 counts only together with the type "item"; the same number under
            // another type is allowed.
            EXPECT_FALSE(item->ResourceType == engine::Text("item") && item->ItemOrCharInfoId == 4001);
        }
}

}  // namespace
