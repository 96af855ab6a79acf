// The save reader over a save file written by the profile itself, in a
// temporary data folder: the stage lines of recorded and unrecorded stages,
// a reader that leaves the run's profile and the file alone, and a missing
// or tampered file; the gift lines; the event lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/brawlden/script/SaveReader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/AchievementQuest.h"

namespace {

// Each test fills m_Writer, saves it into a folder of its own and reads the file back through a
// SaveReader. The application is held by pointer so that SetUp can load the configuration before
// making it and TearDown can end it before deleting the folder.
class SaveReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-savereader-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so the path is copied to
        // m_Data only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        m_App = std::make_unique<engine::Application>();
        // Set before the profile exists, so that its save file lands in the temporary folder.
        engine::Folders::SetPersistentDataPath(m_Data);
        // The profile that writes the file, outside its start-up (it would
        // load or build a game of its own).
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        m_Writer = go->AddComponent<Inventory>();
        m_Writer->gameLocalUid = 4321;
        // A recognisable text, so the tests can search the printed lines for it and show that the
        // password never leaks into them.
        m_Writer->playerUniquePw = std::string("pw-s3cret");
    }
    void TearDown() override {
        // The application and its objects go first, so none of them still uses the folder when it
        // is deleted. The error code overload keeps a failed removal from throwing.
        m_App.reset();
        engine::CredentialStore::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }
    // Reads the file as raw bytes, so two calls can be compared exactly. A file that cannot be
    // opened gives an empty text, which is why the caller asserts that it got one.
    static std::string FileText() {
        std::ifstream in(Inventory::SaveFilePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_Data;
    std::unique_ptr<engine::Application> m_App;
    Inventory* m_Writer = nullptr;
};

TEST_F(SaveReaderTest, StageLinesComeFromTheFileTheProfileWrote) {
    // 601 won twice (quests gathered over both wins), 602 played and lost.
    m_Writer->updateStageProgress(601, true, true, 50, 12, 3, true, false, false, false);
    // Quests add up over wins: 1 0 0 from the first and 0 0 1 from this one read back as 1 0 1,
    // with a win count of 2.
    m_Writer->updateStageProgress(601, true, true, 40, 10, 2, false, false, true, false);
    // All three quest flags are set here, so the zeros expected for 602 come from the loss and not
    // from the flags.
    m_Writer->updateStageProgress(602, true, false, 0, 4, 1, true, true, true, false);
    m_Writer->saveGame();
    // Kept to compare at the end: equal bytes show that neither the reader nor the unsaved update
    // below touched the file.
    const std::string before = FileText();
    ASSERT_FALSE(before.empty());
    // What the running profile holds after the save does not reach the lines.
    m_Writer->updateStageProgress(603, true, true, 10, 1, 1, true, true, true, false);

    const SaveReader reader(m_Writer);
    ASSERT_TRUE(reader.loaded());
    struct Case {
        int32_t stage;
        const char* line;
    };
    const Case cases[] = {
        {601, "save: stage 601 winCount 2 quests 1 0 1"},
        {602, "save: stage 602 winCount 0 quests 0 0 0"},  // a loss gathers no quest
        {603, "save: stage 603 winCount 0 quests 0 0 0"},  // not in the file
    };
    // Cuts out the last line. The search starts at size minus 2 to step over the final line break:
    // in "a\nbc\n", 5 bytes long, it starts at 3, finds the break at 1 and leaves "bc\n". The
    // check in the loop drops that trailing break.
    const std::string digest = before.substr(before.rfind('\n', before.size() - 2) + 1);
    for (const Case& c : cases) {
        const std::string line = reader.StageLine(c.stage);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.find("pw-s3cret"), std::string::npos);
        EXPECT_EQ(line.find(digest.substr(0, digest.size() - 1)), std::string::npos);
    }
    // The reader's profile is its own: the run's profile stays the main one
    // (none here), and reading rewrote nothing.
    EXPECT_EQ(Inventory::mainInstance(), nullptr);
    EXPECT_NE(reader.profile(), m_Writer);
    EXPECT_EQ(FileText(), before);
}

TEST_F(SaveReaderTest, AMissingOrTamperedFileReadsAsNoSave) {
    {
        // Nothing has been saved yet, so this is the case of the missing file.
        const SaveReader reader(m_Writer);
        EXPECT_FALSE(reader.loaded());
        EXPECT_EQ(reader.StageLine(601), "save: no save file accepted");
    }
    m_Writer->updateStageProgress(601, true, true, 50, 12, 3, true, true, true, false);
    m_Writer->saveGame();
    std::string text = FileText();
    const size_t at = text.find("601");
    ASSERT_NE(at, std::string::npos);
    // The first "601" in the text turns into "602". The length stays the same and a digit stays a
    // digit, so the file still looks well formed and it is the digest that gives the change away.
    text[at + 2] = '2';  // the record no longer matches its digest
    // The stream is a temporary, closed at the end of this statement, so the changed text is
    // written out before the reader opens the file.
    std::ofstream(Inventory::SaveFilePath(), std::ios::binary | std::ios::trunc) << text;
    const SaveReader reader(m_Writer);
    EXPECT_FALSE(reader.loaded());
    EXPECT_EQ(reader.StageLine(601), "save: no save file accepted");
    // The changed id is asked for as well: a refused file must not answer for the stage it now
    // names.
    EXPECT_EQ(reader.StageLine(602), "save: no save file accepted");
    EXPECT_EQ(reader.ProfileLines(), std::vector<std::string>{"save: no save file accepted"});
    EXPECT_EQ(reader.TutorLine(), "save: no save file accepted");
}

