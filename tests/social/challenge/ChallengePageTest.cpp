// The friend-challenge event page in the real main menu against a stand-in
// friend server: the event's window and plays, the reset on a new event,
// the overlays and the retry, and the shop slots' prices and purchases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time/Clock.h"
#include "foundation/text/CompositeFormat.h"
#include "tests/social/challenge/ChallengeFixture.h"
#include "ui/popups/PopupBlockInputPanel.h"

namespace challenge_test {
namespace {

// The tests set a reply, then load or reload the page. OpenPage and ReloadPage return once a
// "challenge:" line has arrived, so the checks after them see a handled reply.
class UIFriendChallengeMainPanelTest : public ChallengeFixture {};

// The columns are those of Event()'s itemList header: the first row sells 2 of item 4001 under
// Index 1 for 50 points, the second 1 of it for a crystal, the third 500 cash for 10 points.
const char* kThreeOffers = R"(["item",4001,2,1,50,0],["item",4001,1,2,0,1],["cash",0,500,3,10,0])";

TEST_F(UIFriendChallengeMainPanelTest, TheEventWindowDecidesTheTextAndTheButton) {
    // The profile already knows event 7, so the replies below are not taken for a new event, which
    // would reset the plays used.
    m_Inv->friendChallengeUniqueId = 7;
    OpenPage(Event("[7,-60,3600,3]", kThreeOffers));
    // A detail row holds the id, the seconds to the start and to the end, and the plays allowed.
    // Running needs a start below zero: at exactly 0 the event is neither running nor still to
    // come, and shows as over. Plays left stop at 0, so 3 allowed and 5 used gives 0, not -2.
    struct Case {
        const char* name;
        std::string detail;
        int32_t used;
        const char* state;
        bool button;
        int64_t playsLeft;  // for the running text
    } cases[] = {
        {"running", "[7,-60,3600,3]", 0, "running", true, 3},
        {"running, every play used", "[7,-60,3600,3]", 3, "running", false, 0},
        {"running, more used than allowed", "[7,-60,3600,3]", 5, "running", false, 0},
        {"running, no plays at all", "[7,-60,3600,0]", 0, "running", false, 0},
        {"starting in a day", "[7,86400,90000,3]", 0, "not started", false, 0},
        {"over", "[7,-7200,-60,3]", 0, "over", false, 0},
        {"starting this very moment", "[7,0,3600,3]", 0, "over", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the reload, because the reply's handling works out the plays left and the
        // button from it.
        m_Inv->friendChallengeCount = c.used;
        ReloadPage(Event(c.detail, kThreeOffers));
        EXPECT_EQ(m_Page->State(), c.state);
        EXPECT_EQ(Shown(m_Page->m_SelectFriendBtn), c.button);
        EXPECT_FALSE(Shown(m_Page->m_RetryConnectionPanel));
        EXPECT_FALSE(Shown(m_Page->m_NotOpenedPanel));
        const engine::DateTime now = engine::DateTime::Now();
        std::string expected;
        if (std::string(c.state) == "running") {
            const engine::DateTime end = now.AddSeconds(3600);
            // The end is shown as a clock time, from the reply's 3600 seconds added to the present
            // time.
            expected = CompositeFormat::Format(Extra(UIFriendChallengeMainPanel::kRunningText), c.playsLeft, end.Hour(),
                                               end.Minute());
        } else if (std::string(c.state) == "not started") {
            // A start may fall on another day, so this text takes the month and day as well as the
            // time.
            const engine::DateTime start = now.AddSeconds(86400);
            expected = CompositeFormat::Format(Extra(UIFriendChallengeMainPanel::kNotStartedText), start.Month(),
                                               start.Day(), start.Hour(), start.Minute());
        } else {
            expected = Extra(UIFriendChallengeMainPanel::kOverText);
        }
        EXPECT_EQ(m_Page->m_DetailText->text(), expected);
        EXPECT_EQ(m_Inv->friendChallengeCount, c.used);  // the same event keeps its plays
    }
}

TEST_F(UIFriendChallengeMainPanelTest, ANewEventResetsThePlaysCoolDownAndPurchases) {
    // An id other than the reply's 7 is what sets off the reset; the values below are all
    // non-empty so that clearing them can be seen.
    m_Inv->friendChallengeUniqueId = 6;
    m_Inv->friendChallengeCount = 3;
    m_Inv->friendChallengeCoolDownList = {std::string("100007")};
    m_Inv->friendChallengePurchasedList = {1, 2};
    m_Inv->challengePoint = 40;
    m_Inv->challengeCrystal = 2;
    OpenPage(Event("[7,-60,3600,3]", kThreeOffers));
    EXPECT_EQ(m_Inv->friendChallengeUniqueId, 7);
    EXPECT_EQ(m_Inv->friendChallengeCount, 0);
    EXPECT_TRUE(m_Inv->friendChallengeCoolDownList.empty());
    EXPECT_TRUE(m_Inv->friendChallengePurchasedList.empty());
    EXPECT_EQ(m_Inv->challengePoint, 40);  // the resources are the player's, not the event's
    EXPECT_EQ(m_Page->m_FCPointText->text(), "40");
    EXPECT_EQ(m_Page->m_FCCrystalText->text(), "2");
    // Saved() writes the profile itself before reading it back, so this shows that the reset
    // values survive a save and load, not that the page saved them.
    const Inventory* saved = Saved();
    EXPECT_EQ(saved->friendChallengeUniqueId, 7);
    EXPECT_EQ(saved->friendChallengeCount, 0);
    EXPECT_TRUE(saved->friendChallengeCoolDownList.empty());
    EXPECT_TRUE(saved->friendChallengePurchasedList.empty());
    // OpenPage clears the lines just before it shows the page, so a single line means one handled
    // reply. With no play used, 3 of 3 are left.
    ASSERT_EQ(m_Lines.size(), 1u);
    EXPECT_EQ(m_Lines[0], "challenge: event 7 running, plays 3/3, points 40 crystals 2, offers 3");
    // The counters follow the profile while the page shows.
    m_Inv->addQuantityResource(Inventory::QuantityResourceEnum::FC_CRYSTAL, 3, "test");
    // 2 + 3 = 5, with no reload between the change and the check.
    EXPECT_EQ(m_Page->m_FCCrystalText->text(), "5");
}

TEST_F(UIFriendChallengeMainPanelTest, OverlaysLeaveTheButtonAndTheRetryReloadsTwoSecondsLater) {
    OpenPage(Event("[7,-60,3600,3]", kThreeOffers));
    ASSERT_TRUE(Shown(m_Page->m_SelectFriendBtn));
    // A reply that carries a status but no open event means "not open"; one without a status
    // counts as a failed answer and offers the retry. That row stays last because the retry part
    // below starts from its overlay.
    struct Case {
        const char* name;
        std::string doc;
        const char* state;
    } cases[] = {
        {"no detail row", Event(""), "not open"},
        {"another status", R"({"status":"CLOSED"})", "not open"},
        {"no status", R"({"detailList":[]})", "retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadPage(c.doc);
        EXPECT_EQ(m_Page->State(), c.state);
        EXPECT_EQ(m_Page->m_DetailText->text(), "");
        EXPECT_EQ(Shown(m_Page->m_NotOpenedPanel), std::string(c.state) == "not open");
        EXPECT_EQ(Shown(m_Page->m_RetryConnectionPanel), std::string(c.state) == "retry");
        // Neither overlay touches the button, so it keeps the state the running event gave it when
        // the page opened.
        EXPECT_TRUE(Shown(m_Page->m_SelectFriendBtn));  // as it was
        EXPECT_FALSE(PopupPanel::Instance()->GetBlockInputPanel()->IsDisplay());
    }
    // The retry: blocked at once, reloaded 2 s later, the overlay gone with a good reply.
    Answer(Event("[7,-60,3600,3]", kThreeOffers));
    // Cleared before the press, so the wait below ends on the retried reply and not on an older
    // line.
    m_Lines.clear();
    const size_t requests = m_Server->CountOf(backendpeer::BackendServer::kFriendSystem);
    const double pressed = engine::Clock::ElapsedSeconds();
    m_Page->RetryConnection();
    EXPECT_TRUE(PopupPanel::Instance()->GetBlockInputPanel()->IsDisplay());
    // The reload comes only after the delay, so the wait gets its own limit of 300 frames.
    ASSERT_GE(FramesUntil([&] { return !m_Lines.empty(); }, 300), 0);
    EXPECT_GE(engine::Clock::ElapsedSeconds() - pressed, UIFriendChallengeMainPanel::kRetrySeconds);
    // Exactly one more request: the press must not send one at once and another after the delay.
    EXPECT_EQ(m_Server->CountOf(backendpeer::BackendServer::kFriendSystem), requests + 1);
    EXPECT_EQ(m_Page->State(), "running");
    EXPECT_FALSE(Shown(m_Page->m_RetryConnectionPanel));
    EXPECT_FALSE(PopupPanel::Instance()->GetBlockInputPanel()->IsDisplay());
    // The request: the event type, the channel and the version, unsigned.
    const backendpeer::BackendRequest last = m_Server->Log().back();
    EXPECT_EQ(last.type, "getFriendChallengeDetail");
    // The whole key list is compared in order, so an added, missing or moved parameter fails here.
    EXPECT_EQ(last.keys, (std::vector<std::string>{"type", "channelId", "versionCode"}));
}

TEST_F(UIFriendChallengeMainPanelTest, OfferIGoesToSlotIAndSlotsWithoutOfferHide) {
    // Four offers for three slots: the surplus one must be dropped without disturbing the others.
    OpenPage(Event("[7,-60,3600,3]", R"(["item",4001,1,1,5,0],["item",4001,1,2,5,0],["item",4001,1,3,5,0],["item",4001,1,4,5,0])"));
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Shown(Slot(i)));
        EXPECT_EQ(Slot(i)->m_ItemData->Index, int32_t(i + 1));  // the fourth has no slot
    }
    // Index 9 still lands in the first slot: the place in the reply picks the slot, while Index
    // names the offer.
    ReloadPage(Event("[7,-60,3600,3]", R"(["item",4001,1,9,5,0])"));
    EXPECT_TRUE(Shown(Slot(0)));
    EXPECT_FALSE(Shown(Slot(1)));  // no offer of the last load stays on sale
    EXPECT_FALSE(Shown(Slot(2)));
    EXPECT_EQ(m_Lines.back(), "challenge: event 7 running, plays 3/3, points 0 crystals 0, offers 1");
}

class UIFriendChallengeBuyItemSlotTest : public ChallengeFixture {};

// Offers are handed straight to one slot with UpdateData, so each row tests the slot's own display
// and purchase rules without another server reply.
TEST_F(UIFriendChallengeBuyItemSlotTest, PricesPurchasesAndOffersThatCannotBeBought) {
    OpenPage(Event("[7,-60,3600,3]", kThreeOffers));
    // Gives item 4001 a definition so that it can be bought; 9999 gets none, and its row must be
    // refused.
    social_defs::Item(*m_Inv, 4001);
    UIFriendChallengeBuyItemSlot* slot = Slot(0);
    const auto offer = [](const char* type, int32_t id, int32_t qty, int32_t index, int32_t point, int32_t crystal) {
        auto o = std::make_shared<FriendChallengeItemData>();
        o->ResourceType = std::string(type);
        o->ItemOrCharInfoId = id;
        o->Qty = qty;
        o->Index = index;
        o->CostPoint = point;
        o->CostCrystal = crystal;
        return o;
    };
    // Each row starts with 100 points and 3 crystals. The offer with both prices shows just the
    // crystal's "1", yet buying it leaves 70 points and 2 crystals. Index 0 is a valid entry in
    // the purchased list, not a mark for "none".
    struct Case {
        const char* name;
        std::shared_ptr<FriendChallengeItemData> offer;
        std::vector<int32_t> bought;  // before the press
        bool shown, crystalMark, pointMark;
        const char* cost;
        bool buys;
        const char* popup;  // Popup text index shown, "" none
    } cases[] = {
        {"points only", offer("item", 4001, 2, 1, 50, 0), {}, true, false, true, "50", true, ""},
        {"both prices: the crystal shows, both are charged", offer("item", 4001, 1, 2, 30, 1), {}, true, true, false, "1",
         true, ""},
        {"bought already", offer("item", 4001, 1, 3, 5, 0), {3}, true, false, true, "5", false, ""},
        {"bought already under Index 0", offer("item", 4001, 1, 0, 5, 0), {0}, true, false, true, "5", false, ""},
        {"not an item", offer("cash", 0, 500, 4, 10, 0), {}, true, false, true, "10", false, ""},
        {"an item outside the table", offer("item", 9999, 1, 5, 10, 0), {}, true, false, true, "10", false, ""},
        {"no quantity", offer("item", 4001, 0, 6, 10, 0), {}, true, false, true, "10", false, ""},
        {"no price: hidden", offer("item", 4001, 1, 7, 0, 0), {}, false, false, false, "", false, ""},
        {"too dear", offer("item", 4001, 1, 8, 500, 0), {}, true, false, true, "500", false, "62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Inv->friendChallengePurchasedList = c.bought;
        m_Inv->challengePoint = 100;
        m_Inv->challengeCrystal = 3;
        // Read anew for each row, because items bought in earlier rows stay in the profile.
        const int32_t items = m_Inv->getItemQtyX(4001);
        m_Lines.clear();
        slot->UpdateData(c.offer);
        EXPECT_EQ(Shown(slot), c.shown);
        // An offer without any price hides the slot, so there is nothing to press or compare.
        if (!c.shown) continue;
        EXPECT_EQ(Shown(slot->m_ChallengeCrystalImg), c.crystalMark);
        EXPECT_EQ(Shown(slot->m_ChallengePointImg), c.pointMark);
        EXPECT_EQ(slot->m_CostText->text(), c.cost);
        EXPECT_EQ(slot->m_Qty->text(), "x" + std::to_string(c.offer->Qty));
        // A row's list holds nothing but its own offer's Index, so a non-empty list means this
        // offer is sold.
        const bool wasBought = !c.bought.empty();
        // The buy button depends on the purchase record alone: an offer that is too dear or not an
        // item still shows it, and the press does the refusing.
        EXPECT_EQ(Shown(slot->m_Buy), !wasBought);
        EXPECT_EQ(Shown(slot->m_Purchased), wasBought);
        // Called directly, even where the button is hidden, so the handler itself must refuse an
        // offer already bought.
        slot->OnBuyButtonClicked();
        Step();
        EXPECT_EQ(m_Inv->challengePoint, 100 - (c.buys ? c.offer->CostPoint : 0));
        EXPECT_EQ(m_Inv->challengeCrystal, 3 - (c.buys ? c.offer->CostCrystal : 0));
        EXPECT_EQ(m_Inv->getItemQtyX(4001), items + (c.buys ? c.offer->Qty : 0));
        EXPECT_EQ(m_Inv->friendChallengePurchasedList.size(), c.bought.size() + (c.buys ? 1 : 0));
        // The saved copy must agree on price, record and goods together, or a reload could bring
        // back a spent price or an offer already bought.
        const Inventory* saved = Saved();
        EXPECT_EQ(saved->challengePoint, m_Inv->challengePoint);
        EXPECT_EQ(saved->challengeCrystal, m_Inv->challengeCrystal);
        EXPECT_EQ(saved->friendChallengePurchasedList, m_Inv->friendChallengePurchasedList);
        EXPECT_EQ(saved->getItemQtyX(4001), m_Inv->getItemQtyX(4001));
        if (c.buys) {
            EXPECT_TRUE(Shown(slot->m_Purchased));
            EXPECT_FALSE(Shown(slot->m_Buy));
            EXPECT_EQ(slot->m_Purchased->text(), Extra(UIFriendChallengeBuyItemSlot::kBoughtText));
            EXPECT_EQ(m_Lines, (std::vector<std::string>{"challenge: offer " + std::to_string(c.offer->Index) + " bought"}));
            ConfirmPanel* got = Confirm();
            EXPECT_TRUE(got && got->IsDisplay() && got->m_HasResources);
            // Takes the reward popup away, so that the empty result below speaks for the second
            // press alone.
            TakePopup();
            // A second press buys nothing more.
            slot->OnBuyButtonClicked();
            EXPECT_EQ(m_Inv->getItemQtyX(4001), items + c.offer->Qty);
            EXPECT_EQ(TakePopup(), "");
        } else {
            // Only the offer that is too dear explains itself with a popup; the other refusals are
            // silent. The first character is tested because std::stoi throws on text without a
            // number.
            EXPECT_EQ(TakePopup(), *c.popup ? PopupText(std::stoi(c.popup)) : "");
            EXPECT_TRUE(m_Lines.empty());
        }
    }
}

}  // namespace
}  // namespace challenge_test
