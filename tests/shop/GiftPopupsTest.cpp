// The goodies, free login gift, keycode and portal keycode popups on a real
// profile and hub: card gifts once per server date, the free gift once per
// UniqueId, SDK answers turned into rewards only while the keycode popup is
// shown, and the portal's pictures by index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/shop/FreeLoginGiftData.h"
#include "shop/popups/PopupFreeLoginGiftPanel.h"
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"
#include "shop/popups/PopupKeycodePanel.h"
#include "shop/popups/PopupKeycodePanel7093.h"
#include "tests/shop/ShopFixture.h"
#include "tutorial/core/UITutorSystem.h"

namespace shop_test {
namespace {

// Drives the gift and keycode popups against real inventory and server state, and compares what
// each press or SDK answer leaves behind: quantities, the rewards listed, the confirm text and the
// objects shown. The fixture supplies the item definitions and wires the popup templates; a test
// then sets m_Server or m_Inv, opens a popup through m_Hub and acts on it. State must be set
// before the popup opens, because opening decides what is displayed. Between steps CloseConfirm
// clears the confirm popup, so that the next check reads only the newest result.
std::string Popup(int32_t index) { return TextResLang::get(TextResGroupEnum::Popup, index); }

class GiftPopupsTest : public ShopFixture {
protected:
    // The base SetUp has to run first, since m_Server and the item helper are used right after it.
    // Each id granted later needs a definition here: 4001 for keycodes, 4002 and 4003 for the free
    // gift, 4144 to 4147 for the member card.
    void SetUp() override {
        ShopFixture::SetUp();
        m_Server->loadServerDataOk = true;
        // A fixed date keeps the card tests off the real clock. They set their dates relative to
        // it, so ten days left means 6 January 2027.
        m_Server->ServerDate = engine::DateTime(2026, 12, 27);
        m_Bar = Popups::TopBar();
        for (int32_t id : {4001, 4002, 4003, 4144, 4145, 4146, 4147}) Item(id, InvItemClass::MATERIAL, 999);
    }
    // Builds the expected label from the same text resource as the game, so a reworded or
    // translated text does not break the checks.
    static std::string Days(int32_t days) {
        return CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 83), std::to_string(days));
    }
    // Adds three popups to the fixture's templates, wiring by hand the fields that the tests read
    // or that opening the popup fills.
    std::vector<PopupBase*> MoreTemplates() override {
        auto* goodies = Popups::Template<PopupGoodiesGoldcoinPanel>("GoodiesGoldcoinPanel");
        engine::GameObject* g = goodies->gameObject();
        // Without a parent the new object goes directly under the goodies panel.
        const auto part = [g](const char* name, engine::GameObject* parent = nullptr) {
            return engine::Ref<engine::GameObject>(Rect(name, parent ? parent : g));
        };
        goodies->m_MonthCardRoot = part("MonthRoot");
        // The text gets a line object of its own as parent, because the inactive card test checks
        // that this parent is hidden, not the text itself.
        goodies->m_MonthCardRemainDays = engine::Ref<engine::UIText>(Text("Days", Rect("MonthLine", goodies->m_MonthCardRoot.Get())));
        goodies->m_MonthCardCanGainHint = part("MonthHint");
        goodies->m_MonthCardGain = part("MonthGain");
        goodies->m_MemberCardRoot = part("MemberRoot");
        goodies->m_MemberCardRemainDays = engine::Ref<engine::UIText>(Text("Days", Rect("MemberLine", goodies->m_MemberCardRoot.Get())));
        goodies->m_MemberCardCanGainHint = part("MemberHint");
        goodies->m_MemeberCardGain = part("MemberGain");
        auto* free = Popups::Template<PopupFreeLoginGiftPanel>("FreeLoginGiftPanel");
        free->m_Picture = engine::Ref<engine::RawImage>(Rect("Picture", free->gameObject())->AddComponent<engine::RawImage>());
        auto* keycode = Popups::Template<PopupKeycodePanel>("KeycodePanel");
        keycode->m_InputField = engine::Ref<engine::InputField>(Rect("Input", keycode->gameObject())->AddComponent<engine::InputField>());
        return {goodies, free, keycode};
    }
    // Returns the panel even when it refused to open, so callers must check IsDisplay before
    // relying on it. The callback counts closings in m_Closed.
    PopupGoodiesGoldcoinPanel* OpenGoodies() {
        m_Hub->PopupGoodiesGoldcoinPanel(PopupPanel::Action([this] { ++m_Closed; }));
        return m_Hub->GetGoodiesGoldcoinPanel();
    }
    // Replaces the stored gift together with its reward list. Emplacing a fresh list drops the old
    // entries, so a second call still leaves two of item 4002 and one of 4003.
    void StoreFreeGift(int32_t uniqueId) {
        auto gift = std::make_shared<FreeLoginGiftDataFormatted>();
        gift->m_FreeLoginGiftData = std::make_shared<FreeLoginGiftData>();
        gift->m_FreeLoginGiftData->UniqueId = uniqueId;
        // The owner is created first because m_Texture is taken from its raw pointer, and it stays
        // in the gift so that the picture lives as long as the gift does.
        gift->m_TextureOwner = std::make_shared<engine::Texture2D>(2, 2);
        gift->m_Texture = engine::Ref<engine::Texture2D>(gift->m_TextureOwner.get());
        m_Server->FreeLoginGiftDataFormatted = gift;
        m_Server->FreeLoginGiftResourceDataList.emplace();
        for (const auto& [id, qty] : {std::pair{4002, 2}, std::pair{4003, 1}}) {
            auto reward = std::make_shared<FreeLoginGiftResourceData>();
            reward->ResourceType = std::string("item");
            reward->ItemOrCharInfoId = id;
            reward->Qty = qty;
            m_Server->FreeLoginGiftResourceDataList->push_back(reward);
        }
    }

