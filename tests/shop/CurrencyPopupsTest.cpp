// The cash page (its packs, the first-purchase mark, the top bar's counters
// and the result one frame later), the buy popup's pack choice and purchase,
// the king-level notice and the super-shard exchange.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/ui/Slider.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/InvItemData.h"
#include "shop/mall/UICashPanel.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "shop/popups/PopupExchangePanel.h"
#include "tests/shop/ShopFixture.h"
#include "tutorial/core/UITutorSystem.h"

namespace shop_test {
namespace {

// BuyPopup has a member of the same name that hides this one, so its tests must call
// ::shop_test::Popup.
std::string Popup(int32_t index) { return TextResLang::get(TextResGroupEnum::Popup, index); }

// A purchase takes three steps here: BuyItemmall opens the confirmation, Accept() presses OK, and
// a Frame() later the result of a successful purchase is shown in the same panel.
class CashPage : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        m_Bar = Popups::TopBar();
        engine::GameObject* go = Rect("ShopCash");
        // Inactive until the mark is assigned, so that the page finds it when it is first enabled.
        go->SetActive(false);
        m_Page = go->AddComponent<UICashPanel>();
        m_Page->m_BigSlotFirstBuyImage = engine::Ref<engine::GameObject>(Rect("FirstBuy", go));
        go->SetActive(true);
        Frame();
    }
    // Presses OK on the shown purchase confirmation.
    void Accept() {
        ConfirmPanel* confirm = m_Hub->GetConfirmPanel();
        // A fatal assertion in a helper leaves just the helper: the test goes on, but OK is not
        // pressed on a hidden panel.
        ASSERT_TRUE(confirm->IsDisplay());
        confirm->OnButton(1);
    }
    popups_test::RecordingTopBar* m_Bar = nullptr;
    UICashPanel* m_Page = nullptr;
};

TEST_F(CashPage, AnIndexOutsideThePacksDoesNothing) {
    // 4 is the last pack used on this page, so 5 is one past the end and -1 lies before the start.
    for (int32_t index : {5, -1}) {
        m_Page->BuyItemmall(index);
        EXPECT_FALSE(m_Hub->GetConfirmPanel()->IsDisplay()) << index;
    }
}

TEST_F(CashPage, ABoughtFifthPackHidesTheMarkAtOnceAndShowsItsResultAFrameLater) {
    EXPECT_TRUE(Active(m_Page->m_BigSlotFirstBuyImage.Get()));
    // Exactly the price, so the purchase must also work when it empties the balance.
    m_Inv->goldcoin = 50;
    m_Page->BuyItemmall(4);  // "cash5": 10 000 cash for 50 goldcoin
    Accept();
    EXPECT_EQ(m_Inv->cash, 10000);
    EXPECT_FALSE(Active(m_Page->m_BigSlotFirstBuyImage.Get()));
    EXPECT_EQ(m_Bar->paused, std::vector<int32_t>{7});
    EXPECT_EQ(m_Bar->resumed, std::vector<int32_t>{2});
    EXPECT_FALSE(m_Hub->GetConfirmPanel()->IsDisplay());  // the confirmation closed; the result waits
    Frame();
    EXPECT_EQ(Confirmed(), Popup(6));
}

// 9 goldcoin do not cover pack 0. The balance stays as it was, and the first-purchase mark remains
// because nothing was bought.
TEST_F(CashPage, ARefusedPackShowsItsStatusAndPutsTheCountersBack) {
    m_Inv->goldcoin = 9;
    m_Page->BuyItemmall(0);
    // Read after the confirmation has opened, so only the updates caused by pressing OK are
    // counted.
    const int before = m_Bar->forceUpdates;
    Accept();
    EXPECT_EQ(m_Inv->goldcoin, 9);
    EXPECT_EQ(m_Bar->paused, std::vector<int32_t>{7});
    // After a refusal there is no resume; the paused counter is brought back by the forced update
    // checked next.
    EXPECT_TRUE(m_Bar->resumed.empty());
    EXPECT_GT(m_Bar->forceUpdates, before + 1);  // the click's own jump, then the page's
    EXPECT_TRUE(Active(m_Page->m_BigSlotFirstBuyImage.Get()));
}

