// The achievement screen over a small offline table of its own: which rows
// show, their order across the three lists, the progress text, claims of
// rows and boxes, the daily-mission bar and the server's rows.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/OfflineManager.h"
#include "shop/rewards/UIAchievementPanel.h"
#include "shop/rewards/UIAchievementSlot.h"
#include "tests/profile/rewards/AchievementFixture.h"
#include "tests/ui/PopupFixture.h"
#include "ui/widgets/AnimMoveTo.h"

namespace {

using S = AchievementStatus;

// The using-declaration makes TopBar callable from outside PopupFixture, so a test whose own class
// derives from AchievementFixture can use it.
struct Bars : popups_test::PopupFixture {
    using PopupFixture::TopBar;
};

// Builds a complete achievement screen in code. The order is: SetUp writes the table and the day's
// state, the test sets counters through Counter and Taken, and then Screen() makes the panel and
// runs its first frame. Changes made after that reach the rows with the next refresh.
class AchievementPanelTest : public profile_test::AchievementFixture {
protected:
    // Columns of the screen's table.
    void Rows(const std::string& rows) {
        // The heading names the columns the rows are written in, so the order here and in kTable
        // must stay the same.
        std::string bytes = "Id,Type,ReqKey1,ReqCounter,GroupId,SortOrder,DisplayRequireId,ResourceType,Qty,Name\n" + rows;
        // Scrambled in place with the loader's own key, so that the loader can read the file back.
        // The stream is binary to keep the bytes untranslated.
        OfflineTable::Scramble(bytes, OfflineResourceLoader::XorBit());
        std::ofstream(m_Root / "resources" / "offline" / "achievementquest.bytes", std::ios::binary) << bytes;
    }
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    }
    // A scroll list with an empty Content child. Shown() reads the rows back from that child.
    static engine::ScrollRect* Grid(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* view = Rect(name, parent);
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetContent(static_cast<engine::RectTransform*>(Rect("Content", view)->transform()));
        return scroll;
    }
    template <class T>
    static engine::Ref<T> Part(const std::string& name, engine::GameObject* parent) {
        // The object exists to carry this one component; the Ref is what the panel's and the
        // slot's fields hold.
        return engine::Ref<T>(Rect(name, parent)->AddComponent<T>());
    }
    // The screen with three boxes and four bar points, started and shown.
    UIAchievementPanel* Screen(size_t flyTos = 3) {
        engine::GameObject* root = Rect("AchievementPanel", nullptr);
        // The root stays inactive until all the fields below are set, so the panel does not start
        // with missing references.
        root->SetActive(false);
        auto* p = root->AddComponent<UIAchievementPanel>();
        p->m_DailyTabBtn = Part<engine::Button>("DailyTab", root);
        p->m_StoryTabBtn = Part<engine::Button>("StoryTab", root);
        p->m_SpecialTabBtn = Part<engine::Button>("SpecialTab", root);
        p->m_DailyHints = engine::Ref<engine::GameObject>(Rect("DailyHints", root));
        p->m_StoryHints = engine::Ref<engine::GameObject>(Rect("StoryHints", root));
        p->m_SpecialHints = engine::Ref<engine::GameObject>(Rect("SpecialHints", root));
        p->m_DailyAchievementSlotGrid = engine::Ref<engine::ScrollRect>(Grid("Daily", root));
        p->m_StoryAchievementSlotGrid = engine::Ref<engine::ScrollRect>(Grid("Story", root));
        p->m_SpecialAchievementSlotGrid = engine::Ref<engine::ScrollRect>(Grid("Special", root));
        engine::GameObject* row = Rect("Row", root);
        // The template row is kept inactive and sits directly under the root, outside the three
        // Content objects, so Shown() never counts it.
        row->SetActive(false);
        auto* slot = row->AddComponent<UIAchievementSlot>();
        slot->m_Title = Part<engine::UIText>("Title", row);
        slot->m_ProgressText = Part<engine::UIText>("Progress", row);
        slot->m_ProgressFillAmount = Part<engine::Image>("Fill", row);
        slot->m_CashGroup = engine::Ref<engine::GameObject>(Rect("Cash", row));
        slot->m_CrystalGroup = engine::Ref<engine::GameObject>(Rect("Goldcoin", row));
        slot->m_ExpGroup = engine::Ref<engine::GameObject>(Rect("Exp", row));
        slot->m_RewardQtyText = Part<engine::UIText>("Qty", row);
        slot->m_AchievementButton = Part<engine::Button>("Claim", row);
        slot->m_Rewarded = engine::Ref<engine::GameObject>(Rect("Taken", row));
        slot->m_GetItemFX = Part<AnimMoveTo>("Fx", row);
        p->m_AchievementSlotTemplate = engine::Ref<UIAchievementSlot>(slot);
        engine::GameObject* bar = Rect("Bar", root);
        p->m_DailyMissionObj = engine::Ref<engine::GameObject>(bar);
        p->m_DailyMissionBar = Part<engine::Image>("Fill", bar);
        // There is one point more than there are boxes because the bar's first point is its start:
        // the points stand for 0, 1, 2 and 4 missions, and box i belongs to point i + 1.
        for (int i = 0; i < 4; ++i) {
            p->m_DailyMissionPointList.emplace_back(Rect("Reached", bar));
            p->m_DailyMissionPointList_Blue.emplace_back(Rect("Open", bar));
            p->m_DailyMissionTextList.push_back(Part<engine::UIText>("Target", bar));
        }
        for (size_t i = 0; i < 3; ++i) {
            p->m_DailyMissionCountList.push_back(Part<engine::UIText>("Reward", bar));
            p->m_DailyMissionImageList.push_back(Part<engine::Image>("Box", bar));
            p->m_DailyMissionRedPointList.emplace_back(Rect("Claimable", bar));
            // With flyTos below 3 the effect list is shorter than the box list, which lets a test
            // claim a box that has no effect.
            if (i < flyTos) p->m_MoveAnimList.push_back(Part<AnimMoveTo>("BoxFx", bar));
        }
        root->SetActive(true);
        // One frame is run after activation so that the panel has started before a test looks at
        // it.
        engine::Application::StepFrame(1.0 / 60.0);
        return p;
    }
    // Finds a row in any of the three lists by its achievement id. It gives null if there is none,
    // and most tests dereference the result directly, so they must name an id that has a row.
    static UIAchievementSlot* Row(UIAchievementPanel* p, int32_t id) {
        for (const auto& ref : p->AchievementSlotList)
            if (ref && ref->m_AchievementAgent->Id == id) return ref.Get();
        return nullptr;
    }
    // The ids of a list's shown rows, in their order.
    static std::vector<int32_t> Shown(engine::ScrollRect* list) {
        std::vector<int32_t> ids;
        engine::Transform* content = list->content();
        for (size_t i = 0; i < content->childCount(); ++i) {
            engine::GameObject* go = content->GetChild(i)->gameObject();
            // Hidden rows are skipped, so a row that waits for another's reward is absent from the
            // result. An active child must carry a UIAchievementSlot.
            if (go->activeSelf()) ids.push_back(go->GetComponent<UIAchievementSlot>()->m_AchievementAgent->Id);
        }
        return ids;
    }
    // Writes the progress straight into the profile. It neither claims anything nor refreshes a
    // screen that is already open.
    void Counter(int32_t id, int32_t counter) { Profile()->getAchievementQuest(id)->_counter = counter; }
    void Taken(int32_t id) { Profile()->getAchievementQuest(id)->_gotReward = true; }

