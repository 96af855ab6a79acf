// Start-up: the frame order of the loading routine, the new game, the
// fix-ups of a loaded profile and a routine that always finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/AchievementQuest.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

using InventoryStartup = InventoryFixture;

// A new game takes three steps here: MakeProfile looks for the save and builds the game, the first
// frame runs the fix-ups and raises the finished event, and the second frame writes the file. The
// checks stand between the frames, so moving one across a Frame() call changes what it proves.
TEST_F(InventoryStartup, ANewGameLoadsInOneFrameAndSavesOnTheNext) {
    int finished = 0;
    bool finishedSawFlag = false;
    // The event is static, so the listener can be added before a profile exists. It reads
    // loadGameFinished at the moment it is called, which shows that the flag is set before the
    // event is raised and not merely by the end of the frame.
    Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>([&] {
        ++finished;
        finishedSawFlag = Inventory::mainInstance()->loadGameFinished;
    }));
    engine::LogCapture log;
    CharInfo* hero = nullptr;
    Inventory* inv = MakeProfile([&](Inventory& p) {
        p.initLoadGame = true;
        hero = Char(1003);
        hero->initRare = 2;
        auto a = CharAttrib::createCharAttrib(hero);
        a->charUniqueId = "10000";
        auto b = CharAttrib::createCharAttrib(hero);
        b->charUniqueId = "10001";
        p.charAttribArray = {a, b};
        p.partyGroupArray = {std::make_shared<PartyGroup>()};
    });
    // Inside the creation: the file was looked for and a new game built.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame from "), 1);
    // Looking for the file and failing to find it is what leads to the new game, so both messages
    // are expected exactly once.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame fail "), 1);
    EXPECT_TRUE(inv->isNewGame);
    EXPECT_TRUE(inv->isDailyEnterGame);
    EXPECT_GE(inv->gameLocalUid, 1);
    EXPECT_EQ(inv->registerTime, DateTime::Today());
    EXPECT_EQ(inv->lastLoginTime, DateTime(1970, 1, 1, DateTimeKind::Local));
    EXPECT_EQ(inv->worldBossEnergy, 3);
    EXPECT_EQ(inv->intFlagArray.size(), 14u);
    // Creation alone does not finish start-up: the flag is still down and the event has not been
    // raised until a frame has run.
    EXPECT_FALSE(inv->loadGameFinished);
    EXPECT_TRUE(inv->IsOnlineInfoDirty());
    EXPECT_EQ(finished, 0);

    Frame();
    EXPECT_TRUE(inv->loadGameFinished);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(finishedSawFlag);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // saved on the next frame
    // The party group was added empty. The first frame gives it a leader, the first character in
    // charAttribArray, whose id is 10000.
    EXPECT_EQ(inv->partyGroupArray[0]->m_LeaderCharUniqueId, "10000");
    EXPECT_EQ(inv->GetIntFlag(IntFlagEnum::RedAlertLuckyDraw), 1);  // the first run of a day
    // The reset falls at five in the morning of the following day: a run on the 3rd, at whatever
    // hour, gives the 4th at 05:00.
    EXPECT_EQ(inv->dailyAchievementResetTime, DateTime::Today().AddDays(1).AddHours(5));
    EXPECT_EQ(inv->dailyAchievementIdArray.size(), 8u);
    // The starting characters were reported: the "own 3 characters" achievement counts 2.
    EXPECT_EQ(inv->getAchievementQuest(3)->_counter, 2);
    // The counter ends one above the highest stored id: 10000 and 10001 give 10002.
    EXPECT_EQ(*CharAttrib::nextUniqueId, 10002);

    Frame();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    // A third frame shows that the finished event is raised once per start-up and not once per
    // frame.
    Frame();
    EXPECT_EQ(finished, 1);
}

