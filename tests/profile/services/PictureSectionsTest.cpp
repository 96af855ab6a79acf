// The server-data sections that download pictures, against a local HTTP
// server with faults on demand: the item mall's one retry per group, the
// keycode banners that keep going without a picture, the cross-promotion
// list that skips installed apps and fails on the first failed picture, the
// setting banners, pictures one after another, and who holds a picture.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidStandIns.h"
#include "profile/services/PictureDownload.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/CrossExtensionGroupData.h"
#include "profile/services/sections/PictureSectionAgents.h"
#include "tests/engine/content/assets/PngBytes.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

// Shared by the section tests: a served folder of known pictures, a server whose log shows what
// was requested and when, and helpers that turn picture names into addresses. The agents run on
// the host of AgentFixture.
class PictureSectionsTest : public agents_test::AgentFixture {
protected:
    void SetUp() override {
        AgentFixture::SetUp();
        std::filesystem::create_directories(m_Dir / "served");
        // Each picture is a square with a side of its own, so a width names the picture: 3 is
        // a.png, 4 is b.png, 5 is c.png. Keep the sides distinct, or the checks below can no
        // longer tell which picture a record holds.
        for (const auto& [name, side] : std::vector<std::pair<std::string, int>>{
                 {"a.png", 3}, {"b.png", 4}, {"c.png", 5}, {"i1.png", 6}, {"i2.png", 7}, {"i3.png", 8}})
            Serve(name, png_test::Plain(side, side));
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // The server stops before the base tears down the fixture it runs in.
        server.reset();
        AgentFixture::TearDown();
    }
    void Serve(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is requested. Tests may also call this after the server has started, as the item mall
        // test does for page.png.
        std::ofstream(m_Dir / "served" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The address of a served name; "file:x" and "gone:x" stay as written
    // (a local file, and a name the server does not have).
public:
    // Public because ItemmallSection, a free function outside the fixture, calls it.
    std::string At(const std::string& name) const {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A name without the prefix is put behind the server's address, whether or not a
        // file exists for it.
        if (name.rfind("file:", 0) == 0) return name;
        return server->BaseUrl() + name;
    }
protected:
    // The pictures requested, in arrival order.
    std::vector<std::string> Requested() const {
        std::vector<std::string> paths;
        // Paths are logged without a leading slash, so they compare directly with the names given
        // to Serve.
        for (const httppeer::LoggedRequest& r : server->Log()) paths.push_back(r.path);
        return paths;
    }

    std::unique_ptr<httppeer::DeliveryServer> server;
};

// The item mall's rows as "identifier:picture" pairs.
std::string ItemmallSection(const PictureSectionsTest& t, const std::vector<std::pair<std::string, std::string>>& rows,
                            const std::string& status = "ok") {
    // Builds a table whose first row names the columns. The pairs {"A", "a.png"}, {"B", "b.png"}
    // become rows that end in 1,1 and 1,2: GroupId stays 1 and Index counts up from 1. Nothing is
    // escaped, so identifiers must not contain quotes or backslashes.
    std::string json = R"({"status":")" + status + R"(","data":[["ProductIdentifier","ImgUrl","GroupId","Index"])";
    int index = 0;
    for (const auto& [id, picture] : rows)
        json += ",[\"" + id + "\",\"" + (picture.empty() ? "" : t.At(picture)) + "\",1," + std::to_string(++index) + "]";
    return json + "]}";
}

// Rows with the same identifier form one group, and the group's picture comes from the first row
// that opens it. Each case checks the result and the request log together, since the log alone
// shows whether a retry or a needless download took place.
TEST_F(PictureSectionsTest, TheItemMallRetriesEachGroupPictureOnceAndDropsTheGroupAfterTwoFailures) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::pair<std::string, httppeer::Fault>> faults;
        std::vector<std::string> groups;  // "identifier:row indices", in key order; empty: the section fails
        std::vector<std::string> requested;
    };
    // Without Times the fault holds for each request until it is cleared; down.Times(1) fails the
    // first one and lets the retry through.
    const httppeer::Fault down = httppeer::Fault::Status(503);
    // In the first case a.png fails and is asked again at once, before b.png; row 3 then joins
    // group A, so c.png is not requested. In the third case a.png fails twice and A is dropped;
    // row 3 opens A anew with c.png and row 4 joins it, giving "A:3,4 5x5" after four requests.
    const Case cases[] = {
        {"A, B, A with A's first picture failing once",
         {{"A", "a.png"}, {"B", "b.png"}, {"A", "c.png"}},
         {{"a.png", down.Times(1)}},
         {"A:1,3 3x3", "B:2 4x4"},
         {"a.png", "a.png", "b.png"}},
        {"every picture failing twice", {{"A", "a.png"}, {"B", "b.png"}}, {{"a.png", down}, {"b.png", down}}, {},
         {"a.png", "a.png", "b.png", "b.png"}},
        {"a group dropped after two failures starts afresh at its next row",
         {{"A", "a.png"}, {"B", "b.png"}, {"A", "c.png"}, {"A", "a.png"}},
         {{"a.png", down}},
         {"A:3,4 5x5", "B:2 4x4"},
         {"a.png", "a.png", "b.png", "c.png"}},
        {"a body that is no picture, then a cut one, count as failures",
         {{"A", "page.png"}, {"B", "b.png"}},
         {{"b.png", httppeer::Fault::Cut(10).Times(1)}},
         {"B:2 4x4"},
         {"page.png", "page.png", "b.png", "b.png"}},
        {"a file: address is a failed download, never read",
         {{"A", "file:///etc/hostname"}, {"B", "b.png"}}, {}, {"B:2 4x4"}, {"b.png"}},
        {"identifiers compare exactly", {{"A", "a.png"}, {"a", "b.png"}, {"A ", "c.png"}}, {},
         {"A:1 3x3", "A :3 5x5", "a:2 4x4"}, {"a.png", "b.png", "c.png"}},
        {"no rows", {}, {}, {}, {}},
    };
    // Served once for the whole table. The cases differ in faults, not in files.
    Serve("page.png", {'<', 'h', 't', 'm', 'l', '>'});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one server, so without these two calls the lasting fault on a.png and
        // the earlier requests would leak into the next case.
        server->ClearFaults();
        server->ClearLog();
        for (const auto& [path, fault] : c.faults) server->SetFault(path, fault);
        auto agent = std::make_shared<DownloadItemmallDataAgent>();
        const std::optional<bool> ok = Run(agent, Parse(ItemmallSection(*this, c.rows)));
        // Tells a run that gave no answer apart from one that answered false, and must come before
        // the dereference below.
        ASSERT_TRUE(ok.has_value());
        EXPECT_EQ(*ok, !c.groups.empty());
        // A failed section leaves the dictionary unset rather than empty, for no rows just as for
        // pictures that all failed.
        EXPECT_EQ(agent->DownloadItemmallDataFormatedDict.has_value(), !c.groups.empty());
        std::vector<std::string> groups;
        if (agent->DownloadItemmallDataFormatedDict)
            for (const auto& [key, group] : *agent->DownloadItemmallDataFormatedDict) {
                // Writes a group as text for the comparison: key A holding rows 1 and 3 with a
                // picture of side 3 becomes "A:1,3 3x3".
                std::string text = key + ":";
                for (size_t i = 0; i < group->m_DownloadItemmallDataList.size(); ++i)
                    text += (i ? "," : "") + std::to_string(group->m_DownloadItemmallDataList[i]->Index);
                EXPECT_EQ(group->ProductIdentifier, key);
                const engine::Texture2D* picture = group->m_Texture.Get();
                // The group has an owning pointer and a reference to the same texture; they must
                // agree, or a reader would see a picture other than the one kept alive.
                EXPECT_EQ(picture, group->m_TextureOwner.get());
                // A group without a picture gets no size in its text, so it cannot match an entry
                // of the table.
                if (picture) text += " " + std::to_string(picture->width()) + "x" + std::to_string(picture->height());
                groups.push_back(text);
            }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(Requested(), c.requested);
    }
    // A status other than ok with a usable table, a missing status, and a root that is no object.
    // Comparing with false also fails when Run gives no answer, because an empty optional is not
    // equal to false.
    for (const char* bad : {R"({"status":"fail","data":[["ProductIdentifier"],["A"]]})", R"({"data":[]})", "[1]"}) {
        auto agent = std::make_shared<DownloadItemmallDataAgent>();
        EXPECT_EQ(Run(agent, Parse(bad)), false) << bad;
    }
}

