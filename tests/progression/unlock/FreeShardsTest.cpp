// The free shards by rewarded video: the group's condition and label, the
// button's video requests and gifts, and the counter the video raises.

#include <memory>

#include "UnlockFixture.h"

namespace progression_test {
namespace {

using FreeShards = UnlockFixture;

// Presses the unlock panel's free button against a scripted advert wrapper and checks two
// counters: videos watched to the end and gifts paid. The gift at list index k is due at 10 x (k +
// 1) videos, and the number already paid is the index of the next one. A press pays that gift if
// the watched count has reached it and otherwise asks for a video, whose reward raises the count.
// Paying does not lower the watched count.
TEST_F(FreeShards, RewardRaisesCounterOnce) {
    Def(1057, 3);
    m_Panel->SetSelectedCharInfo(1057);
    ASSERT_EQ(Shown(), "m_AdFreeUnlockGroup,m_GachaUnlockGroup");
    m_Panel->OnAdFreePressed();
    EXPECT_EQ(m_Mob->videosAsked, 1);
    EXPECT_EQ(m_Inv->adMobGiftCounter, 1);
    EXPECT_EQ(m_Inv->adMobGiftGetCount, 0);
    EXPECT_NE(Text(m_Panel->m_AdFreeSeenCountTxt).find("1/10"), std::string::npos);  // the refreshed label counts it
    m_Mob->watchToEnd = false;  // closed before its reward
    m_Panel->OnAdFreePressed();
    EXPECT_EQ(m_Mob->videosAsked, 2);
    EXPECT_EQ(m_Inv->adMobGiftCounter, 1);
}

TEST_F(FreeShards, EachPressPlaysAVideoOrPaysTheNextGiftInListOrder) {
    for (const int32_t id : {1057, 1082, 1074}) Def(id, 3);
    Item(4133, InvItemClass::MATERIAL, 9999);
    Item(4141, InvItemClass::MATERIAL, 9999);
    struct Case {
        const char* what;
        int32_t counter, paid;
        bool ownsNext;  // the next gift's character (1082) is owned at rarity 3
        int32_t videos, item, qty;  // videos asked, item and quantity paid (0: none)
    };
    // With 1 paid, the next gift is index 1, due at 20 videos: 25 pays and 19 asks for another
    // video. Exactly 20 is enough, and owning the character turns 50 shards into 80. The last case
    // has 500 videos, so the end of the list is what stops it.
    const Case cases[] = {
        {"25 watched, 1 paid: gift 1 at once", 25, 1, false, 0, 4133, 50},
        {"19 watched, 1 paid: a video", 19, 1, false, 1, 0, 0},
        {"owned: its next rarity's shards", 20, 1, true, 0, 4133, 80},
        {"29 paid: nothing", 500, 29, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Items and characters from the case before would add to the quantities or count as owned.
        m_Inv->invItemDataArray.clear();
        m_Inv->charAttribArray.clear();
        if (c.ownsNext) m_Inv->addCharAttrib(m_Inv->charInfoRes->getCharInfo(1082), 3, 0, 1, false);
        m_Inv->adMobGiftCounter = c.counter;
        m_Inv->adMobGiftGetCount = c.paid;
        m_Mob->videosAsked = 0;
        // A video that is asked for earns nothing here, so the watched count must stay the same in
        // all four cases.
        m_Mob->watchToEnd = false;
        m_Panel->SetSelectedCharInfo(1074);  // the shown character does not choose the gift
        m_Panel->OnAdFreePressed();
        EXPECT_EQ(m_Mob->videosAsked, c.videos);
        EXPECT_EQ(m_Inv->getItemQtyX(4133), c.qty);
        EXPECT_EQ(m_Inv->getItemQtyX(4141), 0);
        EXPECT_EQ(m_Inv->adMobGiftGetCount, c.paid + (c.item ? 1 : 0));
        EXPECT_EQ(m_Inv->adMobGiftCounter, c.counter);
    }
}

TEST_F(FreeShards, TheGroupShowsOnlyForListedRobotsWithAVideoTheRuleAndGiftsLeft) {
    for (const int32_t id : {1074, 1001}) Def(id, 3)->hideDrawEggBtn = true;
    struct Case {
        const char* what;
        int32_t id, paid, dayMax;
        bool ready;
        bool shown;
    };
    // The label's threshold comes from the shown robot's place in the list: 1074 is at index 2, so
    // it stays 30 whether 0 or 5 gifts are paid.
    const Case cases[] = {
        {"listed robot", 1074, 0, -1, true, true},
        {"any number paid, the same threshold", 1074, 5, -1, true, true},
        {"not listed", 1001, 0, -1, true, false},
        {"no video ready", 1074, 0, -1, false, false},
        {"the day's maximum reached", 1074, 0, 0, true, false},
        {"after the 29th gift", 1074, 29, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rule(c.dayMax);
        m_Inv->adMobGiftGetCount = c.paid;
        // The digit 7 does not occur in 30, so finding it proves that the label shows the watched
        // count.
        m_Inv->adMobGiftCounter = 7;
        m_Mob->ready = c.ready;
        m_Mob->videosAsked = 0;
        m_Panel->SetSelectedCharInfo(c.id);
        EXPECT_EQ(m_Panel->m_AdFreeUnlockGroup->activeSelf(), c.shown);
        if (c.shown) {
            const std::string label = Text(m_Panel->m_AdFreeSeenCountTxt);
            EXPECT_NE(label.find('7'), std::string::npos) << label;
            EXPECT_NE(label.find("30"), std::string::npos) << label;  // index 2: 10 x 3
        }
        // The rule has to hold back the press itself too, not just hide the group.
        if (c.dayMax == 0) {
            m_Panel->OnAdFreePressed();
            EXPECT_EQ(m_Mob->videosAsked, 0);
        }
    }
}

}  // namespace
}  // namespace progression_test
