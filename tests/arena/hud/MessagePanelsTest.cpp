/*
 * Feeds the HUD's message panels with events and direct calls, steps time, and reads back what
 * they show. Kills and announcements go in through the NetworkManager events, while plain lines
 * and upgrade notes go in by calls on the panel. The info panel and the upgrade popup clear their
 * text by a period of about ten seconds; the banner works through a queue of the own player's
 * kills, one record at a time. The last test needs no panel: it looks up texts in the content's
 * language files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arena/data/InfoTables.h"
#include "arena/hud/messages/ChainKillPanel.h"
#include "arena/hud/messages/InfoPanel.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/Resources.h"
#include "engine/ui/Image.h"
#include "tests/arena/hud/HudFixture.h"

namespace {

using arena_hud::HudFixture;

// Joins three players and makes player 1 the own player. The expected lines below use these names
// and ids, so a change here changes them too.
class MessagePanelsTest : public ::testing::Test, public HudFixture {
protected:
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        Join(1, "Ann");
        Join(2, "Bo");
        Join(3, "Cy");
        room->PlayerIndex = 1;
    }
    template <class T>
    static T* Panel(const char* name) {
        // The object stays inactive until m_InfoText is set, so the panel is not enabled without
        // the text it writes to.
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
        go->SetActive(false);
        auto* panel = go->AddComponent<T>();
        panel->m_InfoText = Text("Lines");
        go->SetActive(true);
        return panel;
    }
    // The victim comes first: Kill(2, 1) means that Ann, player 1, got Bo, player 2.
    static void Kill(uint32_t victim, uint32_t killer, uint32_t gun = 20001) {
        Zestrun::NetworkManager::I()->OnKillEvent.Invoke(victim, killer, gun);
    }
    static void Announce(uint32_t type, int32_t param, const std::string& text) {
        auto msg = std::make_shared<Pb::InGameAnoncement>();
        msg->set_msgtype(type);
        msg->set_intparam1(param);
        msg->set_strparam1(text);
        Zestrun::NetworkManager::I()->OnInGameAnoncement.Invoke(msg);
    }
};

TEST_F(MessagePanelsTest, KillMessagesOfEveryPlayerAndUnknownMembersAddNothing) {
    auto* info = Panel<Zestrun::InfoPanel>("Info");
    // Two of the four kills leave a line. An unknown gun only empties the gun's name, but an
    // unknown killer or victim drops the whole message.
    Kill(2, 1);
    Kill(1, 3, 99999);  // no such gun: an empty gun name
    Kill(2, 42);        // a killer the replica does not know
    Kill(77, 1);
    EXPECT_EQ(info->m_InfoText->text(), "Ann got Bo with Blaster\nCy got Ann with ");
}

TEST_F(MessagePanelsTest, AnnouncementRows) {
    auto* info = Panel<Zestrun::InfoPanel>("Info");
    // Type 0 prints its parameter as a plain number. Type 1 makes a row for 4, 8 and 10 but not
    // for 5 or -4, and type 2 makes none for 4.
    const struct {
        uint32_t type;
        int32_t param;
        const char* line;  // null: nothing added
    } cases[] = {{0, 7, "Notice <b>x</b>: 7"}, {1, 4, "<b>x</b> x4"}, {1, 8, "<b>x</b> x8"}, {1, 10, "<b>x</b> x10"},
                 {1, 5, nullptr},          {2, 4, nullptr},       {1, -4, nullptr}};
    for (const auto& c : cases) {
        // One panel serves all the cases, so the size is compared with the one just before. The
        // table adds four rows; an eighth would push the oldest out and leave the size at 7, and
        // the check for one more would then fail.
        const size_t before = info->m_Records.size();
        Announce(c.type, c.param, "<b>x</b>");  // rich text is shown as sent
        if (!c.line) {
            EXPECT_EQ(info->m_Records.size(), before) << c.type << "/" << c.param;
            continue;
        }
        ASSERT_EQ(info->m_Records.size(), before + 1);
        EXPECT_EQ(info->m_Records.back(), c.line);
    }
}

TEST_F(MessagePanelsTest, EighthLinePushesTheOldestOutAndRestartsThePeriod) {
    auto* info = Panel<Zestrun::InfoPanel>("Info");
    std::vector<std::string> told;  // what the panel tells its listener
    info->m_OnLineAdded = [&](const std::string& line) { told.push_back(line + " after " + info->m_InfoText->text()); };
    for (int i = 1; i <= 7; ++i) info->appendMsg("L" + std::to_string(i));
    Seconds(6);
    EXPECT_EQ(info->m_Records.size(), 7u);
    info->appendMsg("L8");
    EXPECT_EQ(info->m_InfoText->text(), "L2\nL3\nL4\nL5\nL6\nL7\nL8");
    ASSERT_EQ(told.size(), 8u) << "the line that pushed the oldest out is told too";
    EXPECT_EQ(told.back(), "L8 after L2\nL3\nL4\nL5\nL6\nL7\nL8") << "told after the redraw";
    // Without the restart the first period would end about 4 seconds after L8. With it, L2 leaves
    // between 9.5 and 10.5 seconds after L8, so L3 is then in front and six lines remain: the end
    // of a period takes one line, not the whole list.
    Seconds(9.5f);
    EXPECT_EQ(info->m_Records.size(), 7u) << "the period restarted with the eighth line";
    Seconds(1);
    EXPECT_EQ(info->m_Records.front(), "L3");
    EXPECT_EQ(info->m_Records.size(), 6u);
}

TEST_F(MessagePanelsTest, LineAddedNineSecondsIntoThePeriodLeavesOneSecondLater) {
    auto* info = Panel<Zestrun::InfoPanel>("Info");
    // The period also runs while the panel is empty, and a line that pushes none out does not
    // restart it. The line is still there at 9.8 seconds and gone at 10.2.
    Seconds(9);
    info->appendMsg("late");
    Seconds(0.8f);
    EXPECT_EQ(info->m_InfoText->text(), "late");
    Seconds(0.4f);
    EXPECT_EQ(info->m_InfoText->text(), "");
    EXPECT_TRUE(info->m_Records.empty());
}

TEST_F(MessagePanelsTest, ListensOnlyWhileShown) {
    auto* info = Panel<Zestrun::InfoPanel>("Info");
    info->gameObject()->SetActive(false);
    Kill(2, 1);
    Announce(0, 1, "x");
    EXPECT_TRUE(info->m_Records.empty());
    info->gameObject()->SetActive(true);
    Kill(2, 1);
    // Exactly one record: the panel subscribes again when shown and keeps no second subscription
    // from before.
    EXPECT_EQ(info->m_Records.size(), 1u);
    // The panel must not be read after this. The next kill has no check of its own; it would reach
    // freed memory if destruction left the handler in place.
    engine::Object::DestroyImmediate(info->gameObject());
    Kill(2, 1);  // nothing left subscribed to a freed panel
}

TEST_F(MessagePanelsTest, SecondUpgradeNoteReplacesTheFirstAndRestartsThePeriod) {
    auto* popup = Panel<Zestrun::UISkillInfoPopup>("SkillInfo");
    popup->onUnitAttribUpdate(1);
    EXPECT_EQ(popup->m_InfoText->text(), "More HP");
    // The popup holds a single note, not a list. The first note's period would end about 2 seconds
    // after the second note arrives, yet that note is still there after 9.5 seconds and gone after
    // 10.5.
    Seconds(8);
    popup->onUnitAttribUpdate(2);
    EXPECT_EQ(popup->m_InfoText->text(), "Faster");
    Seconds(9.5f);
    EXPECT_EQ(popup->m_InfoText->text(), "Faster");
    Seconds(1);
    EXPECT_EQ(popup->m_InfoText->text(), "");
}

// The banner with three digit places and the ten digit pictures.
class ChainKillTest : public MessagePanelsTest {
protected:
    void SetUp() override {
        MessagePanelsTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("ChainKill");
        panel = go->AddComponent<Zestrun::ChainKillPanel>();
        root = engine::GameObject::Create<engine::RectTransform>("Banner", go->transform());
        panel->m_DisplayRoot = root->transform();
        panel->m_KillerPlayerName = Text("Killer");
        panel->m_DiePlayerName = Text("Victim");
        for (int i = 0; i < 3; ++i)
            panel->m_ChainKillCount.emplace_back(
                engine::GameObject::Create<engine::RectTransform>("Digit", root->transform())->AddComponent<engine::Image>());
        // Picture d must lie at index d, because Digit() looks it up by its value and the tests
        // compare sprites by pointer.
        for (int d = 0; d < 10; ++d)
            panel->m_KillCounNumSpriteList.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1.0f + d, 1}, {0.5f, 0.5f}));
        // All references are set before this first frame. Nothing in the fixture hides the banner,
        // yet the first check of the queue test expects it hidden, so the panel must have done
        // that by now.
        Frame();
    }
    engine::Sprite* Digit(int d) const { return panel->m_KillCounNumSpriteList[static_cast<size_t>(d)].Get(); }
    engine::Image* Place(int i) const { return panel->m_ChainKillCount[static_cast<size_t>(i)].Get(); }

    Zestrun::ChainKillPanel* panel = nullptr;
    engine::GameObject* root = nullptr;
};

TEST_F(ChainKillTest, ThreeQuickOwnKillsShowOneAfterAnotherWithAHiddenFrameBetween) {
    EXPECT_FALSE(root->activeSelf());
    std::string told;  // each record as queued, also the one the routine takes at once
    panel->m_OnRecordQueued = [&](const Zestrun::ChainKillPanel::Record& r) {
        told += r.KillerPlayerName + ">" + r.DiePlayerName + ":" + std::to_string(r.ChainKillCount) + " ";
    };
    const char* victims[] = {"Bo", "Cy", "Bo"};
    for (int i = 0; i < 3; ++i) {
        // The streak is set before the event because the record takes its count from the killer at
        // the time of the kill; told therefore reads 1, 2, 3 and not 3 three times.
        room->GetLobbyPlayer(1)->m_ChainKillCount = i + 1;
        Kill(i == 1 ? 3 : 2, 1);
    }
    Kill(1, 2);  // another player's kill queues no banner
    EXPECT_EQ(panel->m_Records.size(), 2u) << "the first was taken at once";
    EXPECT_EQ(told, "Ann>Bo:1 Ann>Cy:2 Ann>Bo:3 ");
    EXPECT_FALSE(root->activeSelf()) << "one frame before the banner";
    for (int i = 0; i < 3; ++i) {
        // Each pass starts with the banner hidden, and one frame shows the next record. The banner
        // must last 1.4 seconds and be gone by about 1.55; the limit of 50 frames ends the loop if
        // it never hides.
        Frame();
        ASSERT_TRUE(root->activeSelf()) << i;
        EXPECT_EQ(panel->m_KillerPlayerName->text(), "Ann");
        EXPECT_EQ(panel->m_DiePlayerName->text(), victims[i]);
        EXPECT_EQ(Place(0)->sprite(), Digit(i + 1));
        EXPECT_FALSE(Place(1)->gameObject()->activeSelf());
        Seconds(1.4f);
        EXPECT_TRUE(root->activeSelf()) << i;
        // 1.5 s after showing, hidden for a frame before the next.
        int frames = 0;
        while (root->activeSelf() && frames < 50) Frame(), ++frames;
        EXPECT_LE(frames * engine::Time::fixedDeltaTime(), 0.15f) << "hidden 1.5 s after it showed";
    }
    // With the queue empty the routine ends instead of waiting for another record.
    Frames(3);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(panel->m_ShowPanelRoutine.IsRunning());
}

TEST_F(ChainKillTest, StreakDigitsMostSignificantFirst) {
    // Each case draws over the one before, so 7 after 12 must hide the second place and 305 must
    // bring it back. A streak too long for the three places loses its last digits: 4321 shows 4,
    // 3, 2. Zero still shows one digit.
    const struct {
        int32_t streak;
        int shown;  // leading places shown
        std::vector<int> digits;
    } cases[] = {{12, 2, {1, 2}}, {7, 1, {7}}, {305, 3, {3, 0, 5}}, {4321, 3, {4, 3, 2}}, {0, 1, {0}}};
    for (const auto& c : cases) {
        panel->DrawStreak(c.streak);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Place(i)->gameObject()->activeSelf(), i < c.shown) << c.streak << " place " << i;
            if (i < c.shown) EXPECT_EQ(Place(i)->sprite(), Digit(c.digits[static_cast<size_t>(i)])) << c.streak;
        }
    }
    // A digit with no picture hides its place.
    panel->m_KillCounNumSpriteList.resize(5);
    // Pictures 0 to 4 are left, so the 1 of 17 keeps its place and the 7 has none. The table above
    // needs the pictures for 5 and 7, so it has to run first.
    panel->DrawStreak(17);
    EXPECT_TRUE(Place(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Place(1)->gameObject()->activeSelf());
    panel->DrawStreak(-3);  // a negative streak draws no picture
    EXPECT_FALSE(Place(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Place(1)->gameObject()->activeSelf());
}

// Places count from the right here, with 0 for the units, while DrawStreak puts the leading digit
// in the first image. A place past the number's length gives 0, as place 3 of 305 does, which
// looks the same as a real zero.
TEST(ChainKillDigit, DigitAtEachPlace) {
    const struct {
        int32_t num, place, digit;
    } cases[] = {{305, 0, 5}, {305, 1, 0}, {305, 2, 3}, {305, 3, 0}, {9, 0, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(Zestrun::ChainKillPanel::GetNumSpriteIndex(c.num, c.place), c.digit) << c.num << "@" << c.place;
}

// The content's language files hold what the match messages read: every
// gun's display name (a missing one prints TEXT_Bullet_<id> in the kill
// line), the kill and announcement formats Text 1-5 and the upgrade notes
// Skill 0-12, none of them empty.
class ArenaHudTexts : public ::testing::Test, public HudFixture {};

TEST_F(ArenaHudTexts, EveryContentGunAndMessageHasATextInBothLanguages) {
    const auto* guns = engine::Resources::Load<Zestrun::BulletInfoRes>("Arena/Tables/BulletInfoRes");
    ASSERT_NE(guns, nullptr);
    // An empty table would let the gun loop below pass without checking anything.
    ASSERT_FALSE(guns->infoArray.empty());
    for (const char* file : {"lang_en", "lang_zh"}) {
        // Binary mode hands the bytes to the parser without newline translation.
        std::ifstream in(std::string(BD_CONTENT_DIR) + "/resources/zestrun/textres/" + file + ".txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A new object for each file, so a text found only in the first language cannot satisfy
        // the check for the second.
        LangStringContent lang;
        ASSERT_TRUE(lang.LoadFileText(text.str())) << file;
        // A missing group, a negative id and an id past the end all give an empty string, so one
        // comparison catches both absent and empty texts.
        auto textOf = [&](const char* group, int32_t id) -> std::string {
            const LangStringGroupContent* g = lang.getGroupContent(group);
            if (!g || id < 0 || static_cast<size_t>(id) >= g->_textArray.size()) return "";
            return g->_textArray[static_cast<size_t>(id)];
        };
        for (const Zestrun::BulletInfo& gun : guns->infoArray)
            EXPECT_NE(textOf("Bullet", gun.m_DisplayNameId), "") << file << " gun " << gun.m_BulletInfoId;
        for (int32_t id = 1; id <= 5; ++id) EXPECT_NE(textOf("Text", id), "") << file << " Text " << id;
        for (int32_t id = 0; id <= 12; ++id) EXPECT_NE(textOf("Skill", id), "") << file << " Skill " << id;
    }
}

}  // namespace
