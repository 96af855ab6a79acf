// The token event screen over a stand-in event: the box draw's walk by
// weights, what each exchange charges and grants, short tokens, rewards
// missing, and the clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/Time.h"
#include "engine/ui/RawImage.h"
#include "profile/defs/CharInfo.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"
#include "shop/rewards/UITokenEventPanel.h"
#include "tests/shop/ShopFixture.h"
#include "tests/shop/ShopTexts.h"

namespace {

using shop_test::ShopFixture;

constexpr int32_t kChar = 90001;
constexpr int32_t kShard = 90101;
constexpr int32_t kPrizes[] = {90201, 90202, 90203};

// Each test first puts an event on m_Server with Event, then builds the panel with Screen, which
// reads the event as it is shown. Exchanges are judged by what changes in m_Inv and by the texts
// and popups.
class TokenEventPanelTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        shop_test::LoadTexts();
        m_Char = Char(kChar);
        m_Char->shardItem = engine::Ref<InvItemInfo>(Item(kShard, InvItemClass::MATERIAL, 9999));
        // Shards needed per rarity step. An owned character pays out the sum of the first Rare
        // entries, so Rare 2 gives 5 + 10 = 15.
        m_Char->rareReqShardCount = std::vector<int32_t>{5, 10, 20};
        for (int32_t id : kPrizes) Item(id, InvItemClass::MATERIAL, 999);
    }
    // A running event: the character at 50 tokens, box prizes of weights 5, 3, 2 at 30, 50, 40.
    void Event(bool withChar = true, bool withBoxes = true, int32_t rare = 2) {
        // A fresh event and a fresh list on each call, so a test can call Event in a loop without
        // entries piling up.
        auto event = std::make_shared<TokenEventDetailData>();
        event->Id = 3;
        event->Rules = std::string("Win boss challenges for tokens.");
        event->EndTime = engine::DateTime::Now().AddSeconds(3600);
        m_Server->TokenEventDetail = event;
        m_Server->TokenEventDataList.emplace();
        auto add = [&](const char* type, int32_t id, int32_t cost, int32_t box, int32_t chance) {
            auto reward = std::make_shared<TokenEventItemData>();
            reward->ResourceType = std::string(type);
            reward->ItemOrCharInfoId = id;
            reward->Qty = 1;
            // Rare is set for the character alone; it decides how many shards an owned one turns
            // into.
            reward->Rare = std::string(type) == "char" ? rare : 0;
            reward->CostToken = cost;
            reward->IsBoxItem = box;
            reward->BoxChance = chance;
            m_Server->TokenEventDataList->push_back(reward);
        };
        // The character's chance of 120 must stay out of the box draw because its IsBoxItem is 0.
        // Were it counted, every r up to 120 would land on the character.
        if (withChar) add("char", kChar, 50, 0, 120);
        if (withBoxes) {
            // The costs are neither rising nor falling, so the largest (50), the last (40) and the
            // first (30) can be told apart in the checks.
            add("item", kPrizes[0], 30, 1, 5);
            add("item", kPrizes[1], 50, 1, 3);
            add("item", kPrizes[2], 40, 1, 2);
        }
        if (!withChar && !withBoxes) add("cash", 0, 10, 0, 0);  // a direct exchange that is no character
    }
    // The screen, started and shown; `again`: hidden and shown once more.
    UITokenEventPanel* Screen(bool again = true) {
        engine::GameObject* root = Rect("TokenEventPanel");
        // The root stays inactive while the component is added and its fields are set, so the
        // panel first becomes active with its texts and popup in place.
        root->SetActive(false);
        auto* p = root->AddComponent<UITokenEventPanel>();
        p->m_ModelName = engine::Ref<engine::UIText>(Text("Name", root));
        p->m_EventTimeLeft = engine::Ref<engine::UIText>(Text("Time", root));
        p->m_TokenCount = engine::Ref<engine::UIText>(Text("Tokens", root));
        p->m_ModelTokenCost = engine::Ref<engine::UIText>(Text("CharCost", root));
        p->m_BoxTokenCost = engine::Ref<engine::UIText>(Text("BoxCost", root));
        p->m_TokenIcon.emplace_back(Rect("Icon", root)->AddComponent<engine::RawImage>());
        engine::GameObject* notEnough = Rect("NotEnough", root);
        notEnough->SetActive(false);
        p->m_NotEnoughtTokenPopup = engine::Ref<engine::GameObject>(notEnough);
        root->SetActive(true);
        Frame();
        // Hiding and showing again covers the path of a returning player; with `again` false the
        // caller sees the first showing alone.
        if (again) {
            root->SetActive(false);
            root->SetActive(true);
        }
        return p;
    }
    // Writes the profile's count directly. An open panel is expected to pick the change up by
    // itself.
    void Tokens(int32_t n) { m_Inv->tokenCount = n; }
    int32_t Qty(int32_t id) { return m_Inv->getItemQtyX(id); }
    CharInfo* m_Char = nullptr;
};