    popups_test::RecordingTopBar* m_Bar = nullptr;
    int m_Closed = 0;
};

// Only the month card is enabled, so the member card's root must stay hidden. The last gift dates
// from the day before, which makes today's gift available.
TEST_F(GiftPopupsTest, TheMonthCardGiftIsTakenOncePerServerDateThroughTheQuantityOperation) {
    m_Server->enableMonthCard = true;
    m_Inv->monthCardAvailableDate = m_Server->ServerDate.AddDays(3);
    m_Inv->monthCardLastGainGiftDate = m_Server->ServerDate.AddDays(-1);
    PopupGoodiesGoldcoinPanel* popup = OpenGoodies();
    ASSERT_TRUE(popup->IsDisplay());
    EXPECT_FALSE(popup->m_MemberCardRoot->activeSelf());
    EXPECT_TRUE(popup->m_MonthCardRoot->activeSelf());
    EXPECT_EQ(popup->m_MonthCardRemainDays->text(), Days(3));
    EXPECT_TRUE(popup->m_MonthCardCanGainHint->activeSelf());
    EXPECT_TRUE(popup->m_MonthCardGain->activeSelf());
    const int32_t coins = m_Inv->goldcoin;
    // Clears the dirty flag so that finding it set afterwards proves the gift marked the inventory
    // as changed.
    m_Inv->IsDirty(false);
    popup->GainMonthCardGift();
    EXPECT_EQ(m_Inv->goldcoin, coins + 60);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_EQ(m_Inv->monthCardLastGainGiftDate, m_Server->ServerDate);
    // Listed rewards read as type, id and quantity; gold coins carry id 0.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"goldcoin 0 60"}));
    // The label drops from 3 to 2 although the server date has not moved: taking today's gift uses
    // up today.
    EXPECT_EQ(popup->m_MonthCardRemainDays->text(), Days(2));
    EXPECT_FALSE(popup->m_MonthCardCanGainHint->activeSelf());
    CloseConfirm();
    popup->GainMonthCardGift();  // the same date again
    EXPECT_EQ(Confirmed(), Popup(76));
    EXPECT_EQ(m_Inv->goldcoin, coins + 60);
    CloseConfirm();
    popup->Hide();
    EXPECT_EQ(m_Closed, 1);
}