// Unlike the item mall, a failed picture costs neither the banner nor the section; a table without
// rows is what fails here.
TEST_F(PictureSectionsTest, KeycodeBannersStayListedWithoutTheirPicture) {
    struct Case {
        const char* what;
        std::vector<std::string> pictures;  // one banner each
        std::vector<int> sides;             // the pictures held (0: none); empty: the section fails
    };
    const Case cases[] = {
        {"one picture missing", {"a.png", "missing.png"}, {3, 0}},
        {"a file: address", {"file:///etc/hostname", "b.png"}, {0, 4}},
        {"no picture at all", {"missing.png"}, {0}},
        {"no rows", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = R"({"status":"ok","data":[["Index","Url"])";
        // One row for each picture, with Index counting from 0. The closing brackets are added
        // where the text is parsed.
        for (size_t i = 0; i < c.pictures.size(); ++i) json += ",[" + std::to_string(i) + ",\"" + At(c.pictures[i]) + "\"]";
        auto agent = std::make_shared<X7093KeycodeAgent>();
        EXPECT_EQ(Run(agent, Parse(json + "]}")), !c.sides.empty());
        std::vector<int> sides;
        // A banner without a picture adds 0 instead of being left out, so {3, 0} also shows that
        // it kept its place in the list.
        if (agent->X7093KeycodeDataList)
            for (const auto& banner : *agent->X7093KeycodeDataList) sides.push_back(banner->Texture ? banner->Texture->width() : 0);
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(PictureSectionsTest, CrossPromotionSkipsInstalledAppsBeforeAnyDownloadAndFailsOnTheFirstFailedPicture) {
    struct Row {
        const char* app;
        const char* icon;
        const char* image;
        int sortOrder;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<int> banners;  // Ids in the stored order; empty: the section fails
        std::vector<std::string> requested;
    };
    // In the first case row 2 is installed and drops out with both of its pictures unrequested.
    // The others have sort orders 5, 2 and 2, so they are stored as 3, 4, 1, the tie keeping row
    // order. Requests follow row order, icon before image, and i1.png is fetched twice because two
    // rows name it.
    const Case cases[] = {
        {"an installed app is skipped and the banners sort stably",
         {{"com.x.one", "i1.png", "a.png", 5}, {"com.x.installed", "i2.png", "b.png", 1},
          {"com.x.three", "i3.png", "c.png", 2}, {"com.x.four", "i1.png", "b.png", 2}},
         {3, 4, 1},
         {"i1.png", "a.png", "i3.png", "c.png", "i1.png", "b.png"}},
        {"every app installed", {{"com.x.installed", "i1.png", "a.png", 1}}, {}, {}},
        {"the second of three icons failing fails the section",
         {{"com.x.one", "i1.png", "a.png", 1}, {"com.x.two", "missing.png", "b.png", 2},
          {"com.x.three", "i3.png", "c.png", 3}},
         {},
         {"i1.png", "a.png", "missing.png"}},
        {"a failed banner picture fails the section too",
         {{"com.x.one", "i1.png", "missing.png", 1}, {"com.x.two", "i2.png", "b.png", 2}},
         {},
         {"i1.png", "missing.png"}},
        {"a file: icon fails without a request", {{"com.x.one", "file:///etc/hostname", "a.png", 1}}, {}, {}},
    };
    // Set once before the loop: the same app counts as installed in each case.
    engine::AppInstalledStandIn::Install({"com.x.installed"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the log needs clearing, as no case here sets a fault; the failures come from a
        // missing name or a file: address.
        server->ClearLog();
        std::string json = R"({"status":"ok","data":[["Id","AppPackageName","IconURL","ImgURL","sortOrder"])";
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Row& r = c.rows[i];
            // Ids are row numbers counted from 1, and these are the numbers the banners column of
            // the table refers to.
            json += ",[" + std::to_string(i + 1) + ",\"" + r.app + "\",\"" + At(r.icon) + "\",\"" + At(r.image) + "\"," +
                    std::to_string(r.sortOrder) + "]";
        }
        auto agent = std::make_shared<CrossExtensionGroupAgent>();
        EXPECT_EQ(Run(agent, Parse(json + "]}")), !c.banners.empty());
        std::vector<int> ids;
        if (agent->CrossExtensionGroupDataList)
            for (const auto& banner : *agent->CrossExtensionGroupDataList) {
                ids.push_back(banner->m_CrossExtensionGroupData->Id);
                // A stored banner has both of its pictures, since a failure of either one ends the
                // section.
                EXPECT_TRUE(banner->m_IconTexture && banner->m_ImgTexture);
            }
        EXPECT_EQ(ids, c.banners);
        // Where the section fails, this shows that it stopped at once: after missing.png neither
        // the image of the same row nor the rows behind it are requested.
        EXPECT_EQ(Requested(), c.requested);
    }
}

TEST_F(PictureSectionsTest, SettingBannersAreDownloadedWhenNamedAndToleratedWhenTheyFail) {
    struct Case {
        const char* what;
        std::string rows;  // the table's rows after the header
        bool ok;
        int banner1, banner2;  // sides held, 0: none
    };
    // The rows column is pasted behind the header, so one string can hold two rows. The last case
    // must fail although its first row names a good picture: the section takes exactly one row.
    const Case cases[] = {
        {"both banners", "[\"" + At("a.png") + "\",\"" + At("b.png") + "\"]", true, 3, 4},
        {"an empty second address", "[\"" + At("a.png") + "\",\"\"]", true, 3, 0},
        {"a failing first banner", "[\"" + At("missing.png") + "\",\"" + At("b.png") + "\"]", true, 0, 4},
        {"two rows", "[\"" + At("a.png") + "\",\"\"],[\"\",\"\"]", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto agent = std::make_shared<SettingAgent>();
        // This section's table sits under "setting", not under "data" as in the other sections.
        EXPECT_EQ(Run(agent, Parse(R"({"status":"ok","setting":[["BannerUrl1","BannerUrl2"],)" + c.rows + "]}")), c.ok);
        ASSERT_EQ(agent->SettingDataFormated != nullptr, c.ok);
        // A failed section has no record, so the banner checks below would read through a null
        // pointer.
        if (!c.ok) continue;
        EXPECT_EQ(agent->SettingDataFormated->Banner1 ? agent->SettingDataFormated->Banner1->width() : 0, c.banner1);
        EXPECT_EQ(agent->SettingDataFormated->Banner2 ? agent->SettingDataFormated->Banner2->width() : 0, c.banner2);
    }
}

TEST_F(PictureSectionsTest, PicturesAreFetchedOneAfterAnother) {
    // The delay opens a window in which the second request would show up if the two downloads
    // overlapped.
    server->SetFault("a.png", httppeer::Fault::Delay(1000));  // far longer than the frames below, even on a busy machine
    auto agent = std::make_shared<X7093KeycodeAgent>();
    bool done = false;
    // Started by hand instead of through Run, because the test has to look at the server while the
    // agent is still waiting.
    m_Host->StartRoutine(agent->DoWork(Parse(R"({"status":"ok","data":[["Index","Url"],[1,")" + At("a.png") +
                                             R"("],[2,")" + At("b.png") + R"("]]})"),
                                       [&](bool) { done = true; }));
    // Wait until the first request has arrived; otherwise the frames below might pass before the
    // agent has asked for anything.
    ASSERT_TRUE(StepUntil([&] { return server->CountOf("a.png") == 1; }));
    // Ten rounds of about 2 ms give the agent frames to run in and a second request time to
    // arrive, while the first answer is held back for 1000 ms.
    for (int i = 0; i < 10; ++i) {  // the first picture is still on its way
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::Application::StepFrame(0.002);
    }
    EXPECT_EQ(server->CountOf("b.png"), 0u);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(Requested(), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(PictureSectionsTest, ARecordHoldsItsPictureAndAReaderOfAGoneRecordReadsNone) {
    auto agent = std::make_shared<X7093KeycodeAgent>();
    ASSERT_EQ(Run(agent, Parse(R"({"status":"ok","data":[["Index","Url"],[1,")" + At("a.png") + R"("]]})")), true);
    // Copies the list of shared pointers, not the records, so the rows stay alive when the agent
    // and its own list go.
    std::vector<std::shared_ptr<X7093KeycodeData>> held = *agent->X7093KeycodeDataList;
    agent.reset();  // the agent is dropped after its callback: the row keeps the picture
    // A frame passes so that anything the engine frees between frames is gone before the picture
    // is looked at.
    engine::Application::StepFrame(0.002);
    // A reference that does not keep the texture alive: the row owns it, and the end of this test
    // depends on that.
    const engine::Ref<engine::Texture2D> reader = held[0]->Texture;  // what a menu keeps
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->width(), 3);
    // A reload replaces the rows: the old picture goes with them and the
    // menu's reference reads none instead of dangling.
    auto reload = std::make_shared<X7093KeycodeAgent>();
    ASSERT_EQ(Run(reload, Parse(R"({"status":"ok","data":[["Index","Url"],[1,")" + At("b.png") + R"("]]})")), true);
    // The old rows lose their last holder here, not during the reload above, so this assignment is
    // what ends the first picture.
    held = *reload->X7093KeycodeDataList;
    EXPECT_FALSE(reader);
    EXPECT_EQ(reader.Get(), nullptr);
    EXPECT_EQ(held[0]->Texture->width(), 4);
}

}  // namespace