    // Story 1-4, dailies 11-13 (group 1), boxes 21-23 (group 10).
    static constexpr const char* kTable =
        "1,CharGe,0,8,0,5,0,cash,10,Story one\n"
        "2,CharGe,0,2,0,1,0,goldcoin,20,Story two\n"
        "3,CharGe,0,2,0,3,0,exp,30,Story three\n"
        "4,CharGe,0,2,0,0,2,cash,40,Story four\n"
        "11,FinishStage,601,1,1,2,0,cash,5,Daily one\n"
        "12,FinishStage,602,1,1,1,0,cash,5,Daily two\n"
        "13,FinishStage,603,1,1,4,0,cash,5,Daily three\n"
        "21,CompleteDailyMission,0,1,10,0,0,cash,50,Box one\n"
        "22,CompleteDailyMission,0,2,10,0,0,goldcoin,60,Box two\n"
        "23,CompleteDailyMission,0,4,10,0,0,exp,70,Box three\n";

    // The base must be set up first, since m_Root and Profile() are used right after it.
    void SetUp() override {
        AchievementFixture::SetUp();
        Rows(kTable);
        Inventory* inv = Profile();
        inv->dailyAchievementResetTime = engine::DateTime::Now().AddDays(1);  // no roll during the test
        // 13 is in the table but left out here, so a test can tell today's dailies from the other
        // rows of their group.
        inv->dailyAchievementIdArray = {11, 12};
        // Both balances start at zero so the tests can compare against the rewards themselves.
        inv->cash = 0;
        inv->goldcoin = 0;
    }
};