// A card whose date equals the server date already counts as expired, just like one two days past.
// The popup itself still opens, and a press gives neither coins nor a message.
TEST_F(GiftPopupsTest, AnInactiveCardHidesItsButtonAndLineAndItsPressDoesNothing) {
    m_Server->enableMonthCard = true;
    m_Server->enableMemberCard = true;
    for (const int daysLeft : {0, -2}) {
        SCOPED_TRACE(daysLeft);
        m_Inv->monthCardAvailableDate = m_Server->ServerDate.AddDays(daysLeft);
        m_Inv->memberCardAvailableDate = m_Server->ServerDate.AddDays(daysLeft);
        PopupGoodiesGoldcoinPanel* popup = OpenGoodies();
        ASSERT_TRUE(popup->IsDisplay());
        EXPECT_FALSE(popup->m_MonthCardGain->activeSelf());
        EXPECT_FALSE(popup->m_MonthCardRemainDays->transform()->parent()->gameObject()->activeSelf());
        EXPECT_FALSE(popup->m_MemeberCardGain->activeSelf());
        // With the date two days past, the label is held at 0 and does not show -2.
        EXPECT_EQ(popup->m_MonthCardRemainDays->text(), Days(0));
        const int32_t coins = m_Inv->goldcoin;
        popup->GainMonthCardGift();
        popup->GainMemberCardGift();
        EXPECT_EQ(m_Inv->goldcoin, coins);
        EXPECT_TRUE(Confirmed().empty());
        popup->Hide();
    }
}

TEST_F(GiftPopupsTest, TheMemberCardGrantsItsFourItemsThroughTheGrantList) {
    m_Server->enableMemberCard = true;
    m_Inv->memberCardAvailableDate = m_Server->ServerDate.AddDays(10);
    PopupGoodiesGoldcoinPanel* popup = OpenGoodies();
    std::vector<int32_t> before;
    // Quantities are compared with the stock before the press, so the test does not depend on what
    // the profile starts with.
    for (int32_t id : {4144, 4145, 4146, 4147}) before.push_back(m_Inv->getItemQtyX(id));
    popup->GainMemberCardGift();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m_Inv->getItemQtyX(4144 + int32_t(i)), before[i] + 10) << i;
    EXPECT_EQ(Listed(), (std::vector<std::string>{"item 4144 10", "item 4145 10", "item 4146 10", "item 4147 10"}));
    EXPECT_EQ(m_Inv->memberCardLastGainGiftDate, m_Server->ServerDate);
}

// Each condition is broken alone, then both are met, so a refusal can be traced to one cause.
TEST_F(GiftPopupsTest, TheGoodiesPopupOpensOnlyWithServerDataOutsideLessons) {
    m_Server->loadServerDataOk = false;
    EXPECT_FALSE(OpenGoodies()->IsDisplay());
    m_Server->loadServerDataOk = true;
    *UITutorSystem::InTutorMode = true;
    // InTutorMode is static and would outlive this test. EXPECT carries on after a failure, so the
    // reset that follows is reached either way.
    EXPECT_FALSE(OpenGoodies()->IsDisplay());
    *UITutorSystem::InTutorMode = false;
    EXPECT_TRUE(OpenGoodies()->IsDisplay());
}

// Goes through the refusals first (no gift, id 0, id already gained), then one real gain, then the
// refusals that the gain itself must cause.
TEST_F(GiftPopupsTest, TheFreeLoginGiftShowsOncePerUniqueIdAndNeverForId0) {
    PopupFreeLoginGiftPanel* popup = m_Hub->GetFreeLoginGiftPanel();
    m_Hub->PopupFreeLoginGift();
    EXPECT_FALSE(popup->IsDisplay());  // nothing stored
    StoreFreeGift(0);
    m_Hub->PopupFreeLoginGift();
    EXPECT_FALSE(popup->IsDisplay());
    StoreFreeGift(7001);
    // Marks 7001 as already gained, which alone must keep the popup closed; clearing the array
    // then lets the same gift open.
    m_Inv->freeLoginGiftGainArray = {7001};
    m_Hub->PopupFreeLoginGift();
    EXPECT_FALSE(popup->IsDisplay());
    m_Inv->freeLoginGiftGainArray.clear();
    m_Hub->PopupFreeLoginGift();
    ASSERT_TRUE(popup->IsDisplay());
    EXPECT_EQ(popup->m_Picture->texture(), m_Server->FreeLoginGiftDataFormatted->m_Texture.Get());
    const int32_t a = m_Inv->getItemQtyX(4002);
    const int32_t b = m_Inv->getItemQtyX(4003);
    popup->OnOK();
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_EQ(m_Inv->getItemQtyX(4002), a + 2);
    EXPECT_EQ(m_Inv->getItemQtyX(4003), b + 1);
    // OnOK records the id here, and this record is what blocks both a second press and a later
    // opening.
    EXPECT_EQ(m_Inv->freeLoginGiftGainArray, (std::vector<int32_t>{7001}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"item 4002 2", "item 4003 1"}));
    CloseConfirm();
    popup->OnOK();  // a second press grants nothing more
    EXPECT_EQ(m_Inv->getItemQtyX(4002), a + 2);
    EXPECT_EQ(m_Inv->freeLoginGiftGainArray.size(), 1u);
    m_Hub->PopupFreeLoginGift();
    EXPECT_FALSE(popup->IsDisplay());
    StoreFreeGift(7002);  // a new gift shows again
    m_Hub->PopupFreeLoginGift();
    EXPECT_TRUE(popup->IsDisplay());
}