TEST_F(TokenEventPanelTest, TheBoxDrawGrantsTheFirstPrizeWhoseWeightReachesWhatIsLeftOfR) {
    Event();
    const auto& rewards = *m_Server->TokenEventDataList;
    // Each box weight is taken off r until one covers the rest. With weights 5, 3, 2, r 6 leaves 1
    // after the first prize, and 1 is within 3, so the second wins. r 9 leaves 1 after two prizes
    // and gives the third; r 11 leaves 3, more than the last 2, so there is no prize. A weight
    // equal to the rest still wins, as r 5 and r 8 show.
    const struct {
        int32_t r;
        int32_t prize;  // 0: none
    } cases[] = {{0, kPrizes[0]}, {5, kPrizes[0]}, {6, kPrizes[1]}, {8, kPrizes[1]}, {9, kPrizes[2]}, {11, 0}};
    for (const auto& c : cases) {
        const TokenEventItemData* prize = UITokenEventPanel::PickBoxPrize(rewards, c.r);
        EXPECT_EQ(prize ? prize->ItemOrCharInfoId : 0, c.prize) << "r " << c.r;
    }
}

TEST_F(TokenEventPanelTest, TheBoxChargesTheLargestCostShowsTheLastAndGrantsOnePrize) {
    Event();
    UITokenEventPanel* p = Screen();
    EXPECT_EQ(Shown(p->m_BoxTokenCost), "40") << "the last box prize's cost";
    EXPECT_EQ(Shown(p->m_ModelTokenCost), "50");
    EXPECT_EQ(Shown(p->m_ModelName), m_Server->TokenEventDataList->front()->GetDisplayName());
    // 49 is above the 40 on screen but below the 50 charged, so a refusal here proves that the
    // largest cost is the one tested.
    Tokens(49);
    p->OnExchangeBoxPressed();
    EXPECT_TRUE(Active(p->m_NotEnoughtTokenPopup.Get()));
    EXPECT_EQ(m_Inv->tokenCount, 49);
    // Closed by hand, so that a popup seen after the next press could only come from that press.
    p->m_NotEnoughtTokenPopup->SetActive(false);
    Tokens(60);
    p->OnExchangeBoxPressed();
    EXPECT_FALSE(Active(p->m_NotEnoughtTokenPopup.Get()));
    // 60 less the largest cost, 50. Charging the shown 40 would leave 20.
    EXPECT_EQ(m_Inv->tokenCount, 10);
    EXPECT_EQ(Shown(p->m_TokenCount), "10") << "the count follows the profile's change";
    // The draw is random, so the test sums the three prizes instead of naming the winner.
    EXPECT_EQ(Qty(kPrizes[0]) + Qty(kPrizes[1]) + Qty(kPrizes[2]), 1);
    EXPECT_EQ(Listed().size(), 1u);
}

