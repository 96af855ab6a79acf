// The bottom bar's four dots over profiles made for each case, rerun by the
// profile's own events, and the slide's shown state.

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/ui/UIText.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/ConnectionManager.h"
#include "social/friends/FriendManager.h"

namespace menus_test {
namespace {

// Fills a player's profile by hand for each case, raises the profile's change events and reads the
// bottom bar's dots back as short strings. Def registers a character definition that Own, Shards
// and Merge then build on, and these helpers write straight into the profile's arrays without
// raising an event. That is why a table row runs Clear, its own setup and then Raise, in that
// order. The other two tests load the same scene and cover the bar's slide and the friend events.
class BotBarTest : public MainMenuFixture {
public:
    // Definition n of the profile's table (ids count from the table's first).
    CharInfo* Def(int32_t n, int32_t initRare = 1, int32_t maxRare = 5, bool withShard = true) {
        const int32_t id = m_Inv->charInfoRes->firstInfoId + n;
        auto* info = engine::GameObject::Create("Char" + std::to_string(id))->AddComponent<CharInfo>();
        info->charInfoId = id;
        info->initRare = initRare;
        info->maxRare = maxRare;
        if (withShard) {
            auto* shard = engine::GameObject::Create("Shard" + std::to_string(id))->AddComponent<InvItemInfo>();
            shard->itemId = 50000 + id;
            info->shardItem = shard;
        }
        auto& array = m_Inv->charInfoRes->charInfoArray;
        // The table is indexed by id less firstInfoId, so the slot is n itself: Def(10) on an
        // empty table grows it to 11 entries. Calling Def twice with one n replaces the entry with
        // a new object.
        const size_t index = size_t(id - m_Inv->charInfoRes->firstInfoId);
        if (array.size() <= index) array.resize(index + 1);
        array[index] = info;
        return info;
    }
    CharInfo* Got(int32_t n) const { return m_Inv->charInfoRes->getCharInfo(m_Inv->charInfoRes->firstInfoId + n); }
    // The profile's array keeps the record, so the returned pointer is good only until Clear
    // empties it.
    CharAttrib* Own(CharInfo* def, int32_t rare, int32_t level = 1, int32_t exp = 0) {
        auto c = CharAttrib::createCharAttrib(def);
        c->charRare = rare;
        c->level = level;
        c->exp = exp;
        c->defaultWeaponData.reset();
        m_Inv->charAttribArray.push_back(c);
        return c.get();
    }
    void Shards(CharInfo* def, int32_t qty) {
        // Two stacks: the count is their sum.
        m_Inv->invItemDataArray.push_back(InvItemData::createItemData(def->shardItem.Get(), qty / 2, 0));
        // Taking the remainder keeps odd amounts whole: 19 becomes stacks of 9 and 10.
        m_Inv->invItemDataArray.push_back(InvItemData::createItemData(def->shardItem.Get(), qty - qty / 2, 0));
    }
    void Merge(CharInfo* target, std::vector<CharInfo*> materials) {
        CharCompositionInfoRes::CompositionInfo recipe;
        recipe.charInfo = target;
        for (CharInfo* m : materials) recipe.reqCharInfo.emplace_back(m);
        m_Inv->charCompositionInfoRes->compositionInfoArray.push_back(recipe);
    }
    // Sets progress only. The count that finishes a quest belongs to its definition, so the id
    // picks the outcome: in the rows below id 3 is done at 3 while id 4 is not at 9.
    void Quest(int32_t id, int32_t counter, bool gotReward = false) {
        auto q = std::make_shared<AchievementQuest>(id);
        q->_counter = counter;
        q->_gotReward = gotReward;
        m_Inv->achievementQuestArray.push_back(q);
    }
    // The dot's state: "-" hidden, "*" shown without count, else its count.
    std::string Dot(engine::GameObject* dot) const {
        if (!dot->activeSelf()) return "-";
        // The search takes in inactive children, so a hidden label still gives its text; "*" means
        // the dot has no label at all.
        auto* label = dot->GetComponentInChildren<engine::UIText>(true);
        return label ? label->text() : "*";
    }
    // Fresh profile state, then the profile's events rerun the checks.
    void Clear() {
        // Only these arrays are emptied. Cash and the server's achievement list carry over to
        // later rows, so the row that needs no server list has to stand before the one that sets
        // it.
        m_Inv->charAttribArray.clear();
        m_Inv->invItemDataArray.clear();
        m_Inv->charInfoRes->charInfoArray.clear();
        m_Inv->charCompositionInfoRes->compositionInfoArray.clear();
        m_Inv->achievementQuestArray.clear();
        m_Inv->dailyAchievementIdArray.clear();
    }
    void Raise() {
        m_Inv->charAttribChanged.Invoke(0);
        m_Inv->invItemDataChanged.Invoke(0);
        m_Inv->dirtyUpdateEvent.Invoke();
    }
};

TEST_F(BotBarTest, TheFourDots) {
    struct Row {
        const char* what;
        std::function<void(BotBarTest&)> make;
        std::string units, chars, merge, achievements;
    };
    const std::vector<Row> rows = {
        {"nothing to do", [](BotBarTest&) {}, "-", "-", "-", "-"},
        {"characters with experience", [](BotBarTest& t) {
             t.Own(t.Def(1), 2, 1, 0);
             // Experience of 3 and 1 makes a count of 2, so characters are counted and not points;
             // the null entry must be passed over.
             t.Own(t.Def(2), 2, 1, 3);
             t.Own(t.Def(3), 2, 1, 1);
             t.m_Inv->charAttribArray.push_back(nullptr);
         }, "2", "-", "-", "-"},
        {"unlock cost is the shards of initRare - 1", [](BotBarTest& t) {
             t.Shards(t.Def(1, 2), 20);  // rarity 1 costs 20
             // One short of the same cost, so the 2 comes from the first and third definitions,
             // and exactly 20 is enough.
             t.Shards(t.Def(2, 2), 19);
             t.Shards(t.Def(3, 0), 10);  // rarity -1: the shared table's first entry
             t.Def(4, 1, 5, false);      // no shard item: never counted
         }, "-", "2", "-", "-"},
        {"an owned character counts once however many ways it can improve", [](BotBarTest& t) {
             t.m_Inv->cash = 1000000;
             CharInfo* d = t.Def(1);
             t.Own(d, 1, 0);       // a level to buy
             t.Shards(d, 1000);    // and a rarity to raise
             t.Own(t.Def(2), 5, 1); // at its highest rarity and level: nothing
         }, "-", "1", "-", "-"},
        {"a merge of rarity-1 materials for a target not owned", [](BotBarTest& t) {
             t.Merge(t.Def(10), {t.Def(1), t.Def(2)});
             // Def(1) registers a second object with the same id while the recipe keeps the first,
             // so the expected dot needs materials matched by id, not by address.
             t.Own(t.Def(1), 1);
             t.Own(t.Got(2), 1);
         }, "-", "-", "*", "-"},
        {"the same merge once the target has rarity 1", [](BotBarTest& t) {
             CharInfo* target = t.Def(10);
             t.Merge(target, {t.Def(1), t.Def(2)});
             t.Own(t.Got(1), 1);
             t.Own(t.Got(2), 1);
             t.Own(target, 1);
         }, "-", "-", "-", "-"},
        {"achievements: lasting and today's count, another day's daily does not", [](BotBarTest& t) {
             t.Quest(3, 3);                 // lasting, finished
             t.Quest(4, 9);                 // lasting, not yet
             t.Quest(5, 5, true);           // claimed
             t.Quest(101, 1);               // a daily of another day
             t.Quest(102, 1);               // today's daily
             // Quests 101 and 102 have equal progress, and only the one listed here joins quest 3
             // in the count of 2.
             t.m_Inv->dailyAchievementIdArray = {102};
             t.Quest(9001, 4);              // only on the server: no list yet
         }, "-", "-", "-", "2"},
        {"achievements the server defines", [](BotBarTest& t) {
             auto row = std::make_shared<AchievementQuestData>();
             row->Id = 9001;
             row->ReqCounter = 4;
             ConnectionManager::Instance()->NetAchievementDataList = ConnectionManager::AchievementList{row};
             t.Quest(9001, 4);
             t.Quest(9002, 4);              // in neither table
         }, "-", "-", "-", "1"},
    };
    LoadMenuReady();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Clear();
        r.make(*this);
        Raise();
        EXPECT_EQ(Dot(m_Bot->m_NewUnitHints.Get()), r.units);
        EXPECT_EQ(Dot(m_Bot->m_CharNewHints.Get()), r.chars);
        EXPECT_EQ(Dot(m_Bot->m_MergeNewHints.Get()), r.merge);
        EXPECT_EQ(Dot(m_Bot->m_AchievementNewHints.Get()), r.achievements);
    }
}

TEST_F(BotBarTest, TheBarIsShowingOnlyOnceTheSlideInEnds) {
    LoadMenuReady();  // the index screen asks for the bar
    EXPECT_TRUE(m_Bot->m_IsShowing());
    m_Bot->HidePanel();
    Step();
    EXPECT_FALSE(m_Bot->m_IsShowing());
    // Lets the slide out finish, so the frame count below starts from a fully hidden bar.
    Step(60);
    m_Bot->ShowPanel();
    EXPECT_TRUE(m_Bot->m_PanelAnimator->GetBool("isHidden"));
    const int frames = FramesUntil([&] { return m_Bot->m_IsShowing(); });
    // At speed 2 the half-second slide takes about 15 frames.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 18);
    // The switch button toggles it.
    m_Bot->FadePanel();
    EXPECT_FALSE(m_Bot->m_ShowingPanel);
    Step(30);
    EXPECT_FALSE(m_Bot->m_IsShowing());
}

TEST_F(BotBarTest, FriendChangesRerunTheChecksWhileTheBarIsEnabled) {
    LoadMenuReady();
    Clear();
    Own(Def(1), 1, 1, 2);
    // Raise is not called here, so a changed dot can only come from the friend event.
    FriendManager::Instance()->onFriendListChanged.Invoke();
    EXPECT_EQ(Dot(m_Bot->m_NewUnitHints.Get()), "1");
    Own(Def(2), 1, 1, 2);
    FriendManager::Instance()->onFriendManagerReload.Invoke();
    EXPECT_EQ(Dot(m_Bot->m_NewUnitHints.Get()), "2");
    m_Bot->SetEnabled(false);
    Own(Def(3), 1, 1, 2);
    FriendManager::Instance()->onFriendListChanged.Invoke();
    // The third character is in the profile, but a disabled bar no longer reacts to the event, so
    // the old count stays.
    EXPECT_EQ(Dot(m_Bot->m_NewUnitHints.Get()), "2");
    // The friend manager gone first: disabling leaves it alone.
    m_Bot->SetEnabled(true);
    // The bar is enabled again beforehand, so the disabling that follows runs with the manager
    // already destroyed.
    engine::Object::DestroyImmediate(FriendManager::Registered()->gameObject());
    m_Bot->SetEnabled(false);
    EXPECT_TRUE(FriendManager::IsDead());
}

}  // namespace
}  // namespace menus_test