class KeycodePopupTest : public GiftPopupsTest {
protected:
    PopupKeycodePanel* Open() {
        m_Hub->PopupKeycode();
        return m_Hub->GetKeycodePanel();
    }
    // Raises the plugin's success event directly, so the answer reaches the popup through its own
    // subscription and no real SDK is needed.
    static void Sdk(const std::string& text) { PavikPluginMsgManager::useKeycodeOKEvent->Invoke(text); }
};

// Product identifiers are matched by exact case. "vip2" delivers the product, while "VIP2" matches
// none, is read as a prize list, has no usable entry and ends in Popup 22.
TEST_F(KeycodePopupTest, AProductIdentifierIsDeliveredAndItsUpperCaseIsAPrizeListThatFails) {
    PopupKeycodePanel* popup = Open();
    ASSERT_TRUE(popup->IsDisplay());
    // Text is typed in first, so that the empty field checked later shows that the answer cleared
    // it.
    popup->m_InputField->SetText("ABC");
    Sdk("vip2");
    EXPECT_EQ(m_Inv->vipLevel(), 2);
    EXPECT_EQ(Confirmed(), Popup(17));
    EXPECT_EQ(m_Bar->paused, (std::vector<int32_t>{7}));
    EXPECT_EQ(m_Bar->forceUpdates, 1);
    EXPECT_EQ(popup->m_InputField->text(), "");
    CloseConfirm();
    // Back to level 0, or a wrong delivery for "VIP2" would go unnoticed at level 2.
    m_Inv->vipLevel(0);
    engine::LogCapture log;
    Sdk("VIP2");
    EXPECT_EQ(Confirmed(), Popup(22));
    EXPECT_EQ(m_Inv->vipLevel(), 0);
    CloseConfirm();
    // The failure event shows Popup 20 even for an arbitrary text.
    PavikPluginMsgManager::useKeycodeFailEvent->Invoke("whatever");
    EXPECT_EQ(Confirmed(), Popup(20));
}

