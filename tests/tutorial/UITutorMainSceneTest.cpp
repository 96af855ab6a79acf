// The main menu's lesson director in the authored menu scene over a profile
// made in code: the choice at start for flag sets and possessions, the draw
// lesson chained into the party steps copy by copy, the party lesson's head,
// the full-party pick reordering the heads, the dig-gold lesson's conditions,
// the constellation lesson, the component's end against the friend manager,
// the unlock lesson paired with the unlock screen, and an empty reference.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UIDriver.h"
#include "tests/menus/party/PartyFixture.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/records/PartyGroup.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/lists/UICharacterUnlockViewPanel.h"
#include "progression/challenge/UIConstellationPanel.h"
#include "progression/unlock/UICharacterUnlockPanel.h"
#include "social/friends/FriendDigGoldRecord.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/UIFriendPanel.h"
#include "tutorial/menus/UITutorMainScene.h"

namespace menus_test {
namespace {

using TL = Inventory::TutorLesson;

// Builds the path UIDriver takes by walking up to the root and putting each name in front, as in
// "/2DCanvas/MiddlePanel/IndexPanel". Siblings with equal names would share a path.
std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->GetName() + path;
    return path;
}

// Fixture that watches lessons from outside. LessonWatch reports each start, step and end into
// m_Notices, the helpers below read that list, and Follow plays a lesson by clicking whatever the
// overlay waits on.
class UITutorMainSceneTest : public PartyFixture {
protected:
    void SetUp() override {
        PartyFixture::SetUp();
        *UITutorSystem::LessonsOff = false;
        *UITutorSystem::InTutorMode = false;
        // Kept in a member because the same delegate has to be handed to Remove later.
        m_Watch = engine::Delegate<void(const UITutorSystem::LessonNotice&)>(
            [this](const UITutorSystem::LessonNotice& n) { m_Notices.push_back(n); });
        UITutorSystem::LessonWatch->Add(m_Watch);
    }
    void TearDown() override {
        // The delegate captures this fixture, so it must leave the global watch before the fixture
        // is gone.
        UITutorSystem::LessonWatch->Remove(m_Watch);
        *UITutorSystem::InTutorMode = false;
        PartyFixture::TearDown();
    }