namespace {

// A picture in flight whose owner goes: the host of the agent's routine, or
// the whole engine.
using PictureAttackTest = PictureSectionsTest;

TEST_F(PictureAttackTest, AHostDestroyedWhileAPictureIsInFlightEndsTheAgentWithoutACallback) {
    server->SetFault("a.png", httppeer::Fault::Delay(600));
    auto agent = std::make_shared<X7093KeycodeAgent>();
    // A weak pointer watches the agent without keeping it alive, which a shared one would do.
    const std::weak_ptr<X7093KeycodeAgent> watch = agent;
    int calls = 0;
    m_Host->StartRoutine(agent->DoWork(Parse(R"({"status":"ok","data":[["Index","Url"],[1,")" + At("a.png") + R"("]]})"),
                                       [&](bool) { ++calls; }));
    agent.reset();  // the routine keeps it while it runs
    // The request must have reached the server before the host goes, or no transfer would be open
    // to interrupt.
    ASSERT_TRUE(StepUntil([&] { return server->CountOf("a.png") == 1; }));
    engine::Object::Destroy(m_Owner.Get());
    // The destruction is checked after one more frame, which gives the engine the chance to carry
    // it out and drop the routine.
    engine::Application::StepFrame(0.002);
    EXPECT_TRUE(watch.expired()) << "the routine and its agent are gone with the host";
    // 700 ms is longer than the 600 ms delay, so the answer has come in before the frames below.
    // They give a late callback its chance to run, and the count must stay 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the answer arrives for nobody
    for (int i = 0; i < 5; ++i) engine::Application::StepFrame(0.002);
    EXPECT_EQ(calls, 0);
}

TEST_F(PictureAttackTest, TheEngineQuittingWhileAPictureIsInFlightLeavesAFailedDownload) {
    server->SetFault("a.png", httppeer::Fault::Delay(600));
    // Started without a routine, so this pointer is the test's own hold on the download and keeps
    // it alive past the engine.
    std::shared_ptr<PictureDownload> picture = PictureDownload::Start(At("a.png"));
    // Had the download been refused at once, the rest of the test would pass without an open
    // transfer.
    ASSERT_FALSE(picture->isDone());
    ASSERT_TRUE(StepUntil([&] { return server->CountOf("a.png") == 1; }));
    m_App.reset();  // the run ends with the transfer open
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // its answer comes after the engine
    // The state can still be asked for with no engine left, and the late answer has not turned the
    // failure into a success.
    EXPECT_FALSE(picture->succeeded());
    // Released before a new Application exists, so the destructor has to manage without one.
    picture.reset();  // dropped after the engine
    m_App = std::make_unique<engine::Application>();  // the fixture's tear-down wants one
}

}  // namespace