TEST_F(SaveReaderTest, TutorLineNamesTheSetLessonFlagsInValueOrder) {
    using TL = Inventory::TutorLesson;
    struct Case {
        std::vector<TL> set;
        std::string line;
    };
    // Both filled sets are listed against the order of the expected line, so a reader that kept
    // the order of setting would fail.
    const std::vector<Case> cases = {
        {{}, "save: tutor -"},
        {{TL::PARTY_TUTOR, TL::FIRST_ENTER_GAME}, "save: tutor FIRST_ENTER_GAME PARTY_TUTOR"},
        {{TL::FIRST_ENTER_WORLD_BOSS, TL::CONSTELLATION_ARIES}, "save: tutor CONSTELLATION_ARIES FIRST_ENTER_WORLD_BOSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases share one writer, so the flags of the previous case are cleared first.
        m_Writer->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        for (TL f : c.set) m_Writer->tutorFlags[static_cast<size_t>(f)] = 1;
        m_Writer->saveGame();
        const SaveReader reader(m_Writer);
        ASSERT_TRUE(reader.loaded());
        EXPECT_EQ(reader.TutorLine(), c.line);
    }
}

TEST_F(SaveReaderTest, ProfileLinesShowTheAgreementTheNameAndEachPartysLeader) {
    struct Case {
        bool agreement;
        std::string name;
        std::vector<const char*> leaders;  // nullptr: no leader
        std::vector<std::string> lines;
    };
    // The line break in the second name has to come out as a backslash and an n, or the name would
    // split its line in two. The party without a leader keeps its place: it is printed as party 1,
    // and the next stays party 2.
    const std::vector<Case> cases = {
        {false, "IronWolf", {}, {"save: agreement 0", "save: name IronWolf"}},
        {true, "a\nb", {"10000", nullptr, "10001"},
         {"save: agreement 1", "save: name a\\nb", "save: party 0 leader 10000", "save: party 1 leader none",
          "save: party 2 leader 10001"}},
    };
    for (const Case& c : cases) {
        m_Writer->m_agreementRead = c.agreement;
        m_Writer->playerName = c.name;
        m_Writer->partyGroupArray.clear();
        for (const char* leader : c.leaders) {
            auto party = std::make_shared<PartyGroup>();
            // Without a leader the id is left as a new PartyGroup has it.
            if (leader) party->m_LeaderCharUniqueId = std::string(leader);
            m_Writer->partyGroupArray.push_back(party);
        }
        m_Writer->saveGame();
        const SaveReader reader(m_Writer);
        ASSERT_TRUE(reader.loaded());
        EXPECT_EQ(reader.ProfileLines(), c.lines);
        // Neither the digest nor the password shows.
        for (const std::string& line : reader.ProfileLines()) EXPECT_EQ(line.find("pw-s3cret"), std::string::npos);
    }
}


// The gift lines: the tracks with a gift taken, the stored VIP level, the
// taken free gifts in order, and the month card's gift taken on the day
// given (never without one).
TEST_F(SaveReaderTest, GiftLinesShowTheTakenTracksTheVipLevelTheFreeGiftsAndTodaysCardGift) {
    // A fixed day, handed to GiftLines as an argument, so the month card cases do not depend on
    // the date of the run.
    const engine::DateTime today(2026, 12, 27);
    struct Case {
        const char* name;
        int32_t login, vip2, vip4, vipLevel;
        std::vector<int32_t> freeGifts;
        engine::DateTime cardTaken;
        std::optional<engine::DateTime> day;
        std::vector<std::string> lines;
    };
    // A track with a count of 0 gets no line: the counts 1, 1 and 3 give three daygift lines, 7, 0
    // and 0 only one. The card reads as taken just when its date is the day given, so yesterday's
    // gift and a missing day both give no.
    const std::vector<Case> cases = {
        {"nothing taken", 0, 0, 0, 0, {}, engine::DateTime(), today, {"save: vip 0", "save: monthcard taken no"}},
        {"taken today", 1, 1, 3, 2, {7001, 7002}, today, today,
         {"save: daygift DayLogin 1", "save: daygift Vip2 1", "save: daygift Vip4 3", "save: vip 2",
          "save: freelogingift 7001", "save: freelogingift 7002", "save: monthcard taken yes"}},
        {"card taken yesterday", 7, 0, 0, 4, {}, today.AddDays(-1), today,
         {"save: daygift DayLogin 7", "save: vip 4", "save: monthcard taken no"}},
        {"no server date", 0, 0, 0, 0, {}, engine::DateTime(), std::nullopt, {"save: vip 0", "save: monthcard taken no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Writer->gotDayLoginGiftCount = c.login;
        m_Writer->gotVip2LoginGiftCount = c.vip2;
        m_Writer->gotVip4LoginGiftCount = c.vip4;
        m_Writer->vipLevelSave = c.vipLevel;
        // Counted from the real current day and not from the fixed one above, so the level is
        // still valid whenever the test runs.
        m_Writer->vipLevelAvailableTime = engine::DateTime::Today().AddDays(30);  // the file keeps a valid level only
        m_Writer->freeLoginGiftGainArray = c.freeGifts;
        m_Writer->monthCardLastGainGiftDate = c.cardTaken;
        m_Writer->saveGame();
        const SaveReader reader(m_Writer);
        ASSERT_TRUE(reader.loaded());
        EXPECT_EQ(reader.GiftLines(c.day), c.lines);
    }
    // With the last case's file deleted, the single refusal line replaces all gift lines, the vip
    // line included.
    std::filesystem::remove(Inventory::SaveFilePath());
    EXPECT_EQ(SaveReader(m_Writer).GiftLines(today), std::vector<std::string>{"save: no save file accepted"});
}

}  // namespace

namespace {

TEST_F(SaveReaderTest, TheWorldBossLineReadsTheDaysEnergyTheWeeksPointsAndTakenTiersBack) {
    struct Case {
        const char* what;
        std::vector<int32_t> top, acc;  // tiers taken, in the order taken
        const char* line;
    };
    // Taking 5000 before 1000 reads back as 1000,5000, ascending and not in the order taken. Both
    // are stored although the top points are only 900: recording a tier does not compare it with
    // the points, so a caller has to do that first.
    const Case cases[] = {
        {"nothing taken", {}, {}, "save: worldboss energy 2 resets 1 top 900 acc 2500 taken top - acc -"},
        {"tiers taken in any order", {5000, 1000}, {100}, "save: worldboss energy 2 resets 1 top 900 acc 2500 taken top 1000,5000 acc 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Writer->worldBossEnergy = 2;
        m_Writer->worldBossResetCount = 1;
        m_Writer->weeklyWorldBossTopPoint = 900;
        m_Writer->weeklyWorldBossAccPoint = 2500;
        // The writer is shared by the cases, so each starts with these two calls. The -1 is not
        // stored as a tier: the first case still reads "-" for both sets.
        m_Writer->SaveWorldBossTopReward(-1);
        m_Writer->SaveWorldBossAccReward(-1);
        for (int32_t t : c.top) m_Writer->SaveWorldBossTopReward(t);
        for (int32_t t : c.acc) m_Writer->SaveWorldBossAccReward(t);
        m_Writer->saveGame();
        m_Writer->worldBossEnergy = 0;  // the line is the file's, not the run's
        const SaveReader reader(m_Writer);
        ASSERT_TRUE(reader.loaded());
        EXPECT_EQ(reader.WorldBossLine(), c.line);
    }
}

}  // namespace

namespace {

TEST_F(SaveReaderTest, EventLinesReadTheServerAchievementsTokensAndEventIdsBack) {
    // The record returned is the profile's own, so changing it here is enough for the save to
    // contain it.
    m_Writer->getAchievementQuest(302)->_counter = 4;
    // Achievement 8 has progress too but is not among the ids asked for below, so it must get no
    // line.
    m_Writer->getAchievementQuest(8)->_counter = 3;
    auto claimed = m_Writer->getAchievementQuest(301);
    claimed->_counter = 1;
    // Claimed shows as the last number of the line: 301 reads 1 1, while the unclaimed 302 reads 4
    // 0.
    claimed->_gotReward = true;
    m_Writer->tokenCount = 10;
    m_Writer->tokenEventId = 3;
    m_Writer->rmbRewardEventId = 9;
    m_Writer->saveGame();
    m_Writer->tokenCount = 0;  // the lines are the file's, not the run's
    const SaveReader reader(m_Writer);
    ASSERT_TRUE(reader.loaded());
    EXPECT_EQ(reader.EventLines({301, 302}),
              (std::vector<std::string>{"save: achievement 301 1 1", "save: achievement 302 4 0", "save: tokens 10",
                                        "save: tokenEventId 3", "save: rmbRewardEventId 9"}));
    // The three lines left are the token count and the two event ids, which are printed whatever
    // achievements are asked for.
    EXPECT_EQ(reader.EventLines({}).size(), 3u) << "no server achievements: none of the records";
    std::filesystem::remove(Inventory::SaveFilePath());
    EXPECT_EQ(SaveReader(m_Writer).EventLines({301}), std::vector<std::string>{"save: no save file accepted"});
}

}  // namespace