    // A profile after the first battle: Striker and Guardian owned (the
    // leader alone in the party unless `partner`), the given flags set.
    Inventory* Profile(std::vector<TL> flags, bool partner = false, const std::function<void(Inventory&)>& more = {}) {
        return MakeProfile([&](Inventory& inv) {
            Own(inv, Def("Striker"), "10000");
            Own(inv, Def("Guardian"), "10001");
            inv.partyGroupArray = {Group(0, "10000", partner ? "10001" : "")};
            for (TL f : flags) inv.tutorFlags[size_t(f)] = 1;
            // Runs last, so a test can override the party, the flags or anything else set above.
            if (more) more(inv);
        });
    }
    // The overlay, found also while inactive.
    UITutorMainScene* Tutor() const {
        // Null before the menu is loaded, so callers that may run that early have to check the
        // result.
        engine::Transform* t = m_Scene ? m_Scene->transform()->Find("Tutor") : nullptr;
        return t ? t->gameObject()->GetComponent<UITutorMainScene>() : nullptr;
    }
    bool Flag(TL f) const { return m_Inv->tutorFlags[size_t(f)] != 0; }
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& n : m_Notices)
            if (n.kind == UITutorSystem::LessonNotice::Kind::Start) out.push_back(n.lesson);
        return out;
    }
    // Text ids from all lessons since the notices were last cleared, in the order shown. A chained
    // lesson therefore continues the list of the one before it.
    std::vector<int32_t> Steps() const {
        std::vector<int32_t> out;
        for (const auto& n : m_Notices)
            if (n.kind == UITutorSystem::LessonNotice::Kind::Step) out.push_back(n.textId);
        return out;
    }
    // The unselected heads of the party screen in child order, by unique id.
    std::vector<std::string> Heads() const {
        std::vector<std::string> out;
        // A head without a character is listed as "?" and not dropped, so a stray one shows up
        // when the order is compared.
        for (UICharDragBox* b : Tutor()->m_PartyIconParent->gameObject()->GetComponentsInChildren<UICharDragBox>())
            if (!b->IsSelected()) out.push_back(b->m_TargetCharAttrib ? *b->m_TargetCharAttrib->charUniqueId : "?");
        return out;
    }
    bool SlotFilled(bool two) const {
        auto g = m_Inv->getCurrentPartyGroup();
        const engine::Text& id = two ? g->m_MemberTwoCharUniqueId : g->m_MemberOneCharUniqueId;
        // A missing id and an empty one both count as a free slot.
        return id && !id->empty();
    }
    // Points into m_Notices, so the result is valid only until the next notice arrives or the list
    // is cleared.
    const UITutorSystem::LessonNotice* Ended(const std::string& lesson) const {
        for (const auto& n : m_Notices)
            if (n.kind == UITutorSystem::LessonNotice::Kind::End && n.lesson == lesson) return &n;
        return nullptr;
    }
    // Clicks what every step waits on, as a player would, until the lesson
    // ends (false after `limit` frames); `onStep` runs when a step shows.
    bool Follow(const std::string& lesson, const std::function<void(int32_t)>& onStep = {}, int limit = 6000) {
        // The step count last handled. A step is clicked only when the count differs, so a target
        // that stays up for several frames gets a single click; -1 lets the first step through.
        int32_t shown = -1;
        for (int i = 0; i < limit; ++i) {
            if (Ended(lesson)) return true;
            UITutorMainScene* tutor = Tutor();
            if (tutor && tutor->WaitingOn() && tutor->StepsShown() != shown) {
                shown = tutor->StepsShown();
                // Runs before the click, so a callback sees the state the step was shown in, not
                // what its click brings about.
                if (onStep) onStep(Steps().back());
                // The callback may have changed the scene, so the overlay and its target are
                // looked up again before the click.
                if (!Tutor() || !Tutor()->WaitingOn()) continue;
                const engine::UIPressResult r = engine::UIDriver::Click(PathOf(Tutor()->WaitingOn()));
                EXPECT_TRUE(r.ok) << r.error;
            }
            Step();
        }
        // The lesson can end in the very last frame, after the check at the top of the loop.
        if (Ended(lesson)) return true;
        // The failure names the steps seen and the current target, which tells a lesson stuck on a
        // control from one that never began.
        std::string seen;
        for (int32_t t : Steps()) seen += " " + std::to_string(t);
        const UITutorMainScene* tutor = Tutor();
        ADD_FAILURE() << lesson << " did not end; steps" << seen << "; waiting on "
                      << (tutor && tutor->WaitingOn() ? PathOf(tutor->WaitingOn()) : std::string("nothing"));
        return false;
    }

    engine::Delegate<void(const UITutorSystem::LessonNotice&)> m_Watch;
    std::vector<UITutorSystem::LessonNotice> m_Notices;
};

// ---- the choice at start -------------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::vector<TL> flags;
    std::function<void(Inventory&)> more;
    const char* lesson;  // the lesson begun, or null for none (overlay inactive)
    // Stays 0 for the other lessons, which matches the id the test starts from.
    int32_t charInfoId = 0;  // the rarity lesson's character
};

// One more owned character.
void OwnAlso(Inventory& inv, const char* def, const char* uid) {
    // Adds the character to the owned list only, not to the party, so the party screen shows it as
    // an unselected head.
    std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(PartyFixture::Def(def));
    rec->charUniqueId = uid;
    rec->level = 1;
    inv.charAttribArray.push_back(rec);
}

// Shards of a definition's shard item given to the profile.
void Shards(Inventory& inv, const char* def, int32_t qty) {
    CharInfo* d = PartyFixture::Def(def);
    // A failed ASSERT leaves only this helper; the calling test carries on and the failure is
    // still recorded.
    ASSERT_TRUE(d && d->shardItem);
    inv.addInvItemQty(d->shardItem.Get(), qty);
}