TEST_F(KeycodePopupTest, APrizeListGrantsItsWholeEntriesAndAnUnreadableOneNothingWithoutLoggingIt) {
    PopupKeycodePanel* popup = Open();
    ASSERT_TRUE(popup->IsDisplay());
    const int32_t before = m_Inv->getItemQtyX(4001);
    // The fourth field is the quantity. The second entry has only three fields and is skipped,
    // while the first still grants its 5.
    Sdk("item|4001|1|5,item|4001|1");
    EXPECT_EQ(m_Inv->getItemQtyX(4001), before + 5);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"item 4001 5"}));
    CloseConfirm();
    engine::LogCapture log;
    // Here the second entry has all four fields, but "x" is not a number. That voids the whole
    // list, so even the readable first entry grants nothing.
    const std::string secret = "item|4001|1|5,item|4001|x|5";
    Sdk(secret);
    EXPECT_EQ(m_Inv->getItemQtyX(4001), before + 5);
    EXPECT_EQ(Confirmed(), Popup(22));
    // Exactly one log entry may name the failing position, and none may contain the item id,
    // because a keycode's content must stay out of the log.
    int warnings = 0;
    for (const engine::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("4001"), std::string::npos) << entry.text;
        if (entry.text.find("entry 2") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

// Covers separators alone, a text of 1,048,576 characters and a quantity of 99999999999, which is
// beyond the int32 maximum of 2147483647.
TEST_F(KeycodePopupTest, TextsWithoutAWholeEntryShowPopup22AndGrantNothing) {
    Open();
    const int32_t before = m_Inv->getItemQtyX(4001);
    const int32_t cash = m_Inv->cash, coins = m_Inv->goldcoin;
    const size_t purchases = m_Inv->purchasedItemmallArray.size();
    engine::LogCapture log;
    for (const std::string& text : {std::string(), std::string("||||"), std::string(",,,"), std::string(1u << 20, 'x'),
                                    std::string("item|4001|1|99999999999")}) {
        Sdk(text);
        // A failure prints the text's length, since printing the longest text would flood the
        // output.
        EXPECT_EQ(Confirmed(), Popup(22)) << text.size();
        CloseConfirm();
    }
    EXPECT_EQ(m_Inv->getItemQtyX(4001), before);
    EXPECT_EQ(m_Inv->cash, cash);  // an empty text names no catalogue product
    EXPECT_EQ(m_Inv->goldcoin, coins);
    EXPECT_EQ(m_Inv->purchasedItemmallArray.size(), purchases);
}

// The popup is opened before it is hidden, so it has had the chance to subscribe. Both kinds of
// answer, a prize list and a product, must then be ignored.
TEST_F(KeycodePopupTest, AnAnswerWhileThePopupIsHiddenGrantsNothing) {
    PopupKeycodePanel* popup = Open();
    popup->Hide();
    const int32_t before = m_Inv->getItemQtyX(4001);
    Sdk("item|4001|1|5");
    Sdk("vip2");
    EXPECT_EQ(m_Inv->getItemQtyX(4001), before);
    EXPECT_EQ(m_Inv->vipLevel(), 0);
    EXPECT_TRUE(Confirmed().empty());
}

// No SDK answer is raised here, so Popup 23 comes from the press itself.
TEST_F(KeycodePopupTest, OkWithATypedCodeShowsPopup23AndWithoutNothing) {
    PopupKeycodePanel* popup = Open();
    popup->OnButtonOk();
    EXPECT_TRUE(Confirmed().empty());
    popup->m_InputField->SetText("CODE1234");
    popup->OnButtonOk();
    EXPECT_EQ(Confirmed(), Popup(23));
}

TEST_F(GiftPopupsTest, ThePortalPicturesFollowTheBannerIndices) {
    engine::GameObject* go = Rect("7093");
    // The object stays inactive while icons and banners are put in place, because the panel fills
    // its pictures when it is activated.
    go->SetActive(false);
    auto* panel = go->AddComponent<PopupKeycodePanel7093>();
    for (int i = 0; i < 4; ++i)
        panel->icon.emplace_back(Rect("Icon" + std::to_string(i), go)->AddComponent<engine::RawImage>());
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    // Index 2 twice (the first counts), index 3 without a picture, index 9 nowhere.
    for (const auto& [index, withPicture] : {std::pair{2, true}, std::pair{2, true}, std::pair{3, false}, std::pair{9, true}}) {
        auto banner = std::make_shared<X7093KeycodeData>();
        banner->Index = index;
        if (withPicture) {
            banner->TextureOwner = std::make_shared<engine::Texture2D>(index, index);
            banner->Texture = engine::Ref<engine::Texture2D>(banner->TextureOwner.get());
        }
        m_Server->X7093KeycodeDataList.push_back(banner);
    }
    go->SetActive(true);
    std::vector<bool> shown;
    for (const auto& icon : panel->icon) shown.push_back(icon->gameObject()->activeSelf());
    // Banner indices count from 1, so index 2 lights icon[1]. Index 3 has no picture and leaves
    // icon[2] hidden, and index 9 lies beyond the four icons.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false}));
    // Both banners with index 2 carry their own texture, so comparing with entry 0 proves that the
    // first one won.
    EXPECT_EQ(panel->icon[1]->texture(), m_Server->X7093KeycodeDataList[0]->Texture.Get());
}

}  // namespace
}  // namespace shop_test
