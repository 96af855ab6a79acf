// The display rule of one advert place: the build switch, the party lesson,
// the server's row found ignoring case, the daily limit, and the rate roll
// (the paying player's rate once a purchase is recorded).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "foundation/config/GameConfig.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/NewTarvoAgent.h"
#include "profile/services/advert/NewTarvoData.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

// Each test starts from a state where the advert is allowed: plug-in on, party lesson done, and a
// single row with a limit of two a day. A test then breaks one condition at a time.
class NewTarvoAgentTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The switch is a static that outlives the test, so its value is taken before it is
        // overwritten and TearDown puts it back.
        m_Switch = GameConfig::EnablePavikMob;
        GameConfig::EnablePavikMob = true;
        // The assign sizes the vector as well as clearing it, so it has to come before the party
        // lesson is marked done by index.
        m_Inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        m_Inv->tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = 1;
        m_Connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
        auto row = std::make_shared<NewTarvoData>();
        row->Id = 7;
        row->Identifier = "NewRobotVideo";
        row->DayMaxDisplayCount = 2;
        row->NonPayUserDisplayRate = 40;
        row->PayUserDisplayRate = 90;
        m_Row = row;
        // The manager's list holds the same object as m_Row, so a test that edits m_Row changes
        // what the agent reads, with no need to fill the list again.
        m_Connection->NewTarvoDataList = {row};
    }
    void TearDown() override {
        // The random source is process-wide; without this reset the next test would still draw
        // from this test's script.
        engine::Random::SetSource(nullptr);
        GameConfig::EnablePavikMob = m_Switch;
        ProfileFixture::TearDown();
    }
    bool m_Switch = false;
    ConnectionManager* m_Connection = nullptr;
    std::shared_ptr<NewTarvoData> m_Row;
};

// The first row also asks in lower case for a place stored as "NewRobotVideo", which shows that
// case is ignored when the row is looked up.
TEST_F(NewTarvoAgentTest, EachRuleRefusesOrAllowsAsItsRowSays) {
    struct Row {
        const char* what;
        std::string identifier;       // the place asked about
        bool pluginOn, lessonDone;
        // An entry packs the row's id above an 8-bit count, as id * 256 + count. So 7 * 256 + 2 =
        // 1794 says that row 7 was shown twice today, and an entry of row 3 has no bearing on row
        // 7.
        std::vector<int32_t> flags;   // the profile's day counters
        bool paid;                    // one purchase recorded
        // The rate is inclusive: with a rate of 40 a draw of 40 still shows the advert and 41 does
        // not. After a purchase the rate is 90, so even 90 passes.
        int roll;                     // the draw the rate meets (0: none expected)
        bool ignoreRate, expected;
    };
    const std::vector<Row> rows = {
        {"allowed, rate ignored", "newrobotvideo", true, true, {}, false, 0, true, true},
        {"plug-in off", "NewRobotVideo", false, true, {}, false, 0, true, false},
        {"party lesson not done", "NewRobotVideo", true, false, {}, false, 0, true, false},
        {"no row for the place", "MainPage", true, true, {}, false, 0, true, false},
        {"one shown today of two", "NewRobotVideo", true, true, {7 * 256 + 1}, false, 0, true, true},
        {"two shown today of two", "NewRobotVideo", true, true, {3 * 256 + 0, 7 * 256 + 2}, false, 0, true, false},
        {"rate 40 met by 40", "NewRobotVideo", true, true, {}, false, 40, false, true},
        {"rate 40 missed by 41", "NewRobotVideo", true, true, {}, false, 41, false, false},
        {"a purchase takes rate 90", "NewRobotVideo", true, true, {}, true, 90, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The fixture lives through the whole loop, so every input is set again for each row;
        // otherwise a purchase or counter of one row would leak into the next.
        GameConfig::EnablePavikMob = r.pluginOn;
        m_Inv->tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = r.lessonDone ? 1 : 0;
        m_Inv->dailyNewTarvoFlagArray = r.flags;
        m_Inv->purchasedItemmallArray.clear();
        // A blank purchase is enough, because the higher rate depends on a purchase being there
        // and not on what was bought.
        if (r.paid) m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>());
        auto script = std::make_shared<engine::RandomScript>();
        // Rows with roll 0 ignore the rate, so their script is left empty.
        if (r.roll) script->Then(r.roll);
        engine::Random::SetSource(script);
        const NewTarvoAgent agent(r.identifier);
        EXPECT_EQ(agent.CanDisplay(r.ignoreRate), r.expected);
        // Pointers are compared, so the agent must hand out the manager's own row and not an equal
        // copy.
        if (r.expected) EXPECT_EQ(agent.NewTarvoData(), m_Row);
    }
}

