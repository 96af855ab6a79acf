// The arena news agent through the request manager, against the stand-in's
// pictures: banner first, items by OrderIndex, pictures landing in their
// piece after the list was stored, the reader emptying its list first; and
// the items' DisplayDate and IsRunning on the arena server clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/runtime/NewsDataFormatted.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/CmdHelper.h"
#include "backend/arena/NewsAgent.h"
#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"
#include "tests/backend/arena/ArenaFixture.h"

namespace {

using Zestrun::NewsDataFormatted;

JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

// Works on an arena battery of fixtures whose server member gives the address the pictures are
// fetched from, so each test steps real frames until a callback or a picture has arrived.
class NewsAgentTest : public arena_test::ArenaFixture {
protected:
    // Every {s} in the text becomes the server's base address, so tables and expected strings can
    // be written before that address is known. Each pass searches from the start again, which
    // requires that the address itself holds no {s}.
    std::string At(std::string text) const {
        for (size_t at; (at = text.find("{s}")) != std::string::npos;) text.replace(at, 3, server->BaseUrl());
        return text;
    }
    // Runs an agent on the table; what it called back (none when it did not).
    std::optional<bool> Run(const std::shared_ptr<Zestrun::NewsAgent>& agent, const std::string& table) {
        // The callback writes here through a reference, and frames are stepped until it has. An
        // agent that does not call back leaves the optional empty, which equals neither true nor
        // false, so a comparison with either one fails the test.
        std::optional<bool> result;
        Zestrun::HttpCommandExecuter::AgentDoWork(agent, Parse(table), [&](bool ok) { result = ok; });
        StepUntil([&] { return result.has_value(); });
        return result;
    }
    // Turns each piece into one string, in list order, with " picture" added once its Image is
    // set. Comparing one vector therefore checks the order, kind and text of the pieces and which
    // pictures have landed.
    static std::vector<std::string> Shown(const NewsDataFormatted& item) {
        std::vector<std::string> out;
        for (const auto& piece : item.NewsContentList) {
            std::string text = piece->ToString();
            if (piece->Image) text += " picture";
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(NewsAgentTest, ItemsComeByOrderIndexWithTheBannerFirstAndPicturesLandInTheirPiece) {
    auto agent = std::make_shared<Zestrun::NewsAgent>();
    // The first row names the columns, one of them a name the reader does not know, and the rows
    // stand in the order 7, 8, 9. In the raw string both backslashes of row 9 reach the JSON
    // parser, which leaves a backslash and an n in the message; the expected pieces show the text
    // split there.
    const std::string table = At(
        R"([["Id","StartTime","EndTime","Title","Msg","OrderIndex","BannerUrl","Unknown"],)"
        R"([7,"2027-01-01","2027-02-01","late","[img#{s}img/banner.png]http://x[/img]",5,"{s}img/none.png",1],)"
        R"([8,"","","early","",1,"{s}img/banner.png",1],)"
        R"([9,"","","middle","a\\nb [url#u]c[/url] d",3,"",1]])");
    ASSERT_EQ(Run(agent, table), true);
    // A reference, not a copy: the pictures are set on the pieces of this list after the agent has
    // called back.
    const auto& items = agent->NewsDataFormattedList;
    ASSERT_EQ(items.size(), 3u);
    // OrderIndex 1, 3 and 5 belong to the rows 8, 9 and 7, so table order or Id order would fail
    // here.
    EXPECT_EQ(items[0].Id, 8);
    EXPECT_EQ(items[1].Id, 9);
    EXPECT_EQ(items[2].Id, 7);
    EXPECT_EQ(items[2].StartTime, "2027-01-01");
    EXPECT_EQ(items[2].EndTime, "2027-02-01");
    EXPECT_EQ(items[2].Title, "late");
    EXPECT_EQ(items[2].OrderIndex, 5);
    // Until both fetchable pictures landed (the missing banner never does), and a few frames more.
    StepUntil([&] { return items[0].NewsContentList[0]->Image && items[2].NewsContentList[1]->Image; });
    // The extra frames give the missing banner time to be answered, so its lack of a picture below
    // is a result and not just a download still under way.
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.002);
    EXPECT_EQ(Shown(items[0]), (std::vector<std::string>{At("Image  {s}img/banner.png picture"), "Text  "}))
        << "a banner with an empty message gives the banner and one empty text piece";
    EXPECT_EQ(Shown(items[1]), (std::vector<std::string>{"Text a ", "HyperLink b c d u"}));
    // The banner stands first although its picture is missing, and the picture named in the
    // message lands in the second piece, not in the first one that lacks an Image.
    EXPECT_EQ(Shown(items[2]),
              (std::vector<std::string>{At("Image  {s}img/none.png"), At("Image http://x {s}img/banner.png picture")}));
}

// A header that is no array makes the packed reader throw: the agent still calls back false.
TEST_F(NewsAgentTest, TheReaderEmptiesItsListFirstSoAFailedReadLeavesItEmpty) {
    int loaded = 0;
    Zestrun::RuntimeDataManager::OnNewsDataLoaded->Add([&] { ++loaded; });
    ASSERT_TRUE(Zestrun::CmdHelper::ReadJsonNewsData(Parse(R"({"News":[["Id","Title"],[1,"one"]]})")));
    ASSERT_TRUE(StepUntil([&] { return loaded == 1; }));
    ASSERT_EQ(Zestrun::RuntimeDataManager::NewsDataFormattedList->size(), 1u);
    // Three ways to fail: a header with no row after it, an empty table, and a header that is a
    // string.
    for (const std::string bad : {R"([["Id","Title"]])", "[]", R"(["Id",[1]])"}) {
        // Puts one leftover item in the list. Without it the list would already be empty from the
        // round before, and the check below would prove nothing.
        Zestrun::RuntimeDataManager::NewsDataFormattedList->resize(1);
        // The call returns true even for a bad table; the failure shows in the emptied list and in
        // the load event that does not come.
        ASSERT_TRUE(Zestrun::CmdHelper::ReadJsonNewsData(Parse(R"({"News":)" + bad + "}")));
        for (int i = 0; i < 5; ++i) engine::Application::StepFrame(0.002);
        EXPECT_TRUE(Zestrun::RuntimeDataManager::NewsDataFormattedList->empty()) << bad;
        auto agent = std::make_shared<Zestrun::NewsAgent>();
        EXPECT_EQ(Run(agent, bad), false) << bad;
    }
    EXPECT_EQ(loaded, 1);
}

TEST(ArenaNewsItemTest, DisplayDateIsTheInvariantShortDateOfTheStart) {
    engine::Application app;
    engine::LogCapture log;
    struct Case {
        const char* start;
        const char* shown;
    } cases[] = {
        {"2027-01-05 23:59:59", "01/05/2027"}, {"2027-01-05T08:00:00", "01/05/2027"}, {"3/7/2027 8:00 PM", "03/07/2027"},
        {"2027/12/31", "12/31/2027"},          {"March 5, 2024", "03/05/2024"},        {"", ""},
        {"not a date", ""},
    };
    for (const Case& c : cases) {
        NewsDataFormatted item;
        item.StartTime = c.start;
        EXPECT_EQ(item.DisplayDate(), c.shown) << c.start;
        // The same call again must give the same text. For the refused date it must also add no
        // second warning, which the count after the loop checks.
        EXPECT_EQ(item.DisplayDate(), c.shown) << c.start;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a date"), 1) << "one warning for the item";
}

TEST(ArenaNewsItemTest, IsRunningFromItsStartUntilBeforeItsEnd) {
    engine::Application app;
    const engine::DateTime start(2027, 1, 1, 10, 0, 0);
    const engine::DateTime end(2027, 1, 2, 10, 0, 0);
    struct Case {
        const char* what;
        std::string startText, endText;
        engine::DateTime now;
        bool running;
    } cases[] = {
        {"at the start", "2027-01-01 10:00:00", "2027-01-02 10:00:00", start, true},
        {"a tick before the start", "2027-01-01 10:00:00", "2027-01-02 10:00:00", engine::DateTime(start.Ticks() - 1), false},
        {"a tick before the end", "2027-01-01 10:00:00", "2027-01-02 10:00:00", engine::DateTime(end.Ticks() - 1), true},
        {"at the end", "2027-01-01 10:00:00", "2027-01-02 10:00:00", end, false},
        {"no end", "2027-01-01 10:00:00", "", start, false},
        {"no start", "", "2027-01-02 10:00:00", start, false},
        {"an end the parser refuses", "2027-01-01 10:00:00", "soon", start, false},
    };
    // The running time includes the start and excludes the end, tested one tick to either side. A
    // start or end that is empty or cannot be parsed means not running, even when the other one
    // would fit.
    for (const Case& c : cases) {
        NewsDataFormatted item;
        item.StartTime = c.startText;
        item.EndTime = c.endText;
        *Zestrun::RuntimeDataManager::ServerDateTime = c.now;
        EXPECT_EQ(item.IsRunning(), c.running) << c.what;
    }
}

}  // namespace