// The flags of a player past the first battle, the first draw and the party lesson, so the choice
// moves on to the later rules.
const std::vector<TL> kAfterParty = {TL::FIRST_ENTER_GAME, TL::DRAW_EGG_TUTOR, TL::PARTY_TUTOR};
// Takes both lists by value, so the shared constants passed in are not changed.
std::vector<TL> With(std::vector<TL> base, std::vector<TL> more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}
// Leaves the choice at start with nothing to begin, which keeps the overlay free for lessons
// started by events. It is built from kAfterParty, which must stay above it because these
// constants are initialised in order.
const std::vector<TL> kNoMenuLesson = With(kAfterParty, {TL::CHAR_RARE_UPGRADE, TL::CHAR_SHARD_UNLOCK,
                                                          TL::DAILY_LOGIN_PRESENT, TL::PARTY_FULL_TUTOR});

// Checks each row twice: what ChooseLesson answers and what the overlay really began once the menu
// loaded. Rows where two lessons would qualify fix the order: with 20 Striker shards the ladder
// wins, and the same shards lead to the rarity lesson once the ladder flag is set.
TEST_F(UITutorMainSceneTest, TheChoiceAtStartFollowsTheRulesInOrder) {
    // Striker's next rarity (1 -> 2) costs 20 shards; Ranger (not owned) unlocks at 20.
    const ChoiceCase cases[] = {
        {"no first battle", {TL::DRAW_EGG_TUTOR}, {}, nullptr},
        {"the first draw", {TL::FIRST_ENTER_GAME}, {}, "TutorDrawEgg"},
        {"party with two owned", {TL::FIRST_ENTER_GAME, TL::DRAW_EGG_TUTOR}, {}, "TutorParty"},
        {"ladder before an affordable rarity", With(kAfterParty, {TL::LADDER_PRE_TUTOR}),
         [](Inventory& inv) { Shards(inv, "Striker", 20); }, "TutorLadder"},
        {"ladder done", With(kAfterParty, {TL::LADDER_PRE_TUTOR, TL::LADDER_TUTOR}),
         [](Inventory& inv) { Shards(inv, "Striker", 20); }, "TutorUpgradeCharRare", 1001},
        {"friend challenge", With(kAfterParty, {TL::FRIEND_CHALLENGE_PRE_TUTOR}), {}, "TutorFriendChallenge"},
        {"rarity: the second owned qualifies", kAfterParty,
         [](Inventory& inv) { Shards(inv, "Guardian", 20); Shards(inv, "Striker", 19); }, "TutorUpgradeCharRare", 1002},
        {"rarity at its maximum", kAfterParty,
         [](Inventory& inv) {
             // With everyone at the top rarity, even 500 shards must not bring up the rarity
             // lesson.
             for (auto& a : inv.charAttribArray) a->charRare = a->charInfo->maxRare;
             Shards(inv, "Striker", 500);
         },
         nullptr},
        {"unlock: the third definition", With(kAfterParty, {TL::CHAR_RARE_UPGRADE}),
         [](Inventory& inv) { Shards(inv, "Ranger", 20); }, "TutorUnlockChar"},
        {"full party with three owned", With(kAfterParty, {TL::CHAR_RARE_UPGRADE, TL::CHAR_SHARD_UNLOCK, TL::DAILY_LOGIN_PRESENT}),
         [](Inventory& inv) { OwnAlso(inv, "Ranger", "10002"); }, "TutorPartyFull"},
        {"nothing left", kNoMenuLesson, {}, nullptr},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Notices.clear();
        Profile(c.flags, false, c.more);
        // Reset for each row, so an id left by an earlier rarity row cannot pass for this one's.
        int32_t id = 0;
        // Asked before the menu is loaded: the choice needs the profile alone.
        const std::string chosen = UITutorMainScene::ChooseLesson(&id);
        LoadMenu();
        Step(2);
        UITutorMainScene* tutor = Tutor();
        ASSERT_NE(tutor, nullptr);
        if (c.lesson) {
            EXPECT_EQ(chosen, c.lesson);
            EXPECT_EQ(tutor->m_LessonName, c.lesson);
            EXPECT_TRUE(tutor->gameObject()->activeSelf());
            // In the row with Striker at 19 shards and Guardian at 20, the first owned character
            // is one short, so the id has to be 1002 and not 1001.
            EXPECT_EQ(id, c.charInfoId);
        } else {
            EXPECT_TRUE(tutor->m_LessonName.empty()) << tutor->m_LessonName;
            EXPECT_FALSE(tutor->gameObject()->activeSelf());
        }
        // At most one lesson, and none tells its start before the menu is ready.
        EXPECT_TRUE(Started().empty());
        // Drops the scene and profile so the next row starts from its own.
        Restart();
    }
}