class BuyPopup : public ShopFixture {
protected:
    PopupBuyPanel* Popup() {
        PopupBuyPanel* popup = m_Hub->GetBuyPanel();
        // PopupBuyCash shows the hub's own instance, so its parts are attached to that object
        // before it is opened. Without them the popup would have nothing to switch between.
        for (const char* name : {"CashPanel", "Cash1", "Cash2", "Cash2Yellow", "Cash4"}) {
            engine::GameObject* go = Rect(name, popup->gameObject());
            if (std::string(name) == "CashPanel") popup->m_CashPanel = engine::Ref<engine::GameObject>(go);
            if (std::string(name) == "Cash1") popup->m_Cash1 = engine::Ref<engine::GameObject>(go);
            if (std::string(name) == "Cash2") popup->m_Cash2 = engine::Ref<engine::GameObject>(go);
            if (std::string(name) == "Cash2Yellow") popup->m_Cash2Yellow = engine::Ref<engine::GameObject>(go);
            if (std::string(name) == "Cash4") popup->m_Cash4 = engine::Ref<engine::GameObject>(go);
        }
        return popup;
    }
};

TEST_F(BuyPopup, FewGoldcoinOfferTheSmallPacksAndABuyKeepsThePopupOpen) {
    PopupBuyPanel* popup = Popup();
    struct Case {
        int32_t goldcoin;
        bool small;
    };
    // The two sides of the limit: 299 still offers the small packs, 300 the large ones.
    for (const Case c : {Case{299, true}, Case{300, false}}) {
        SCOPED_TRACE(c.goldcoin);
        m_Inv->goldcoin = c.goldcoin;
        m_Hub->PopupBuyCash();
        EXPECT_TRUE(Active(popup->m_CashPanel.Get()));
        EXPECT_EQ(Active(popup->m_Cash1.Get()), c.small);
        EXPECT_EQ(Active(popup->m_Cash2Yellow.Get()), c.small);
        EXPECT_EQ(Active(popup->m_Cash2.Get()), !c.small);
        EXPECT_EQ(Active(popup->m_Cash4.Get()), !c.small);
    }
    popup->BuyCash(1);  // 1 000 cash for 10 goldcoin
    // The loop left 300 goldcoin from its last case, and the pack costs 10.
    EXPECT_EQ(m_Inv->goldcoin, 290);
    EXPECT_EQ(m_Inv->cash, 1000);
    EXPECT_EQ(Confirmed(), ::shop_test::Popup(6));
    EXPECT_TRUE(popup->IsDisplay());
}

