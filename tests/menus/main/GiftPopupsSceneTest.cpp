// The menu scene's gift popups as the content authors them: the hub holds
// the free login gift, goodies, keycode and portal keycode popups, each with
// its parts wired, and their buttons reach their operations; the daily
// login screen builds its slots from the server list and takes a day.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "shop/gifts/UIDayLoginPanel.h"
#include "profile/shop/FreeLoginGiftData.h"
#include "shop/popups/PopupFreeLoginGiftPanel.h"
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"
#include "shop/popups/PopupKeycodePanel.h"
#include "shop/popups/PopupKeycodePanel7093.h"
#include "tests/menus/main/MainMenuFixture.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

using GiftPopupsScene = MainMenuFixture;

// Drives the gift popups through the menu scene's popup hub, and the daily login screen through
// its own buttons, with the server's data written by hand into ConnectionManager. In both tests
// that data is set after the menu has loaded and before the popup or screen that shows it is
// opened. The first test hides each popup before it opens the next. The second waits for the
// screen to become ready, takes the first day's gift and then switches to another tab.
TEST_F(GiftPopupsScene, TheHubHoldsTheGiftPopupsWithTheirPartsAndButtons) {
    LoadMenuReady();
    PopupPanel* hub = PopupPanel::Instance();
    ASSERT_NE(hub, nullptr);
    ConnectionManager* server = ConnectionManager::Instance();
    server->loadServerDataOk = true;
    server->ServerDate = engine::DateTime(2026, 12, 27);
    // The month card is switched on before the goodies popup opens; its root is expected to be
    // visible below.
    server->enableMonthCard = true;

    // The free login gift: its picture shown, OK grants and records it.
    auto gift = std::make_shared<FreeLoginGiftDataFormatted>();
    gift->m_FreeLoginGiftData = std::make_shared<FreeLoginGiftData>();
    gift->m_FreeLoginGiftData->UniqueId = 7001;
    gift->m_TextureOwner = std::make_shared<engine::Texture2D>(2, 2);
    // m_Texture only refers to the texture; the shared pointer set just above keeps it alive while
    // the picture shows it.
    gift->m_Texture = engine::Ref<engine::Texture2D>(gift->m_TextureOwner.get());
    server->FreeLoginGiftDataFormatted = gift;
    // Makes the list present but empty, which differs from having no list.
    server->FreeLoginGiftResourceDataList.emplace();
    PopupFreeLoginGiftPanel* free = hub->GetFreeLoginGiftPanel();
    ASSERT_NE(free, nullptr);
    hub->PopupFreeLoginGift();
    ASSERT_TRUE(free->IsDisplay());
    ASSERT_TRUE(free->m_Picture);
    EXPECT_EQ(free->m_Picture->texture(), gift->m_Texture.Get());
    Step();
    engine::GameObject* ok = engine::GameObject::Find("/2DCanvas/Popups/FreeLoginGiftPanel/Ok");
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(free->IsDisplay());
    // Compares the whole array, so the id must be recorded exactly once and nothing else with it.
    EXPECT_EQ(m_Inv->freeLoginGiftGainArray, (std::vector<int32_t>{7001}));

    // The goodies popup: the month card's parts, the member card hidden.
    hub->PopupGoodiesGoldcoinPanel(PopupPanel::Action());
    PopupGoodiesGoldcoinPanel* goodies = hub->GetGoodiesGoldcoinPanel();
    ASSERT_NE(goodies, nullptr);
    ASSERT_TRUE(goodies->IsDisplay());
    // EXPECT rather than ASSERT lets all six parts be checked even when one is missing.
    for (const auto* part : {&goodies->m_MonthCardRoot, &goodies->m_MonthCardCanGainHint, &goodies->m_MonthCardGain,
                             &goodies->m_MemberCardRoot, &goodies->m_MemberCardCanGainHint, &goodies->m_MemeberCardGain})
        EXPECT_TRUE(*part);
    EXPECT_TRUE(goodies->m_MonthCardRemainDays && goodies->m_MonthCardBtnBg && goodies->m_MonthCard_CmBg &&
                goodies->m_MonthCard_Normal && goodies->m_MemberCardRemainDays);
    EXPECT_TRUE(goodies->m_MonthCardRoot->activeSelf());
    EXPECT_FALSE(goodies->m_MemberCardRoot->activeSelf());
    goodies->Hide();

    // The keycode popup with its input; the portal pictures hidden without banners.
    hub->PopupKeycode();
    PopupKeycodePanel* keycode = hub->GetKeycodePanel();
    ASSERT_NE(keycode, nullptr);
    EXPECT_TRUE(keycode->IsDisplay());
    EXPECT_TRUE(keycode->m_InputField);
    keycode->Hide();
    hub->Popup7093Keycode();
    PopupBase* portal = hub->Get7093KeycodePanel();
    ASSERT_NE(portal, nullptr);
    ASSERT_TRUE(portal->IsDisplay());
    // The hub hands the portal popup out as a PopupBase, so the component with the pictures is
    // looked up on its object or below, inactive ones included.
    auto* pictures = portal->gameObject()->GetComponentInChildren<PopupKeycodePanel7093>(true);
    ASSERT_NE(pictures, nullptr);
    ASSERT_EQ(pictures->icon.size(), 4u);
    for (const auto& icon : pictures->icon) {
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace menus_test

namespace menus_test {
namespace {

TEST_F(GiftPopupsScene, TheDailyLoginScreenBuildsItsSlotsAndTakesTheFirstDay) {
    // The profile is made before the scene loads, with every tutorial flag already set.
    MakeProfile([](Inventory& p) { p.tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 1); });
    LoadMenuReady();
    ConnectionManager* server = ConnectionManager::Instance();
    server->loadServerDataOk = true;
    server->ServerDate = engine::DateTime(2026, 12, 27);
    server->DownloadDayGiftDataList.emplace();
    // Seven rows against three lets the slot counts show that the two types are kept apart.
    for (const auto& [type, days] : {std::pair{"DayLogin", 7}, std::pair{"Vip2", 3}})
        for (int32_t day = 1; day <= days; ++day) {
            auto row = std::make_shared<DownloadDayGiftData>();
            row->Type = std::string(type);
            row->Day = day;
            row->ResourceType = std::string("goldcoin");
            // The quantity equals the day, so taking day 1 must add exactly 1 coin, the coins + 1
            // expected below.
            row->Qty = day;
            server->DownloadDayGiftDataList->push_back(row);
        }
    UIFadePanel* screen = Screen("DayLoginPanel");
    ASSERT_NE(screen, nullptr);
    m_Middle->ShowPanel(screen);
    // A negative frame count stands for a condition that was never met, so the test stops here if
    // the screen does not become ready.
    ASSERT_GE(FramesUntil([&] { return Ready(screen); }), 0);
    auto* panel = screen->gameObject()->GetComponent<UIDayLoginPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetDayLoginSlotList().size(), 7u);
    EXPECT_EQ(panel->GetDayLoginVipSlotList(2).size(), 3u);
    ASSERT_TRUE(panel->m_GainBtn && panel->m_GainBtn->activeSelf());
    const int32_t coins = m_Inv->goldcoin;
    panel->m_GainBtn->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->goldcoin, coins + 1);
    EXPECT_FALSE(panel->m_GainBtn->activeSelf());
    EXPECT_TRUE(panel->m_AlreadyGainHints->activeSelf());
    // The VIP 2 tab: without the level the gain button still shows.
    engine::GameObject::Find("/2DCanvas/MiddlePanel/DayLoginPanel/Vip2Tab")->GetComponent<engine::Button>()->onClick().Invoke();
    // Taking day 1 hid the button on the first tab, so showing it here needs its state worked out
    // anew for the chosen tab.
    EXPECT_EQ(panel->m_DisplayType, UIDayLoginPanel::DisplayType::Vip2);
    EXPECT_TRUE(panel->m_GainBtn->activeSelf());
}

}  // namespace
}  // namespace menus_test