// Only the day-gift data changes between rows. The earlier lessons are flagged as done, and the
// profile owns two characters, too few for the full-party lesson.
TEST_F(UITutorMainSceneTest, TheLoginLessonNeedsADayGiftThatCanBeTakenToday) {
    auto row = [](const char* type, int32_t day) {
        auto r = std::make_shared<DownloadDayGiftData>();
        r->Type = std::string(type);
        r->Day = day;
        return r;
    };
    struct Case {
        const char* what;
        // False leaves the list unset, which is a different state from a list without login rows.
        bool rows;       // the server sent its day-gift rows
        bool login;      // among them the login track's
        // The login track made below has two days, so 0 leaves day 1 open and 2 means both are
        // taken.
        int32_t taken;   // login gifts taken so far
        bool lesson;
    };
    const Case cases[] = {
        {"no list", false, false, 0, false},
        {"other tracks only", true, false, 0, false},
        {"day 1 open (answer 0)", true, true, 0, true},
        {"every day taken (answer 1)", true, true, 2, false},
    };
    Profile(With(kAfterParty, {TL::CHAR_RARE_UPGRADE, TL::CHAR_SHARD_UNLOCK}));
    auto* connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    connection->ServerDate = engine::DateTime(2026, 12, 24);  // the day the gifts are asked for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->DownloadDayGiftDataList.reset();
        // The Promo row shares day 1 with the login track, so the type has to be looked at as well
        // as the day.
        if (c.rows && c.login) connection->DownloadDayGiftDataList = {{row("Promo", 1), row("DayLogin", 1), row("DayLogin", 2)}};
        // Includes a null row, which the choice has to pass over without reading it.
        if (c.rows && !c.login) connection->DownloadDayGiftDataList = {{row("Promo", 1), nullptr}};
        m_Inv->gotDayLoginGiftCount = c.taken;
        // Passing null shows that the character id is optional for callers that only want the
        // lesson's name.
        EXPECT_EQ(UITutorMainScene::ChooseLesson(nullptr) == "TutorDailyLogin", c.lesson);
    }
}

// ---- the draw lesson and the party steps ------------------------------------

TEST_F(UITutorMainSceneTest, TheFirstDrawChainsIntoThePartyStepsStraightToTheStageWithAPartner) {
    // The partner already fills a member slot, which is what lets the party part skip the picking
    // of a head.
    Profile({TL::FIRST_ENTER_GAME}, true);
    LoadMenu();
    bool partyFlagAtGo = false;
    // The draw flag is clear at text 32 and set at text 34, which places its storing between those
    // two steps and not at the end of the chain.
    ASSERT_TRUE(Follow("TutorDirectParty", [&](int32_t text) {
        if (text == 32) EXPECT_FALSE(Flag(TL::DRAW_EGG_TUTOR));
        if (text == 34) EXPECT_TRUE(Flag(TL::DRAW_EGG_TUTOR));
        // Taken before the last click, so it shows that the flag is stored by the time the step
        // that leads to the stage appears, not only after it.
        if (text == 5) partyFlagAtGo = Flag(TL::PARTY_TUTOR);
    }));
    // Compare the full party lesson, which shows 1, 2, 3, 4, 5: the steps for choosing a partner
    // are gone and its last two remain.
    EXPECT_EQ(Steps(), (std::vector<int32_t>{31, 33, 32, 34, 29, 4, 5}));
    EXPECT_EQ(Started(), (std::vector<std::string>{"TutorDrawEgg", "TutorDirectParty"}));
    EXPECT_EQ(Ended("TutorDrawEgg"), nullptr);  // handed over, not ended
    ASSERT_NE(Ended("TutorDirectParty"), nullptr);
    // Only the party flag is listed; the draw flag was stored by the lesson that handed over.
    EXPECT_EQ(Ended("TutorDirectParty")->flags, std::vector<std::string>{"PARTY_TUTOR"});
    EXPECT_TRUE(partyFlagAtGo);
    EXPECT_TRUE(m_Inv->getCharAttrib(1003) != nullptr);  // the fixed draw's new character
    EXPECT_FALSE(*UITutorSystem::InTutorMode);
    EXPECT_FALSE(Tutor()->gameObject()->activeSelf());
}