// The scripted draw is 1, the lowest of the range 1 to 100. If CanDisplay had used it up, the
// Range call at the end could not get it.
TEST_F(NewTarvoAgentTest, ARateOfZeroNeverRolls) {
    m_Row->NonPayUserDisplayRate = 0;
    auto script = std::make_shared<engine::RandomScript>();
    script->Then(1);
    engine::Random::SetSource(script);
    EXPECT_FALSE(NewTarvoAgent("NewRobotVideo").CanDisplay(false));
    EXPECT_EQ(engine::Random::Range(1, 100), 1);  // the scripted draw is still there
}

TEST_F(NewTarvoAgentTest, DisplayCountsTodayAndStopsAtTheCountersTop) {
    struct Case {
        const char* what;
        // An id is cut to 24 bits before it is packed: 0x01000007 keeps 7, so it shares the
        // counter of id 7, and 9 becomes 10.
        int32_t id;
        std::vector<int32_t> flags;     // before
        std::vector<int32_t> expected;  // after a counted display
    };
    const Case cases[] = {
        {"first of the day", 7, {3 * 256 + 4}, {3 * 256 + 4, 7 * 256 + 1}},
        {"second of the day", 7, {7 * 256 + 1, 3 * 256 + 4}, {7 * 256 + 2, 3 * 256 + 4}},
        {"at 255 the count stays", 7, {7 * 256 + 255}, {7 * 256 + 255}},
        {"an id beyond 24 bits keeps its low 24", 0x01000007, {7 * 256 + 9}, {7 * 256 + 10}},
    };
    // With -1 there is no daily limit. The fixture's limit of 2 would refuse the cases that start
    // at 9 and 255.
    m_Row->DayMaxDisplayCount = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Row->Id = c.id;
        m_Inv->dailyNewTarvoFlagArray = c.flags;
        // The mark is cleared so that the check below sees only what Display sets. It is set even
        // at 255, where the count itself does not move.
        m_Inv->IsDirty(false);
        EXPECT_TRUE(NewTarvoAgent("NewRobotVideo").Display(true));
        EXPECT_EQ(m_Inv->dailyNewTarvoFlagArray, c.expected);
        EXPECT_TRUE(m_Inv->IsDirty());
    }
    // A limit of two refuses the third display of the day and changes nothing.
    m_Row->Id = 7;
    m_Row->DayMaxDisplayCount = 2;
    m_Inv->dailyNewTarvoFlagArray.clear();
    EXPECT_TRUE(NewTarvoAgent("NewRobotVideo").Display(true));
    EXPECT_TRUE(NewTarvoAgent("NewRobotVideo").Display(true));
    // The two counted displays left the profile dirty; clearing it here lets the last check show
    // that a refused display does not mark it.
    m_Inv->IsDirty(false);
    EXPECT_FALSE(NewTarvoAgent("NewRobotVideo").Display(true));
    EXPECT_EQ(m_Inv->dailyNewTarvoFlagArray, std::vector<int32_t>{7 * 256 + 2});
    EXPECT_FALSE(m_Inv->IsDirty());
}

}  // namespace
}  // namespace profile_test