// Saves a profile, restarts and loads it again. After loading, equipped items are separate copies
// of the owned ones until the first frame links each slot to the owned item with the same id.
TEST_F(InventoryStartup, ALoadedProfileRaisesEveryCounterAndRelinksEverySlot) {
    {
        // The inner block ends before Restart(), so no pointer into the first run is left for the
        // checks on the second one.
        Inventory* first = MakeProfile([&](Inventory&) {});
        CharInfo* hero = Char(1003);
        SupporterInfo* aide = Supporter(3001);
        InvItemInfo* helmet = Item(4010);
        auto sword = InvItemData::createItemData(Item(4001), 1, 1);
        sword->itemUniqueId = "20040";
        auto hat = InvItemData::createItemData(helmet, 1, 1);
        hat->itemUniqueId = "20041";
        auto lost = InvItemData::createItemData(helmet, 1, 1);
        lost->itemUniqueId = "29999";  // equipped, but not among the owned items
        first->invItemDataArray = {sword, hat};
        auto c = CharAttrib::createCharAttrib(hero);
        c->charUniqueId = "10057";
        c->equipment[0] = sword;
        c->equipment[1] = lost;
        first->charAttribArray = {c};
        auto s = SupporterAttrib::createSupporterAttrib(aide, 0);
        s->charUniqueId = "30012";
        (*s->equipment)[1] = hat;
        first->supporterAttribArray = {s};
        // The save is written directly, without waiting for the frames that would otherwise lead
        // to it.
        first->saveGame();
    }
    Restart();
    Inventory* inv = MakeProfile([this](Inventory& p) {
        p.initLoadGame = true;
        // The results of these four calls are dropped. They matter for what they set up before the
        // save is read, with the same ids the saved objects used.
        Char(1003);
        Supporter(3001);
        Item(4001);
        Item(4010);
    });
    // The remaining checks mean nothing unless the save was really read, so a new game stops the
    // test here.
    ASSERT_FALSE(inv->isNewGame);
    Frame();
    EXPECT_EQ(*CharAttrib::nextUniqueId, 10058);
    // Only owned items count: 20040 and 20041 give 20042. If the equipped but unowned 29999
    // counted too, the result would be 30000.
    EXPECT_EQ(*InvItemData::nextUniqueId, 20042);
    // Supporters used to keep their counter at 30000 and so reuse loaded ids.
    EXPECT_EQ(*SupporterAttrib::nextUniqueId, 30013);
    const auto& c = inv->charAttribArray.at(0);
    // This compares pointers, so an equal copy would fail: the slot must hold the very object in
    // the owned list. The next check covers the other case, where a slot whose item is not owned
    // is emptied.
    EXPECT_EQ(c->equipment[0], inv->invItemDataArray[0]);
    EXPECT_EQ(c->equipment[1], nullptr);
    // Supporter slots used to keep their loaded copies.
    EXPECT_EQ((*inv->supporterAttribArray.at(0)->equipment)[1], inv->invItemDataArray[1]);
    EXPECT_EQ(inv->getAchievementQuest(3)->_counter, 0);  // no new-game reports
}

// An unparsable stored id, or any error in a fix-up, used to end the routine
// before loadGameFinished and the finished event.
TEST_F(InventoryStartup, BadStoredIdsAreLoggedAndStartUpStillFinishes) {
    int finished = 0;
    Inventory::finishedResourceLoadEvent->Add(engine::Delegate<void()>([&] { ++finished; }));
    // A throwing listener of a fix-up's event must not stop the routine either.
    Inventory* inv = MakeProfile([this](Inventory& p) {
        CharInfo* hero = Char(1003);
        auto bad = CharAttrib::createCharAttrib(hero);
        // The unreadable id comes before the good one, so the scan has to carry on past it to
        // reach 10090 and arrive at 10091.
        bad->charUniqueId = "x12";
        auto good = CharAttrib::createCharAttrib(hero);
        good->charUniqueId = "10090";
        p.charAttribArray = {bad, good};
        auto item = InvItemData::createItemData(Item(4001), 1, 1);
        item->itemUniqueId = std::nullopt;
        p.invItemDataArray = {item};
        p.supporterAttribArray = {SupporterAttrib::createSupporterAttrib(Supporter(3001), 0)};
        // The empty party group added below gives the first frame a leader to fill in, and the
        // listener throws when the resulting event reaches it.
        p.selectedPartyChanged.Add(engine::Delegate<void()>([] { throw std::runtime_error("listener failed"); }));
        p.partyGroupArray = {std::make_shared<PartyGroup>()};
    });
    // Capturing starts after the profile is made, so the errors counted below come from the frame
    // alone.
    engine::LogCapture log;
    Frame();
    EXPECT_TRUE(inv->loadGameFinished);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(*CharAttrib::nextUniqueId, 10091);
    // The three kinds of stored id each have a bad case: "x12" for a character, no value for an
    // item, and a supporter for which the test sets no id. The count is a lower bound.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "not a decimal number"), 3);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "listener failed"), 1);
}