TEST_F(UITutorMainSceneTest, ThePartyLessonPointsAtTheLastUnselectedHeadAndWaitsForSlotOne) {
    // No partner this time, so Guardian (10001) is the one unselected head and both member slots
    // are free.
    Profile({TL::FIRST_ENTER_GAME, TL::DRAW_EGG_TUTOR});
    LoadMenu();
    std::string head;
    ASSERT_TRUE(Follow("TutorParty", [&](int32_t text) {
        if (text != 2) return;
        EXPECT_TRUE(*UITutorSystem::InTutorMode);
        head = Heads().back();
        // Still free here because the callback runs before the head is clicked; the same check
        // after the lesson shows the click's effect.
        EXPECT_FALSE(SlotFilled(false));
    }));
    // The head's click (the copy forwards it) put it into member slot one.
    EXPECT_EQ(Steps(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(head, "10001");
    EXPECT_TRUE(SlotFilled(false));
    EXPECT_EQ(Ended("TutorParty")->flags, std::vector<std::string>{"PARTY_TUTOR"});
}

TEST_F(UITutorMainSceneTest, TheFullPartyPickMovesEachUnselectedHeadToTheFrontAndTargetsTheLastMoved) {
    Profile(With(kAfterParty, {TL::CHAR_RARE_UPGRADE, TL::CHAR_SHARD_UNLOCK, TL::DAILY_LOGIN_PRESENT}), false,
            [](Inventory& inv) { OwnAlso(inv, "Ranger", "10002"); });
    LoadMenu();
    std::vector<std::vector<std::string>> pickedFrom;  // the unselected heads, in order, at each step 2
    const bool done = Follow("TutorPartyFull", [&](int32_t text) {
        if (text != 2) return;
        pickedFrom.push_back(Heads());
    });
    ASSERT_TRUE(done);
    // Step 2 comes twice, once for each free member slot.
    EXPECT_EQ(Steps(), (std::vector<int32_t>{18, 2, 2}));
    // Guardian and Ranger unselected in that order: each moved to the front in
    // turn leaves Ranger (the last) first, and it fills slot one; then Guardian.
    ASSERT_EQ(pickedFrom.size(), 2u);
    EXPECT_EQ(pickedFrom[0], (std::vector<std::string>{"10002", "10001"}));
    // Ranger was selected by the first pick and has left the list, so only Guardian remains.
    EXPECT_EQ(pickedFrom[1], (std::vector<std::string>{"10001"}));
    auto party = m_Inv->getCurrentPartyGroup();
    EXPECT_EQ(*party->m_MemberOneCharUniqueId, "10002");
    EXPECT_EQ(*party->m_MemberTwoCharUniqueId, "10001");
    EXPECT_TRUE(Flag(TL::PARTY_FULL_TUTOR));
}

// ---- the dig-gold lesson ------------------------------------------------------

struct DigCase {
    const char* name;
    // The level reached when the event fires; the profile starts one below it.
    int32_t kingLevel;
    bool network;
    bool offlineAccount;
    bool friendsReady;
    bool inTutorMode;
    bool starts;
};

// The level 10 row meets each condition and the other rows break one of them, so a row that fails
// names the condition at fault.
TEST_F(UITutorMainSceneTest, TheDigGoldLessonStartsOnlyWithEveryConditionMet) {
    const DigCase cases[] = {
        {"level 9", 9, true, false, true, false, false},
        {"level 10", 10, true, false, true, false, true},
        {"network down", 10, false, false, true, false, false},
        {"offline account", 10, true, true, true, false, false},
        {"friends not ready", 10, true, false, false, false, false},
        {"another lesson runs", 10, true, false, true, true, false},
    };
    for (const DigCase& c : cases) {
        SCOPED_TRACE(c.name);
        Profile(kNoMenuLesson, false, [&](Inventory& inv) {
            // Starting one level short keeps the lesson from beginning at load. The level 10 row
            // goes from 9 to 10 and the level 9 row from 8 to 9.
            inv.kingLevel = c.kingLevel - 1;
            // An offline account is a profile without a player id.
            inv.playerUniqueId = c.offlineAccount ? engine::Text() : engine::Text("20001");
        });
        LoadMenu();
        Step(2);
        FriendManager* friends = FriendManager::Registered();
        ASSERT_NE(friends, nullptr);  // the choice at start subscribed on it
        EXPECT_FALSE(Tutor()->gameObject()->activeSelf());  // no lesson, the subscription kept
        // The conditions are put in place after the load and before the event, since they are
        // judged when the event arrives.
        friends->m_IsReady = c.friendsReady;
        engine::Application::SetInternetReachability(c.network ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
        *UITutorSystem::InTutorMode = c.inTutorMode;
        m_Inv->kingLevel = c.kingLevel;
        // Changing the field alone tells nobody; the lesson listens to this event.
        m_Inv->kingLevelChanged.Invoke();
        // No frame passes in between, so the start has to happen inside the event call.
        EXPECT_EQ(Tutor()->m_LessonName == "TutorFriendDigGold", c.starts);
        EXPECT_EQ(Tutor()->gameObject()->activeSelf(), c.starts);
        if (c.inTutorMode) {  // retried on the next event once no lesson runs
            *UITutorSystem::InTutorMode = false;
            // A different event from the one that was turned down, which shows that a refused
            // start keeps both subscriptions.
            friends->onFriendManagerReload.Invoke();
            EXPECT_EQ(Tutor()->m_LessonName, "TutorFriendDigGold");
        }
        // Reachability and tutor mode are shared by the whole process, so they are put back before
        // the next row loads its menu.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        *UITutorSystem::InTutorMode = false;
        Restart();
    }
}

TEST_F(UITutorMainSceneTest, APlayerWithDigRecordsOnlyGetsTheFlag) {
    Profile(kNoMenuLesson, false, [](Inventory& inv) {
        inv.kingLevel = 10;
        inv.playerUniqueId = engine::Text("20001");
    });
    LoadMenu();
    Step(2);
    FriendManager* friends = FriendManager::Registered();
    ASSERT_NE(friends, nullptr);
    // One record is enough to count as a player who has dug before.
    friends->m_DigRecordList.push_back(std::make_shared<FriendDigGoldRecord>());
    friends->onFriendManagerReload.Invoke();
    // The lesson does begin for such a player; the difference is that it shows no step.
    ASSERT_EQ(Tutor()->m_LessonName, "TutorFriendDigGold");
    // The lesson waits while the player uses the menus, then sets the flag alone.
    Step(30);
    EXPECT_FALSE(Flag(TL::DIG_GOLD_TUTOR));
    // Opening the friend screen and its dig-gold page is what the waiting lesson needs in order to
    // go on.
    m_Middle->ShowPanel(Screen("FriendPanel"));
    Find<UIFriendPanel>("/2DCanvas/MiddlePanel/FriendPanel")->SwitchToDigGoldPanel();
    ASSERT_TRUE(Follow("TutorFriendDigGold", {}, 1200));
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(Flag(TL::DIG_GOLD_TUTOR));
    // Removed from both events once the flag is set: with the flag cleared
    // again neither event starts a lesson.
    m_Inv->tutorFlags[size_t(TL::DIG_GOLD_TUTOR)] = 0;
    m_Notices.clear();
    friends->onFriendManagerReload.Invoke();
    m_Inv->kingLevelChanged.Invoke();
    Step();
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(Tutor()->gameObject()->activeSelf());
}

// ---- the component's end and the constellation lesson --------------------------

TEST_F(UITutorMainSceneTest, DestroyedBeforeTheFriendManagerItUnsubscribesAndAfterItTouchesNothing) {
    Profile(kNoMenuLesson);
    LoadMenu();
    Step(2);
    FriendManager* friends = FriendManager::Registered();
    ASSERT_NE(friends, nullptr);
    // Other listeners may be on the event too, so the test compares against this count and does
    // not expect a fixed number.
    const size_t subscribed = friends->onFriendManagerReload.Count();
    ASSERT_GE(subscribed, 1u);
    const size_t levelSubscribed = m_Inv->kingLevelChanged.Count();
    // Destroyed at once and not at the end of the frame, so the counts can be read on the next
    // lines.
    engine::Object::DestroyImmediate(Tutor()->gameObject());
    EXPECT_EQ(friends->onFriendManagerReload.Count(), subscribed - 1);
    EXPECT_EQ(m_Inv->kingLevelChanged.Count(), levelSubscribed - 1);

    // The friend manager gone first: the component's end leaves it alone.
    Restart();
    Profile(kNoMenuLesson);
    LoadMenu();
    Step(2);
    ASSERT_NE(FriendManager::Registered(), nullptr);
    engine::Object::DestroyImmediate(FriendManager::Registered()->gameObject());
    ASSERT_TRUE(FriendManager::IsDead());
    // The overlay still held a subscription on the manager that is now gone, so its end must check
    // for that before unsubscribing.
    engine::Object::DestroyImmediate(Tutor()->gameObject());
    EXPECT_TRUE(FriendManager::IsDead());  // no new manager made by the unsubscribe
}

TEST_F(UITutorMainSceneTest, TheConstellationLessonRunsOnceAndUnsubscribesOnceItsFlagIsSet) {
    Profile(kNoMenuLesson);
    LoadMenu();
    Step(2);
    UIConstellationPanel* panel = Tutor()->m_UIConstellationPanel.Get();
    ASSERT_NE(panel, nullptr);
    // Fired by hand in place of the player's first visit to the panel.
    panel->firstEnterConstellationEvent.Invoke();
    ASSERT_TRUE(Follow("TutorConstellationChallenge"));
    EXPECT_EQ(Steps().front(), 44);
    EXPECT_TRUE(Flag(TL::FIRST_ENTER_CONSTELLATION));
    m_Notices.clear();
    panel->firstEnterConstellationEvent.Invoke();  // flag set: unsubscribes, no lesson
    // The first call lets the handler see the flag and unsubscribe; the second shows that nothing
    // is left listening.
    panel->firstEnterConstellationEvent.Invoke();
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(Tutor()->gameObject()->activeSelf());
}

// ---- the unlock reading and an empty reference -----------------------------

TEST_F(UITutorMainSceneTest, TheUnlockLessonPointsOnlyWhereTheUnlockScreenOffersTheUnlock) {
    // Ranger needs 20 shards: one short and exactly at the threshold.
    for (int32_t shards : {19, 20}) {
        SCOPED_TRACE(shards);
        Profile(With(kAfterParty, {TL::CHAR_RARE_UPGRADE}), false,
                [&](Inventory& inv) { Shards(inv, "Ranger", shards); });
        // Read before the menu loads, then held against what the unlock screen itself shows for
        // the same shards.
        const bool lesson = UITutorMainScene::ChooseLesson(nullptr) == "TutorUnlockChar";
        LoadMenuReady();
        engine::Transform* detail = m_Middle->transform()->Find("CharacterUnlockViewPanel/Detail");
        ASSERT_NE(detail, nullptr);
        auto* panel = detail->Find("Panel")->gameObject()->GetComponent<UICharacterUnlockPanel>();
        ASSERT_NE(panel, nullptr);
        m_Middle->ShowPanel(Screen("CharacterUnlockViewPanel"));
        // The detail view is opened directly here, without going through a click on a character's
        // box.
        detail->gameObject()->SetActive(true);
        // 1003 is Ranger, whose shards were given above.
        panel->SetSelectedCharInfo(1003);
        Step();
        const bool offered = panel->m_ShardUnlockGroup && panel->m_ShardUnlockGroup->activeSelf();
        EXPECT_EQ(lesson, offered);
        // Agreement alone would also pass if both sides had the same wrong threshold, so this
        // fixes the value: 19 offers nothing and 20 does.
        EXPECT_EQ(lesson, shards >= 20);
        Restart();
    }
}

TEST_F(UITutorMainSceneTest, TheUnlockLessonLeadsToTheFirstQualifyingBoxOfTheGridAndUnlocksIt) {
    Profile(With(kAfterParty, {TL::CHAR_RARE_UPGRADE}), false, [](Inventory& inv) { Shards(inv, "Ranger", 20); });
    LoadMenu();
    // The reference is held as a plain transform, and the anchored position needs the rect type.
    auto* panel = dynamic_cast<engine::RectTransform*>(Tutor()->m_DetailPanel.Get());
    ASSERT_NE(panel, nullptr);
    const engine::Vector2 panelAt = panel->anchoredPosition();
    bool firstInGrid = false;
    ASSERT_TRUE(Follow("TutorUnlockChar", [&](int32_t text) {
        if (text != 24) return;
        // The box's copy stands for the first qualifying box, moved to the front.
        engine::Transform* grid = Tutor()->m_UnlockPanel->m_CharNotOwnedSlotGrid.Get();
        // Child 0 is the front of the grid, where the lesson moves the box before pointing at it.
        auto* first = grid->GetChild(0)->gameObject()->GetComponent<UICharSelectBox>();
        firstInGrid = first && first->m_CharInfo() && first->m_CharInfo()->charInfoId == 1003;
        // The panel sits 150 lower for this step only. It is read before the click, while the step
        // is still up.
        EXPECT_EQ(panel->anchoredPosition(), panelAt + engine::Vector2(0, -150));  // moved for the step
    }));
    EXPECT_EQ(Steps(), (std::vector<int32_t>{23, 24, 25, 26}));
    EXPECT_TRUE(firstInGrid);
    EXPECT_EQ(panel->anchoredPosition(), panelAt);  // moved back
    // The clicks carried out a real unlock, so Ranger is now owned.
    EXPECT_NE(m_Inv->getCharAttrib(1003), nullptr);
    EXPECT_EQ(Ended("TutorUnlockChar")->flags, std::vector<std::string>{"CHAR_SHARD_UNLOCK"});
}

TEST_F(UITutorMainSceneTest, AnEmptySceneReferenceEndsTheLessonWithItsWarningAndLeavesTheMenusUsable) {
    Profile({TL::FIRST_ENTER_GAME});
    // The callback empties the reference before the lesson gets to use it.
    LoadMenu([&] { Tutor()->m_IndexPanel = {}; });
    // A negative result means the condition was never met within the frame limit.
    ASSERT_GE(FramesUntil([&] { return !Tutor()->gameObject()->activeSelf(); }), 0);
    EXPECT_FALSE(*UITutorSystem::InTutorMode);
    ASSERT_NE(Ended("TutorDrawEgg"), nullptr);
    // An end without flags means the lesson was not counted as done, so the choice at start can
    // offer it again.
    EXPECT_TRUE(Ended("TutorDrawEgg")->flags.empty());
    EXPECT_FALSE(Flag(TL::DRAW_EGG_TUTOR));
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    // A successful click shows that the ended lesson left nothing over the menu to catch it.
    EXPECT_TRUE(engine::UIDriver::Click("/2DCanvas/MiddlePanel/IndexPanel/Index/DrawEggButton").ok);
}

}  // namespace
}  // namespace menus_test