TEST_F(TokenEventPanelTest, TheCharacterIsGrantedOnceAndAnOwnedOneTurnsIntoShards) {
    struct Case {
        const char* what;
        bool owned;
        int32_t rare;
        int32_t shards;  // gained
    };
    const Case cases[] = {
        {"new", false, 2, 0},
        {"owned", true, 2, 15},
        {"owned, Rare beyond the listed steps: the highest step", true, 9, 35},
    };
    // The cases share one profile and run in order: the first grants the character, so the later
    // ones find it owned. The guard below adds it only if it is absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event(true, true, c.rare);
        if (c.owned && !m_Inv->getCharAttrib(kChar)) m_Inv->addCharAttrib(m_Char, 1, 1, 1, false);
        UITokenEventPanel* p = Screen();
        // Shards from earlier cases stay in the profile, so the gain is measured from this
        // starting amount.
        const int32_t shards = Qty(kShard);
        Tokens(60);
        p->OnExchangeCharPressed();
        EXPECT_EQ(m_Inv->tokenCount, 10);
        EXPECT_TRUE(m_Inv->getCharAttrib(kChar));
        EXPECT_EQ(Qty(kShard) - shards, c.shards);
        // A new character adds no line to the reward list; an owned one is listed as its shards
        // and not as a character.
        EXPECT_EQ(Listed(), c.shards ? std::vector<std::string>{"item " + std::to_string(kShard) + " " + std::to_string(c.shards)}
                                     : std::vector<std::string>{});
        CloseConfirm();
    }
}

TEST_F(TokenEventPanelTest, WithoutACharacterOrBoxPrizesTheButtonsDoNothing) {
    // The event still holds one cash exchange, so the list is not empty, but nothing in it is a
    // character or a box prize.
    Event(false, false);
    UITokenEventPanel* p = Screen();
    // More than the 10 tokens the cash entry costs, so an unchanged count cannot be put down to a
    // shortage.
    Tokens(100);
    p->OnExchangeCharPressed();
    p->OnExchangeBoxPressed();
    EXPECT_EQ(m_Inv->tokenCount, 100);
    EXPECT_FALSE(Active(p->m_NotEnoughtTokenPopup.Get()));
    EXPECT_EQ(Confirmed(), "");
    p->ShowTokenHints();
    EXPECT_EQ(Confirmed(), "Win boss challenges for tokens.") << "the rules as sent";
}

TEST_F(TokenEventPanelTest, EveryShowingShowsTheEventTheFirstToo) {
    Event();
    // Set before the screen exists, so the count must be read on showing and not only when the
    // profile changes.
    Tokens(60);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "shown again" : "first showing");
        UITokenEventPanel* p = Screen(again);
        Frame();
        EXPECT_EQ(Shown(p->m_TokenCount), "60");
        EXPECT_EQ(Shown(p->m_ModelTokenCost), "50");
        EXPECT_EQ(Shown(p->m_BoxTokenCost), "40");
        EXPECT_NE(Shown(p->m_EventTimeLeft), "") << "the clock runs";
    }
}

TEST_F(TokenEventPanelTest, TheClockRunsOnUnscaledTimeAndStopsAtTheFirstFrameWithoutTimeLeft) {
    Event();
    m_Server->TokenEventDetail->EndTime = engine::DateTime::Now().AddSeconds(1);
    const float scale = engine::Time::timeScale();
    // With the scale at 0, a countdown fed by scaled time would stand still and the check after
    // the 90 frames would fail.
    engine::Time::SetTimeScale(0);  // a paused game: the clock goes on
    UITokenEventPanel* p = Screen();
    EXPECT_TRUE(UITokenEventPanel::IsRunningActivity());
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(Shown(p->m_EventTimeLeft), UITokenEventPanel::TimeLeftText(0));
    // A marker text: if the clock were still writing, the next frame would overwrite it.
    p->m_EventTimeLeft->SetText("stopped");
    Frame();
    EXPECT_EQ(Shown(p->m_EventTimeLeft), "stopped");
    // Moves the current time past EndTime. The panel is still open, so the check follows the
    // event's end and not whether the screen is shown.
    SetNow(engine::DateTime::Now().AddSeconds(2));
    EXPECT_FALSE(UITokenEventPanel::IsRunningActivity()) << "ended while the screen is open";
    // The scale is static state, so it is put back here. The checks above are EXPECTs, which do
    // not leave the test early, so this line is reached even when one fails.
    engine::Time::SetTimeScale(scale);
    const std::string text = UITokenEventPanel::TimeLeftText(3725.5f);
    // 3725.5 s is 1 h (3600), 2 min (120) and 5.5 s; the half second is dropped. Minutes and
    // seconds get two digits, the hour no leading zero. Only the last eight characters are
    // compared, which leaves the wording before them free.
    EXPECT_EQ(text.substr(text.size() - 8), " 1:02:05") << text;
}

}  // namespace
