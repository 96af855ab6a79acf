// The campaign news agent against a local picture server: status and table
// rules, rows kept in order, the pieces of each message, pictures one at a
// time with failures tolerated, and the manager keeping its list when a
// later read fails.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JSONObjectParser.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/news/NewsAgent.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

// Adds a local picture server to the agent fixture, with three small pictures whose sizes differ,
// so that the size of a fetched image tells which file it came from.
class NewsAgentTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        AgentFixture::SetUp();
        std::filesystem::create_directories(m_Dir / "served");
        // The number is the width and the height is one more: a.png is 3x4, b.png 4x5 and c.png
        // 5x6.
        for (const auto& [name, side] : std::vector<std::pair<std::string, int>>{{"a.png", 3}, {"b.png", 4}, {"c.png", 5}}) {
            const std::vector<uint8_t> bytes = png_test::Plain(side, side + 1);
            std::ofstream(m_Dir / "served" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // The server goes first, since it serves a folder below the base fixture's m_Dir.
        server.reset();
        AgentFixture::TearDown();
    }
    // "{s}" in a text stands for the server's base address.
    std::string At(std::string text) const {
        // Each pass searches from the start and replaces one mark of three characters; the loop
        // ends because the base address holds no "{s}" itself.
        for (size_t at; (at = text.find("{s}")) != std::string::npos;) text.replace(at, 3, server->BaseUrl());
        return text;
    }
    std::vector<std::string> Requested() const {
        std::vector<std::string> paths;
        // The log is read in its own order, so the result shows the sequence of requests as well
        // as which pictures were asked for.
        for (const httppeer::LoggedRequest& r : server->Log()) paths.push_back(r.path);
        return paths;
    }
    // An item's pieces as "<type> <Text> <Url>", with the picture's size for a fetched image.
    static std::vector<std::string> Shown(const NewsDataFormatted& item) {
        std::vector<std::string> out;
        for (const auto& piece : item.NewsContentList) {
            std::string text = piece->ToString();
            if (piece->Image) text += " " + std::to_string(piece->Image->width()) + "x" + std::to_string(piece->Image->height());
            // Image and ImageOwner must name the same object, and both are null for a piece
            // without a picture. The check sits here so that every listed item goes through it.
            EXPECT_EQ(piece->Image.Get(), piece->ImageOwner.get());
            out.push_back(text);
        }
        return out;
    }

    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(NewsAgentTest, RowsKeepTheirOrderAndPicturesComeOneAtATimeWithFailuresTolerated) {
    server->SetFault("a.png", httppeer::Fault::Delay(60));  // a slow first picture still comes first
    // The first row names the columns and the others are news. In this raw string the doubled
    // backslash reaches JSON as an escaped backslash, so the message holds a backslash followed by
    // "n", and that pair splits it into pieces.
    const std::string reply = At(
        R"({"status":"ok","news":[["Title","Msg"],)"
        R"(["second","x[img#{s}a.png]http://go[/img]y\\nsee [url#u]this[/url]!\\n[img#{s}gone.png][/img]"],)"
        R"(["first","[img#file:///etc/hostname]redirect:ShopPanel[/img]\\n[img#{s}b.png][/img]"],)"
        R"(["third",""],)"
        R"(["no message"]]})");
    auto agent = std::make_shared<NewsAgent>();
    ASSERT_EQ(Run(agent, Parse(reply)), true);
    ASSERT_TRUE(agent->NewsDataFormatedList.has_value());
    const auto& items = *agent->NewsDataFormatedList;
    // Five rows less the header give four items; the row without a message counts too.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->Title, "second");
    EXPECT_EQ(items[1]->Title, "first");
    EXPECT_EQ(items[2]->Title, "third");
    // In an image piece the tag's address becomes Url and its inner text becomes Text, while the
    // "x" and "y" around the tag are dropped. A link piece keeps the words around it: "see ",
    // "this" and "!" join to "see this!". The missing gone.png still gives a piece, only without a
    // size.
    EXPECT_EQ(Shown(*items[0]), (std::vector<std::string>{At("Image http://go {s}a.png 3x4"), "HyperLink see this! u",
                                                          At("Image  {s}gone.png")}));
    EXPECT_EQ(Shown(*items[1]),
              (std::vector<std::string>{"Image redirect:ShopPanel file:///etc/hostname", At("Image  {s}b.png 4x5")}));
    // The two blanks are the separators around an empty Text and a missing Url.
    EXPECT_EQ(Shown(*items[2]), (std::vector<std::string>{"Text  "}));
    EXPECT_EQ(Shown(*items[3]), (std::vector<std::string>{"Text  "})) << "a row without Msg is one empty text piece";
    EXPECT_EQ(items[2]->NewsContentList[0]->Url, std::nullopt) << "a text piece has no address";
    // In piece order; the file: address is never requested.
    EXPECT_EQ(Requested(), (std::vector<std::string>{"a.png", "gone.png", "b.png"}));
}

// The replies fail in turn by a missing status, another status, no news, a header alone, news as
// an object, rows that are not arrays, and a document that is an array. The list stays unset, not
// empty, so a caller can tell a failed read from a stored one.
TEST_F(NewsAgentTest, WithoutStatusOkOrRowsItCallsBackFalseAndStoresNothing) {
    for (const char* bad : {R"({"news":[["Title","Msg"],["t","m"]]})", R"({"status":"fail","news":[["Title","Msg"],["t","m"]]})",
                            R"({"status":"ok"})", R"({"status":"ok","news":[["Title","Msg"]]})",
                            R"({"status":"ok","news":{"Title":"t"}})", R"({"status":"ok","news":[1,2]})", "[1]"}) {
        auto agent = std::make_shared<NewsAgent>();
        EXPECT_EQ(Run(agent, Parse(bad)), false) << bad;
        EXPECT_FALSE(agent->NewsDataFormatedList.has_value()) << bad;
    }
    // The agent is handed a string in place of a parsed object and must answer false as for any
    // bad reply.
    auto agent = std::make_shared<NewsAgent>();
    EXPECT_EQ(Run(agent, std::string("not an object")), false);
}

// Covers a failure before any success, then a success, then a failure that must leave the stored
// list alone.
TEST_F(NewsAgentTest, TheManagerKeepsItsListWhenALaterReadFails) {
    auto* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    int loaded = 0;
    manager->OnNewsLoaded.Add([&] { ++loaded; });
    // A refused reply ends in the routine's first step, which runs at once.
    const auto read = [&](const std::string& json, bool succeeds) {
        // Success is seen as a rise of the counter above this value, so the helper works for a
        // first read and for later ones.
        const int before = loaded;
        manager->loadNews(Parse(json));
        // A good reply has a picture to fetch and needs several frames, so it is awaited. A
        // refused one raises no event, and waiting for it would only run out the time.
        if (succeeds) EXPECT_TRUE(StepUntil([&] { return loaded > before; }));
        engine::Application::StepFrame(0.002);
    };
    read(R"({"status":"fail"})", false);
    EXPECT_FALSE(manager->NewsDataFormattedList.has_value()) << "none before the first success";
    read(At(R"({"status":"ok","news":[["Title","Msg"],["one","[img#{s}c.png]redirect:ShopPanel[/img]"]]})"), true);
    ASSERT_EQ(loaded, 1);
    ASSERT_TRUE(manager->NewsDataFormattedList.has_value());
    ASSERT_EQ(manager->NewsDataFormattedList->size(), 1u);
    // A header without rows is refused, so "one" and its picture from the earlier read must still
    // be there.
    read(R"({"status":"ok","news":[["Title","Msg"]]})", false);
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(manager->NewsDataFormattedList.has_value());
    ASSERT_EQ(manager->NewsDataFormattedList->size(), 1u);
    EXPECT_EQ(manager->NewsDataFormattedList->front()->Title, "one");
    EXPECT_NE(manager->NewsDataFormattedList->front()->NewsContentList.front()->Image.Get(), nullptr);
}

}  // namespace