TEST_F(InventoryStartup, OnlineModeNeitherLoadsNorBuildsButStillFinishes) {
    // The mode has to be set before MakeProfile, because the choice between loading, building and
    // doing neither is made during creation.
    GameConfig::OnlineMode = true;
    engine::LogCapture log;
    Inventory* inv = MakeProfile([](Inventory& p) {
        p.initLoadGame = true;
        p.cash = 77;
    });
    // The shorter text covers both "loadGame from " and "loadGame fail ", so zero means the file
    // was not even looked for, although initLoadGame is set.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame"), 0);
    EXPECT_FALSE(inv->isNewGame);
    EXPECT_EQ(inv->gameLocalUid, 0);
    // Online the fame table keeps its 25 rows; the offline test below expects 13.
    EXPECT_EQ(Inventory::fameTable->size(), 25u);
    Frame();
    EXPECT_TRUE(inv->loadGameFinished);
    EXPECT_EQ(inv->cash, 77);
}

TEST_F(InventoryStartup, OfflineStartUpCutsTheTables) {
    MakeProfile();
    EXPECT_EQ(Inventory::fameTable->size(), 13u);
    EXPECT_EQ(CharAttrib::expTable->size(), 61u);
}

// Without initLoadGame the existing save is ignored and a new game is built, which then replaces
// it: the file holds 999 first and 5 at the end.
TEST_F(InventoryStartup, WithoutInitLoadGameAValidSaveIsOverwritten) {
    Inventory* first = MakeProfile();
    first->cash = 999;
    first->saveGame();
    Restart();
    engine::LogCapture log;
    Inventory* inv = MakeProfile([](Inventory& p) { p.cash = 5; });
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "loadGame"), 0);
    EXPECT_TRUE(inv->isNewGame);
    // Two frames are needed: the first finishes start-up and the second writes the save.
    // Restarting after one would leave 999 in the file.
    Frame();
    Frame();
    Restart();
    EXPECT_EQ(MakeProfile([](Inventory& p) { p.initLoadGame = true; })->cash, 5);
}

TEST_F(InventoryStartup, ANewGameGivesDefaultWeaponsAndTheDefaultName) {
    Inventory* inv = MakeProfile([this](Inventory& p) {
        CharInfo* hero = Char(1003);
        hero->defaultWeaponInfo = Item(4001);
        // Built by hand, with charInfo assigned after construction, so the constructor cannot have
        // made the default weapon that is checked below.
        auto owned = std::make_shared<CharAttrib>();
        owned->charInfo = hero;
        owned->charUniqueId = "10000";
        auto demo = std::make_shared<CharAttrib>();
        demo->charInfo = hero;
        // The demonstration character's weapon takes its modLevel from the character's level,
        // hence the 17 expected below.
        demo->level = 17;
        p.charAttribArray = {owned};
        p.battleDemonstrationCharArray = {demo};
    });
    ASSERT_TRUE(inv->charAttribArray[0]->defaultWeaponData);
    EXPECT_EQ(inv->charAttribArray[0]->defaultWeaponData->quality, 1);
    EXPECT_EQ(inv->charAttribArray[0]->defaultWeaponData->qty, 1);
    ASSERT_TRUE(inv->battleDemonstrationCharArray[0]->defaultWeaponData);
    EXPECT_EQ(inv->battleDemonstrationCharArray[0]->defaultWeaponData->modLevel, 17);
    // The weapons are already there after creation, but the name is filled in only by the first
    // frame.
    EXPECT_EQ(inv->playerName, "");
    Frame();
    EXPECT_EQ(inv->playerName, "TEXT_Extra_85");  // the default name's text (no text table here)
}

TEST_F(InventoryStartup, ASecondProfileDestroysItselfAndTheFirstStays) {
    Inventory* first = MakeProfile([](Inventory& p) { p.persistentInstance = true; });
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Profile2");
    second->AddComponent<Inventory>();
    EXPECT_EQ(Inventory::mainInstance(), first);
    Frame();
    // The second profile never becomes the main instance, yet its object goes away only with the
    // frame. The reference then tests false.
    EXPECT_FALSE(second);
    EXPECT_TRUE(first->loadGameFinished);
}

}  // namespace
}  // namespace profile_test