// Covers the king-level notice and the exchange of super shards for a character's shards. The
// exchange tests share one pattern: stock the inventory, Open() a character, move the slider,
// press the button, then check both quantities, m_Ran and whether the popup closed.
class Notices : public ShopFixture {
protected:
    // Supplies the two popups these tests need. Their fields are filled on the templates, so what
    // the hub hands out is already wired.
    std::vector<PopupBase*> MoreTemplates() override {
        auto* king = Popups::Template<KingLevelBuyPanel>("KingLevelBuyPanel");
        king->m_Text = engine::Ref<engine::UIText>(Text("Text", king->gameObject()));
        auto* exchange = Popups::Template<PopupExchangePanel>("ExchangeSuperShardPanel");
        engine::GameObject* root = exchange->gameObject();
        for (auto field : {&PopupExchangePanel::m_MinText, &PopupExchangePanel::m_MaxText,
                           &PopupExchangePanel::m_SuperShardCount, &PopupExchangePanel::m_ExchangeText_Shard})
            exchange->*field = engine::Ref<engine::UIText>(Text("Text", root));
        auto* slider = Rect("Slider", root)->AddComponent<engine::Slider>();
        // One step of the slider is one shard, so fractions must not occur.
        slider->SetWholeNumbers(true);
        exchange->m_Slider = engine::Ref<engine::Slider>(slider);
        return {king, exchange};
    }
    void SetUp() override {
        // The hub has to exist before its panels can be fetched.
        ShopFixture::SetUp();
        m_King = m_Hub->GetKingLevelBuyPanel();
        m_Exchange = m_Hub->GetExchangeShardPanel();

        m_SuperShard = Item(4251, InvItemClass::MATERIAL, 999);  // the element PIERCE's super shard
        // The maximum of 10 is kept small so that a test can fill the stack with a few shards.
        m_Shard = Item(5003, InvItemClass::CHAR_SHARD, 10);
        m_Robot = Char(1003);
        m_Robot->defaultDamageElementType = DamageElementType::PIERCE;
        // Ten super shards make one shard.
        m_Robot->superShardExchangeRate = 10;
        m_Robot->shardItem = engine::Ref<InvItemInfo>(m_Shard);
        // Shares the shard item with the other character, so the element is what sets the two
        // apart.
        m_Plain = Char(1009);  // element NONE
        m_Plain->superShardExchangeRate = 10;
        m_Plain->shardItem = engine::Ref<InvItemInfo>(m_Shard);
    }
    void Open(int32_t charId) {
        // Reset per opening, so m_Ran tells whether the action of this opening has run.
        m_Ran = 0;
        m_Hub->PopupExchangeShardPanel(charId, PopupPanel::Action([this] { ++m_Ran; }));
    }
    // Joins the texts and the slider's limits in one string, so a single comparison shows whether
    // they agree. The limits are floats and are cast to int for a plain form such as "1..3 slider
    // 1..3".
    std::string Range() const {
        return m_Exchange->m_MinText->text() + ".." + m_Exchange->m_MaxText->text() + " slider " +
               std::to_string(int(m_Exchange->m_Slider->minValue())) + ".." +
               std::to_string(int(m_Exchange->m_Slider->maxValue()));
    }
    KingLevelBuyPanel* m_King = nullptr;
    PopupExchangePanel* m_Exchange = nullptr;
    InvItemInfo* m_SuperShard = nullptr;
    InvItemInfo* m_Shard = nullptr;
    CharInfo* m_Robot = nullptr;
    CharInfo* m_Plain = nullptr;
    int m_Ran = 0;
};

TEST_F(Notices, TheKingLevelNoticeShowsItsTextAndItsButtonRunsTheActionAndHides) {
    int ran = 0;
    m_Hub->PopupKingLevelBuy("level 20 needed", PopupPanel::Action([&ran] { ++ran; }));
    EXPECT_EQ(m_King->m_Text->text(), "level 20 needed");
    m_King->OnButtonClicked();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(m_King->IsDisplay());
    // An empty action must be tolerated: the button still hides the notice.
    m_Hub->PopupKingLevelBuy("no action", PopupPanel::Action());
    m_King->OnButtonClicked();
    EXPECT_FALSE(m_King->IsDisplay());
}

TEST_F(Notices, TheSliderRunsOverTheShardsTheSuperShardsMake) {
    struct Case {
        int32_t held;
        const char* range;
    };
    // The maximum is held / 10 rounded down: 9 gives 0, 10 gives 1 and 35 gives 3. The minimum is
    // 1 as soon as one shard can be made, and 0 otherwise.
    for (const Case c : {Case{0, "0..0 slider 0..0"}, Case{9, "0..0 slider 0..0"}, Case{10, "1..1 slider 1..1"},
                         Case{35, "1..3 slider 1..3"}}) {
        SCOPED_TRACE(c.held);
        // Clears what the case before added, so that the amount held is exactly the one in the
        // table.
        m_Inv->removeInvItemQtyAcrossStacks(4251, m_Inv->getItemQtyX(4251));
        if (c.held > 0) m_Inv->addInvItemQty(m_SuperShard, c.held);
        m_Exchange->Hide();
        Open(1003);
        EXPECT_EQ(m_Exchange->itemId, 4251);
        EXPECT_EQ(Range(), c.range);
    }
}

TEST_F(Notices, AnExchangeAddsShardsRemovesSuperShardsAndHides) {
    m_Inv->addInvItemQty(m_SuperShard, 10);
    Open(1003);
    m_Exchange->m_Slider->SetValue(1.0f);
    m_Exchange->OnExchangeBtnPress();
    EXPECT_EQ(m_Inv->getItemQtyX(5003), 1);
    EXPECT_EQ(m_Inv->getItemQtyX(4251), 0);
    EXPECT_EQ(m_Ran, 1);
    EXPECT_FALSE(m_Exchange->IsDisplay());
    EXPECT_TRUE(m_Hub->GetConfirmPanel()->IsDisplay());  // what was got
}