// Counters are set before the screen is made, so the first build has to sort rows in different
// states. A reward given later checks the refresh.
TEST_F(AchievementPanelTest, RowsShowByTheirRulesAndSortByStatusThenSortOrderAcrossTheLists) {
    Counter(1, 1);
    Counter(3, 2);   // completed
    Counter(13, 1);  // completed, but not among today's dailies
    Counter(12, 1);
    UIAchievementPanel* p = Screen();
    // 3 is complete at 2 of 2 and leads in spite of its SortOrder 3. 2 and 1 are unfinished and
    // follow by SortOrder, 1 before 5.
    EXPECT_EQ(Shown(p->m_StoryAchievementSlotGrid.Get()), (std::vector<int32_t>{3, 2, 1})) << "4 waits for 2's reward";
    // 12 is complete and 11 is not. 13 is complete as well but stays out because it is not in
    // dailyAchievementIdArray.
    EXPECT_EQ(Shown(p->m_DailyAchievementSlotGrid.Get()), (std::vector<int32_t>{12, 11}));
    EXPECT_EQ(Row(p, 1)->m_ProgressText->text(), "12%") << "1 of 8: 12.5 goes to the even neighbour";
    // The fill keeps the exact fraction 1 / 8; only the text is rounded.
    EXPECT_FLOAT_EQ(Row(p, 1)->m_ProgressFillAmount->fillAmount(), 0.125f);
    EXPECT_EQ(Row(p, 3)->m_ProgressText->text(), "100%");
    EXPECT_EQ(Row(p, 1)->m_Title->text(), "Story one");
    struct Groups {
        int32_t id;
        bool cash, goldcoin, exp;
    };
    // One group is lit per row, following the table's ResourceType: cash for 1, goldcoin for 2 and
    // exp for 3.
    for (const Groups& g : {Groups{1, true, false, false}, Groups{2, false, true, false}, Groups{3, false, false, true}}) {
        EXPECT_EQ(Row(p, g.id)->m_CashGroup->activeSelf(), g.cash) << g.id;
        EXPECT_EQ(Row(p, g.id)->m_CrystalGroup->activeSelf(), g.goldcoin) << g.id;
        EXPECT_EQ(Row(p, g.id)->m_ExpGroup->activeSelf(), g.exp) << g.id;
    }
    EXPECT_TRUE(Row(p, 3)->m_AchievementButton->interactable());
    EXPECT_FALSE(Row(p, 1)->m_AchievementButton->interactable());
    // Each of these two tabs has something to claim: 3 among the stories and 12 among the dailies.
    EXPECT_TRUE(p->m_StoryHints->activeSelf());
    EXPECT_TRUE(p->m_DailyHints->activeSelf());
    EXPECT_FALSE(p->m_SpecialHints->activeSelf());
    EXPECT_FALSE(p->m_SpecialTabBtn->gameObject()->activeSelf()) << "no server achievements";

    // Rewarding 2 moves it below the unfinished ones and shows 4 from the next refresh on.
    Counter(2, 2);
    Taken(2);
    p->UpdateAchievement();
    // 3 is still unclaimed and leads. 4 has SortOrder 0 and so comes before 1 with its 5, and the
    // rewarded 2 goes last.
    EXPECT_EQ(Shown(p->m_StoryAchievementSlotGrid.Get()), (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_TRUE(Row(p, 2)->m_Rewarded->activeSelf());
}

// Claims one story and two dailies, then works through the boxes. The cases build on each other,
// so their order matters: the numbers expected are running totals.
TEST_F(AchievementPanelTest, ClaimsPayOnceCountDailyMissionsAndRefreshTheBar) {
    Counter(3, 2);
    Counter(11, 1);
    Counter(12, 1);
    UIAchievementPanel* p = Screen(2);  // the third box has no fly-to effect
    struct Claim {
        const char* what;
        int32_t id;
        int32_t cash, goldcoin;  // afterwards
        int32_t firstBox;        // box 21's counter afterwards
    };
    // Row 3 pays exp, which is why cash and goldcoin both stay at 0 in the first case.
    const Claim claims[] = {
        {"a story achievement counts no mission", 3, 0, 0, 0},
        {"a daily one counts one", 11, 5, 0, 1},
        {"a second press does nothing", 11, 5, 0, 1},
        {"another daily", 12, 10, 0, 2},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.what);
        Row(p, c.id)->OnButtonClicked();
        EXPECT_EQ(Profile()->cash, c.cash);
        EXPECT_EQ(Profile()->goldcoin, c.goldcoin);
        // Box 21 needs one mission and its counter stops there, while box 22 goes on to 2. Hence
        // the expected value is capped at 1 for the first box only.
        EXPECT_EQ(Profile()->getAchievementQuest(21)->_counter, std::min(c.firstBox, 1));
        EXPECT_EQ(Profile()->getAchievementQuest(22)->_counter, c.firstBox);
    }
    // Boxes 21 (1 of 1) and 22 (2 of 2) reached, 23 at 2 of 4.
    EXPECT_EQ(p->m_DailyMissionTextList[0]->text(), "0");
    EXPECT_EQ(p->m_DailyMissionTextList[3]->text(), "4");
    // Red points are indexed by box and the points below by bar position, so index 2 means box 23
    // here but the target of 2 missions in m_DailyMissionPointList.
    EXPECT_TRUE(p->m_DailyMissionRedPointList[0]->activeSelf());
    EXPECT_FALSE(p->m_DailyMissionRedPointList[2]->activeSelf());
    EXPECT_TRUE(p->m_DailyMissionPointList[2]->activeSelf());
    EXPECT_FALSE(p->m_DailyMissionPointList[3]->activeSelf());
    EXPECT_TRUE(p->m_DailyMissionPointList_Blue[3]->activeSelf());
    // 2 missions of the last target, 4, fill half the bar. Counting passed segments would give two
    // thirds instead.
    EXPECT_FLOAT_EQ(p->m_DailyMissionBar->fillAmount(), 0.5f);
    EXPECT_TRUE(p->m_DailyHints->activeSelf()) << "a box to claim";

    // Index 1 is box 22, which pays 60 goldcoin.
    p->OnGetDailyBonusBtnPress(1);
    EXPECT_EQ(Profile()->goldcoin, 60);
    EXPECT_EQ(Profile()->getAchievementQuest(23)->_counter, 2) << "a box counts no mission";
    EXPECT_EQ(p->m_DailyMissionCountList[1]->text(), "<color=grey>x60</color>");
    EXPECT_EQ(p->m_DailyMissionImageList[1]->color(), engine::Color::grey);
    EXPECT_FALSE(p->m_DailyMissionRedPointList[1]->activeSelf());
    // Box 21 is reached but not yet claimed, so its text keeps the plain form without the grey
    // tag.
    EXPECT_EQ(p->m_DailyMissionCountList[0]->text(), "x50");
    p->OnGetDailyBonusBtnPress(1);  // taken: nothing more
    p->OnGetDailyBonusBtnPress(7);  // no such box
    EXPECT_EQ(Profile()->goldcoin, 60);
    // Completes box 23 directly, since the table's dailies of today can supply just two of its
    // four missions.
    Counter(23, 4);
    p->OnGetDailyBonusBtnPress(2);  // paid, its missing fly-to skipped
    EXPECT_EQ(Profile()->getAchievementQuest(23)->_gotReward, true);
}

// Follows the refresh that a claim schedules. With a speed of 1 it is due 0.7 s after the claim.
// The first claim is at 0 s and the second at 0.4 s, so the checks at 0.8 s and 1.2 s fall after
// the first due time and after the second one, 1.1 s.
TEST_F(AchievementPanelTest, AClaimWithATopBarFliesAndRefreshesOnceAfterTheFlight) {
    auto* bar = Bars::TopBar();
    bar->m_CashText = Part<engine::UIText>("CashText", bar->gameObject());
    Counter(3, 2);
    Counter(1, 8);
    UIAchievementPanel* p = Screen();
    UIAchievementSlot* row = Row(p, 3);
    // The delay comes from the claimed row's own effect, so both rows that are pressed need the
    // speed set.
    row->m_GetItemFX->m_Speed = 1.0f;
    Row(p, 1)->m_GetItemFX->m_Speed = 1.0f;
    const auto frames = [](int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.05);
    };
    row->OnButtonClicked();
    EXPECT_EQ(Profile()->goldcoin + Profile()->cash, 0) << "exp only";
    EXPECT_FALSE(p->m_StoryAchievementSlotGrid->m_Vertical) << "scrolling stops during the flight";
    frames(8);                     // 0.4 s
    Row(p, 1)->OnButtonClicked();  // a second claim cancels the first refresh and schedules its own
    EXPECT_EQ(Profile()->cash, 10);
    // One entry per claim: the second claim resumes the counter again although the first refresh
    // has not happened.
    EXPECT_EQ(bar->resumed, (std::vector<int32_t>{7, 7}));
    frames(8);  // 0.8 s after the first claim: its refresh was cancelled
    // Had the first refresh survived, scrolling would have come back at 0.7 s.
    EXPECT_FALSE(p->m_StoryAchievementSlotGrid->m_Vertical);
    frames(8);  // 0.8 s after the second: m_Speed - 0.3 s has passed
    EXPECT_TRUE(p->m_StoryAchievementSlotGrid->m_Vertical);
    // Nothing is left pending, so the two claims ended in a single refresh.
    EXPECT_FALSE(p->IsInvoking("UpdateAchievement"));
}