TEST_F(Notices, AFullShardStackRefusesAndKeepsThePopupOpen) {
    m_Inv->addInvItemQty(m_SuperShard, 30);
    m_Inv->addInvItemQty(m_Shard, 8);  // 2 below its maximum of 10
    Open(1003);
    // Three more shards would make 11 in a stack of 10. The exchange is refused as a whole: not
    // even the two that would fit are added, and no super shards are taken.
    m_Exchange->m_Slider->SetValue(3.0f);
    m_Exchange->OnExchangeBtnPress();
    EXPECT_EQ(Confirmed(), Popup(93));
    EXPECT_EQ(m_Inv->getItemQtyX(5003), 8);
    EXPECT_EQ(m_Inv->getItemQtyX(4251), 30);
    EXPECT_EQ(m_Ran, 0);
    EXPECT_TRUE(m_Exchange->IsDisplay());
}

// The order of the openings is the point: 1009 is opened once before any super shard is known and
// once after 1003 has set one.
TEST_F(Notices, NothingToExchangeNamesTheSuperShardOrSaysNoneIsKnown) {
    Open(1009);  // element NONE at first use: no super shard
    EXPECT_EQ(m_Exchange->itemId, 0);
    m_Exchange->OnExchangeBtnPress();
    // With no super shard known there is no name to show, so the message is a fixed text. Below,
    // text 94 is filled with the item's name.
    EXPECT_EQ(Confirmed(), Popup(42));
    m_Hub->GetConfirmPanel()->Hide();
    m_Exchange->Hide();

    Open(1003);
    // No super shards are held, so the range is 0 to 0 and the button has nothing to exchange.
    m_Exchange->OnExchangeBtnPress();  // slider at 0
    EXPECT_EQ(Confirmed(), CompositeFormat::Format(Popup(94), m_SuperShard->DisplayName()));
    EXPECT_EQ(m_Ran, 0);
    m_Hub->GetConfirmPanel()->Hide();
    m_Exchange->Hide();

    Open(1009);  // element NONE keeps the super shard of the character before
    EXPECT_EQ(m_Exchange->itemId, 4251);
}

// A rate of 0 cannot be divided by. The range must stay at 0 even with 50 super shards held, and
// the button then behaves as if there were nothing to exchange.
TEST_F(Notices, ARateBelowOneIsNotExchangeableWithOneWarning) {
    m_Inv->addInvItemQty(m_SuperShard, 50);
    m_Robot->superShardExchangeRate = 0;
    engine::LogCapture log;
    Open(1003);
    // An extra slider event, so that the single warning expected at the end also covers repeated
    // recalculation.
    m_Exchange->OnValueChange(0.0f);
    EXPECT_EQ(Range(), "0..0 slider 0..0");
    m_Exchange->OnExchangeBtnPress();
    EXPECT_EQ(Confirmed(), CompositeFormat::Format(Popup(94), m_SuperShard->DisplayName()));
    EXPECT_EQ(m_Inv->getItemQtyX(4251), 50);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "character 1003"), 1);
}

TEST_F(Notices, AShortExchangeStillRunsTheActionAndHides) {
    m_Inv->addInvItemQty(m_SuperShard, 20);
    Open(1003);
    m_Exchange->m_Slider->SetValue(2.0f);
    // Two shards need 20 super shards, but only 5 are left when the button is pressed.
    m_Inv->removeInvItemQtyAcrossStacks(4251, 15);  // spent elsewhere while the popup was open
    m_Exchange->OnExchangeBtnPress();
    EXPECT_EQ(m_Inv->getItemQtyX(5003), 0);
    // Nothing is taken in part: the 5 remain and no shard is added. Unlike the full stack, this
    // case still runs the action and closes the popup.
    EXPECT_EQ(m_Inv->getItemQtyX(4251), 5);
    EXPECT_EQ(m_Ran, 1);
    EXPECT_FALSE(m_Exchange->IsDisplay());
}

}  // namespace
}  // namespace shop_test