// The server's achievements arrive after the screen is built, so the first build cannot include
// them and a later showing has to.
TEST_F(AchievementPanelTest, ServerRowsAreMadeOnceAtTheFirstShowingThatFindsThem) {
    UIAchievementPanel* p = Screen();
    const size_t offline = p->AchievementSlotList.size();
    Server(301, "CharGe", 1);
    Server(302, "DrawEgg", 5);
    // Completes 301, which lights the special hint below and puts it ahead of 302 in the list.
    Profile()->getAchievementQuest(301)->_counter = 1;
    // Hiding and showing the object again stands for the player reopening the screen.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(p->AchievementSlotList.size(), offline + 2);
    EXPECT_TRUE(p->m_SpecialTabBtn->gameObject()->activeSelf());
    EXPECT_TRUE(p->m_SpecialHints->activeSelf());
    p->SwitchToSpecialPanel();
    EXPECT_FALSE(p->m_DailyMissionObj->activeSelf());
    // The open tab's button is disabled while the others can still be pressed.
    EXPECT_FALSE(p->m_SpecialTabBtn->interactable());
    EXPECT_TRUE(p->m_DailyTabBtn->interactable());
    EXPECT_EQ(Shown(p->m_SpecialAchievementSlotGrid.Get()), (std::vector<int32_t>{301, 302}));
    Row(p, 301)->OnButtonClicked();
    EXPECT_EQ(Row(p, 301)->m_AchievementAgent->CheckStatus(), S::Rewarded);
    // Box 22 would have room for a mission, so a counter of 0 shows that the claim really counted
    // none.
    EXPECT_EQ(Profile()->getAchievementQuest(22)->_counter, 0) << "a server achievement counts no mission";
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(p->AchievementSlotList.size(), offline + 2) << "never again for the same screen";
}

// The counterpart of the test before: the server's achievements are there before the screen is
// made, so one showing has to be enough.
TEST_F(AchievementPanelTest, TheFirstShowingMakesTheServerRowsAndRollsTheDay) {
    Server(301, "CharGe", 1);
    Profile()->getAchievementQuest(301)->_counter = 1;
    // A reset time in the past makes the day due for a roll when the screen opens. SetUp had put
    // it a day ahead to prevent exactly that.
    Profile()->dailyAchievementResetTime = engine::DateTime::Now().AddDays(-1);
    UIAchievementPanel* p = Screen();
    EXPECT_TRUE(Row(p, 301)) << "the server's row at the first showing";
    EXPECT_TRUE(p->m_SpecialHints->activeSelf());
    EXPECT_GT(Profile()->dailyAchievementResetTime, engine::DateTime::Now()) << "the day rolled";
    // Taken after the server rows were made, so showing the screen again must leave the count
    // unchanged.
    const size_t rows = p->AchievementSlotList.size();
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(p->AchievementSlotList.size(), rows);
}

}  // namespace
