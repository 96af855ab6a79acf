// The campaign popup hub: registration of the template copies, lookups and
// the errors a scene can make, the popup operations against popup states,
// and the buy-cash route through the top bar.

#include "PopupFixture.h"
#include "backend/popups/PopupRealNameNevigate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"
#include "menus/popups/AgreementPanel.h"
#include "profile/services/ConnectionManager.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "shop/popups/PopupBuyPanel.h"
#include "shop/popups/PopupExchangePanel.h"
#include "shop/popups/PopupFreeLoginGiftPanel.h"
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "ui/popups/CopyrightPanel.h"

namespace popups_test {
namespace {

using engine::LogLevel;

TEST_F(PopupFixture, TemplatesAreCopiedHiddenUnderTheHubUnderTheirOwnNames) {
    ConfirmPanel* confirm = ConfirmTemplate();
    // Values other than the defaults, set before the hub is made, so the checks below can tell a
    // copied transform from a reset one.
    confirm->transform()->SetLocalPosition({10, 20, 0});
    confirm->transform()->SetLocalScale({2, 2, 1});
    CopyrightPanel* notice = Template<CopyrightPanel>("CopyrightPanel");
    PopupPanel* hub = Hub({confirm, notice});

    ASSERT_EQ(PopupPanel::Instance(), hub);
    ASSERT_EQ(hub->m_PopupPanelList.size(), 2u);
    // Keeps the template pointers, because the hub replaces the entries of its own list with the
    // copies.
    const PopupBase* originals[] = {confirm, notice};
    for (size_t i = 0; i < 2; ++i) {
        PopupBase* copy = hub->m_PopupPanelList[i].Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, originals[i]) << "the list holds the copies, not the templates";
        EXPECT_EQ(copy->transform()->parent(), hub->transform());
        EXPECT_FALSE(copy->gameObject()->activeSelf());
        EXPECT_EQ(copy->gameObject()->GetName(), originals[i]->gameObject()->GetName()) << "no copy suffix";
    }
    // The numbers were set while the template had no parent and must be the same relative to the
    // hub, so parenting a copy must keep its local values.
    EXPECT_EQ(hub->m_PopupPanelList[0]->transform()->localPosition(), engine::Vector3(10, 20, 0));
    EXPECT_EQ(hub->m_PopupPanelList[0]->transform()->localScale(), engine::Vector3(2, 2, 1));
    EXPECT_EQ(hub->GetConfirmPanel(), hub->m_PopupPanelList[0].Get());
    EXPECT_EQ(hub->GetCopyrightPanel(), hub->m_PopupPanelList[1].Get());
    // Registered but hidden copies do not count as displayed.
    EXPECT_FALSE(hub->IsAnyPopupDispay());
}

// A duplicate name used to stop the registration of every template after it.
TEST_F(PopupFixture, ADuplicateTemplateNameIsLeftUnregisteredAndTheRestRegister) {
    // Created before the hub, since the duplicate is reported while Hub is running.
    engine::LogCapture log;
    ToastMessagePanel* toast = ToastTemplate();
    // Another class under the toast's name. Registration goes by object name and not by class, so
    // this still collides.
    CopyrightPanel* twin = Template<CopyrightPanel>("ToastMessagePanel");
    PopupPanel* hub = Hub({toast, twin, ConfirmTemplate(), Template<CopyrightPanel>("CopyrightPanel")});

    ASSERT_EQ(hub->m_PopupPanelList.size(), 4u);
    PopupBase* twinCopy = hub->m_PopupPanelList[1].Get();
    ASSERT_NE(twinCopy, nullptr);
    EXPECT_NE(twinCopy, twin) << "the duplicate is still copied";
    EXPECT_EQ(twinCopy->transform()->parent(), hub->transform());
    EXPECT_FALSE(twinCopy->gameObject()->activeSelf());
    EXPECT_EQ(hub->GetToastMessagePanel(), hub->m_PopupPanelList[0].Get()) << "the first keeps the name";
    // Four templates with two sharing a name give four list entries but three dictionary entries.
    // The twin has a copy, yet no name leads to it.
    EXPECT_EQ(hub->m_PopupDict.size(), 3u);
    EXPECT_NE(hub->GetConfirmPanel(), nullptr);
    EXPECT_NE(hub->GetCopyrightPanel(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"ToastMessagePanel\" is already registered"), 1);
}

// Covers a null entry, a name held by the wrong class and a name that is absent. Each must end in
// a log line and a null or skipped result, while the rest of the hub goes on working.
TEST_F(PopupFixture, SceneMistakesAreReportedAndNeverFollowed) {
    engine::LogCapture log;
    PopupPanel* hub = Hub({nullptr, Template<CopyrightPanel>("ConfirmPanel"), BlockerTemplate()});
    EXPECT_EQ(log.Count(LogLevel::Error, "template 0"), 1) << "a null template is skipped with an error";
    EXPECT_NE(hub->GetBlockInputPanel(), nullptr);

    // A name registered with a popup of another class: an error, none.
    EXPECT_EQ(hub->ConfirmCustom("tips", "Go", {}), nullptr);
    // The name is found first and the class is checked after that, so the message can name both
    // the class found and the class wanted.
    EXPECT_EQ(log.Count(LogLevel::Error, "is a CopyrightPanel, not a ConfirmPanel"), 1);
    // The popup of the wrong class must not be shown in place of the confirmation.
    EXPECT_FALSE(hub->m_PopupPanelList[1]->gameObject()->activeSelf());

    // A name the hub does not hold: none, one warning per name.
    for (int i = 0; i < 3; ++i) {
        // Three rounds ask for two absent names, six requests in all, and must give one warning
        // per name and not six.
        EXPECT_EQ(hub->PopupBuyCash(), nullptr);
        hub->ToastMessage("hello", 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "no popup \"BuyPanel\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no popup \"ToastMessagePanel\""), 1);
    EXPECT_FALSE(hub->IsAnyPopupDispay());
}

TEST_F(PopupFixture, ASecondHubDestroysItselfAndTheNextSceneRegistersAgain) {
    PopupPanel* first = CommonHub();
    // Held as a Ref because it is read after the object is destroyed. A Ref then tests false,
    // where a raw pointer would dangle.
    const engine::Ref<PopupPanel> second(Hub({Template<CopyrightPanel>("CopyrightPanel")}, "Popups2"));
    // Destruction finishes during a frame, so the Ref can only be checked after a step.
    Step();
    EXPECT_EQ(PopupPanel::Instance(), first);
    EXPECT_FALSE(second) << "the second hub is destroyed";
    engine::Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(PopupPanel::Instance(), nullptr);
    // With the first hub gone the instance is null again, which lets a new hub take the place
    // instead of destroying itself.
    PopupPanel* third = CommonHub();
    EXPECT_EQ(PopupPanel::Instance(), third);
}

// What each confirmation operation shows: the buttons (single centred entry 2
// or the pair 0 and 1) with their sprites, the titles and the message.
TEST_F(PopupFixture, ConfirmationOperationsFillTheRecordTheyDocument) {
    using TT = ConfirmPanel::TitleType;
    struct Case {
        const char* name;
        std::function<ConfirmPanel*(PopupPanel*)> op;
        bool pair;             // two buttons
        int sprite0, sprite1;  // sprite entries of the shown buttons (single: sprite0 on entry 2)
        TT title;
        // False for the operations that list resources: they show the scroll view of icons in
        // place of the text.
        bool messageShown;
        bool customClose;
        const char* caption;
    };
    const PopupPanel::Action none;
    // Does nothing when called; it only gives the operations a handler that is set.
    const PopupPanel::Action some([] {});
    // A sprite1 of -1 marks a single-button row and is not read there, since only the pair branch
    // looks it up.
    const Case cases[] = {
        {"Confirm", [](PopupPanel* h) { return h->Confirm("m"); }, false, 0, -1, TT::None, true, false, ""},
        {"ConfirmWithCallback", [&](PopupPanel* h) { return h->ConfirmWithCallback("m", some); }, false, 0, -1,
         TT::None, true, false, ""},
        {"ConfirmOk", [&](PopupPanel* h) { return h->ConfirmOk("m", some); }, true, 1, 0, TT::None, true, false, ""},
        {"ConfirmCustom", [&](PopupPanel* h) { return h->ConfirmCustom("m", "Go", some); }, false, 3, -1, TT::None,
         true, true, "Go"},
        {"ConfirmGotResources", [](PopupPanel* h) { return h->ConfirmGotResources({Resource("cash", 5)}); }, false,
         0, -1, TT::GetReward, false, false, ""},
        {"ConfirmCustomGetResources",
         [](PopupPanel* h) { return h->ConfirmCustomGetResources("Prize", {Resource("exp", 5)}); }, false, 0, -1,
         TT::CustomText, false, false, ""},
        {"ConfirmBuyResources",
         [&](PopupPanel* h) { return h->ConfirmBuyResources({Resource("goldcoin", 5)}, some); }, true, 1, 0,
         TT::ConfirmQuestion, false, false, ""},
        {"ConfirmBuy",
         [&](PopupPanel* h) { return h->ConfirmBuy("m", some, TT::ConfirmQuestion, "Buy?", 0); }, true, 1, 2,
         TT::ConfirmQuestion, true, false, ""},
    };
    // One hub serves all the rows, so each row also checks that titles, caption and close button
    // of the row before were cleared. ConfirmGotResources, for example, follows ConfirmCustom and
    // must lose its "Go".
    PopupPanel* hub = CommonHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmPanel* p = c.op(hub);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->IsDisplay());
        auto shown = [](const engine::Ref<engine::Image>& b) { return b->gameObject()->activeSelf(); };
        auto sprite = [&](int i) { return p->m_ButtonImg[static_cast<size_t>(i)].Get(); };
        if (c.pair) {
            EXPECT_TRUE(shown(p->m_ButtonList[0]));
            EXPECT_TRUE(shown(p->m_ButtonList[1]));
            EXPECT_FALSE(shown(p->m_ButtonList[2]));
            // Sprite entries are not button entries: for ConfirmOk button 0 shows sprite 1 and
            // button 1 shows sprite 0, while ConfirmBuy puts sprites 1 and 2 on the same two
            // buttons.
            EXPECT_EQ(p->m_ButtonList[0]->sprite(), sprite(c.sprite0));
            EXPECT_EQ(p->m_ButtonList[1]->sprite(), sprite(c.sprite1));
        } else {
            EXPECT_FALSE(shown(p->m_ButtonList[0]));
            EXPECT_FALSE(shown(p->m_ButtonList[1]));
            EXPECT_TRUE(shown(p->m_ButtonList[2]));
            EXPECT_EQ(p->m_ButtonList[2]->sprite(), sprite(c.sprite0));
        }
        // The common title object is on for every type but None, and one of the three specific
        // titles is on with it.
        EXPECT_EQ(p->m_Title->activeSelf(), c.title != TT::None);
        EXPECT_EQ(p->m_ConfirmTitle->activeSelf(), c.title == TT::ConfirmQuestion);
        EXPECT_EQ(p->m_GetTitle->activeSelf(), c.title == TT::GetReward);
        EXPECT_EQ(p->m_CustomTitle->gameObject()->activeSelf(), c.title == TT::CustomText);
        EXPECT_EQ(p->m_Text->gameObject()->activeSelf(), c.messageShown);
        // The message and the scroll view exclude each other, so one flag covers both checks.
        EXPECT_EQ(p->m_ScrollRect->gameObject()->activeSelf(), !c.messageShown);
        EXPECT_EQ(p->m_CustomCloseBtn->gameObject()->activeSelf(), c.customClose);
        EXPECT_EQ(p->m_BtnText->text(), c.caption);
        // Needed before the next row: a confirmation requested while one is shown is dropped, and
        // the checks would then see the old record.
        p->Hide();
    }
}

TEST_F(PopupFixture, ASecondConfirmationWhileOneIsShownIsDropped) {
    PopupPanel* hub = CommonHub();
    ConfirmPanel* p = hub->Confirm("first");
    // A returned pointer therefore does not prove that the request was accepted. Callers that need
    // to know must look at what the popup shows.
    EXPECT_EQ(hub->Confirm("second"), p) << "the popup is still returned";
    EXPECT_EQ(p->m_Text->text(), "first");
}

TEST_F(PopupFixture, AHandlerRunsWhileThePopupIsShownThenThePopupCloses) {
    PopupPanel* hub = CommonHub();
    RecordingTopBar* bar = TopBar();
    std::vector<std::string> journal;
    bar->journal = &journal;
    // Starts as true so that the check below fails if the handler never runs.
    bool secondShown = true;
    // The handler captures locals by reference, which holds because the press below runs it before
    // this test returns.
    ConfirmPanel* p = hub->ConfirmOk("Sure?", PopupPanel::Action([&] {
        journal.push_back("handler");
        secondShown = hub->Confirm("again")->m_Text->text() == "again";
    }));
    // Entry 1 of the pair carries the handler given to ConfirmOk. The press goes through the
    // Button component, so the binding of button to popup is tested as well.
    ASSERT_TRUE(p->m_ButtonList[1]->gameObject()->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(journal, (std::vector<std::string>{"force", "handler"})) << "counters jump before the handler";
    EXPECT_FALSE(secondShown) << "the confirmation raised inside the handler is refused";
    EXPECT_FALSE(p->IsDisplay());
    // A button with a handler forces the counters to update at once and starts no fly-to
    // animation.
    EXPECT_EQ(bar->flyToStarts, 0);
}

TEST_F(PopupFixture, FontSizeZeroRestoresTheTemplateSizeAndCustomLooksAreCleared) {
    PopupPanel* hub = CommonHub();
    // The last argument is the font size; 40 differs from the template's 24, so a size left over
    // from this call would be noticed below.
    ConfirmPanel* p = hub->ConfirmBuy("m", {}, ConfirmPanel::TitleType::None, "", 40);
    EXPECT_EQ(p->m_Text->fontSize(), 40);
    p->Hide();
    // Leaves a caption and a visible close button behind for the next confirmation to clear.
    hub->ConfirmCustom("m", "Go", {});
    p->Hide();
    // Confirm takes no size, so the template's 24 must come back although the same popup showed 40
    // earlier.
    hub->Confirm("m");
    EXPECT_EQ(p->m_Text->fontSize(), 24);
    EXPECT_EQ(p->m_BtnText->text(), "");
    EXPECT_FALSE(p->m_CustomCloseBtn->gameObject()->activeSelf());
}

// Icons are made on demand, reused, and only the resources' count shown.
TEST_F(PopupFixture, RewardIconsAreReusedAndHiddenBeyondTheList) {
    PopupPanel* hub = CommonHub();
    // One resource of each kind: cash turns on the cash icon, goldcoin the crystal icon, and exp
    // is checked by the "x3" in its name text.
    ConfirmPanel* p = hub->ConfirmGotResources({Resource("cash", 1), Resource("goldcoin", 2), Resource("exp", 3)});
    ASSERT_EQ(p->m_InvItemSlotList.size(), 3u);
    const UIInvItemSlot* first = p->m_InvItemSlotList[0].Get();
    EXPECT_TRUE(p->m_InvItemSlotList[0]->m_CashIcon->activeSelf());
    EXPECT_TRUE(p->m_InvItemSlotList[1]->m_CrystalIcon->activeSelf());
    EXPECT_NE(p->m_InvItemSlotList[2]->m_ItemName->text().find("x3"), std::string::npos);
    p->Hide();
    hub->ConfirmGotResources({Resource("exp", 9)});
    // One resource needs one icon, yet the list stays at three: entry 0 is filled again and
    // entries 1 and 2 are only hidden. Code that walks this list must not take its size for the
    // number of resources shown.
    ASSERT_EQ(p->m_InvItemSlotList.size(), 3u);
    EXPECT_EQ(p->m_InvItemSlotList[0].Get(), first);
    EXPECT_TRUE(p->m_InvItemSlotList[0]->gameObject()->activeSelf());
    EXPECT_FALSE(p->m_InvItemSlotList[1]->gameObject()->activeSelf());
    EXPECT_FALSE(p->m_InvItemSlotList[2]->gameObject()->activeSelf());
}

TEST_F(PopupFixture, AHandlerlessButtonFliesRewardsToTheTopBarOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        bool topBar;
        bool cancelOfBuy;  // ConfirmBuyResources' Cancel, which has a handler that does nothing
    };
    const Case cases[] = {{"with top bar", true, false}, {"without top bar", false, false},
                          {"buy cancel", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new application, or the old hub would still be the instance and the
        // new one would destroy itself. The explicit reset ends the old application before the
        // next is constructed; a plain assignment would construct the new one while the old was
        // still alive.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        PopupPanel* hub = CommonHub();
        RecordingTopBar* bar = c.topBar ? TopBar() : nullptr;
        ConfirmPanel* p = c.cancelOfBuy ? hub->ConfirmBuyResources({Resource("cash", 5)}, {})
                                        : hub->ConfirmGotResources({Resource("cash", 5), Resource("goldcoin", 1),
                                                                    Resource("exp", 2)});
        // Entry 0 is Cancel in the two-button layout and entry 2 is the single button. Calling
        // OnButton directly skips the Button component.
        p->OnButton(c.cancelOfBuy ? 0 : 2);
        if (!c.topBar || c.cancelOfBuy) {
            EXPECT_FALSE(p->IsDisplay()) << "closes at once";
            EXPECT_FALSE(hub->GetBlockInputPanel()->IsDisplay());
            // Cancel has a handler, so even with a top bar present and cash in the list nothing
            // flies.
            if (bar) EXPECT_EQ(bar->flyToStarts, 0);
            continue;
        }
        EXPECT_TRUE(p->IsDisplay());
        EXPECT_TRUE(hub->GetBlockInputPanel()->IsDisplay()) << "input is blocked during the frame";
        // No frame has been stepped yet, so the animation must have been started inside OnButton
        // itself.
        ASSERT_EQ(bar->flyToStarts, 1);
        ASSERT_EQ(bar->flown.size(), 3u);
        using T = UIMainMenuTopBarBase::RewardTargetType;
        // Targets follow the order of the resource list: cash goes to CASH, goldcoin to CRYSTAL
        // and exp to FACE.
        EXPECT_EQ(bar->flown[0].m_TargetType, T::CASH);
        EXPECT_EQ(bar->flown[1].m_TargetType, T::CRYSTAL);
        EXPECT_EQ(bar->flown[2].m_TargetType, T::FACE);
        // The start point is the icon's local position taken through the hub's transform, not
        // through the icon's own parents. A change to that calculation must be made here too.
        const engine::Vector3 expected = hub->transform()->TransformPoint(p->m_InvItemSlotList[0]->transform()->localPosition());
        EXPECT_EQ(bar->flown[0].m_SourcePos, expected);
        // The recording bar yields once, so a single frame is enough for the routine to end, the
        // popup to close and the blocker to lift.
        Step();
        EXPECT_FALSE(p->IsDisplay());
        EXPECT_FALSE(hub->GetBlockInputPanel()->IsDisplay());
        // On the animated route the bar is resumed once, with this flag, and is not forced. The
        // forced update belongs to the route with a handler.
        EXPECT_EQ(bar->resumed, (std::vector<int32_t>{7}));
        EXPECT_EQ(bar->forceUpdates, 0);
    }
}

TEST_F(PopupFixture, ItemmallStatusPicksTheMessageOrTheBuyPopup) {
    struct Case {
        ItemmallStatus status;
        const char* shown;  // name of the popup shown, or "" for none
        const char* tips;   // the message shown by the confirmation
    };
    // Two statuses share one message, and lack of cash leads to the buy popup instead of a text.
    // The last row expects a null result and nothing on screen.
    const Case cases[] = {
        {ItemmallStatus::Ok, "ConfirmPanel", "TEXT_Popup_6"},
        {ItemmallStatus::AlreadyPurchased, "ConfirmPanel", "TEXT_Popup_10"},
        {ItemmallStatus::NoItemmallFound, "ConfirmPanel", "TEXT_Popup_12"},
        {ItemmallStatus::PurchaseCanceled, "ConfirmPanel", "TEXT_Popup_12"},
        {ItemmallStatus::CashNotEnough, "BuyPanel", ""},
        {ItemmallStatus::GoldcoinNotEnough, "", ""},
    };
    // The hub holds just the two popups that the rows expect, so the result is one of them or
    // null.
    PopupPanel* hub = Hub({ConfirmTemplate(), Template<PopupBuyPanel>("BuyPanel")});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        PopupBase* r = hub->ConfirmItemmallStatus(c.status, {});
        // A null result becomes an empty name, so one comparison covers both the shown and the
        // "none" rows.
        EXPECT_EQ(r ? r->gameObject()->GetName() : std::string(), c.shown);
        if (r && *c.tips) {
            EXPECT_EQ(hub->GetConfirmPanel()->m_Text->text(), c.tips);
            // Messages about a status appear under the get-reward title, for failures as well as
            // for success.
            EXPECT_TRUE(hub->GetConfirmPanel()->m_GetTitle->activeSelf());
        }
        EXPECT_EQ(hub->IsAnyPopupDispay(), *c.shown != '\0');
        // Clears the screen between rows; a confirmation still shown would refuse the next status
        // and keep its old text.
        for (auto& popup : hub->m_PopupPanelList) popup->Hide();
    }
}

// In the channel-4 build the buy-cash operation clicks the top bar's cash
// button; a scene that binds the button back to the operation used to
// recurse without end.
TEST_F(PopupFixture, BuyCashClicksTheCashButtonInChannelFourAndNeverRecurses) {
    struct Case {
        const char* name;
        GameConfig::BuildTarget build;
        bool topBar;
        bool boundBack;     // the cash button calls PopupBuyCash
        int clicks;         // presses of the cash button
        bool buyShown;
    };
    using B = GameConfig::BuildTarget;
    // The two middle rows differ only in the top bar: without one, channel 4 falls back to showing
    // the buy popup itself. The last row adds the button that calls back into the operation.
    const Case cases[] = {
        {"default build", B::PAVIK_DEFAULT, true, false, 0, true},
        {"channel 4 without top bar", B::PAVIK_CHANNEL_4, false, false, 0, true},
        {"channel 4 with top bar", B::PAVIK_CHANNEL_4, true, false, 1, false},
        {"channel 4, button bound back", B::PAVIK_CHANNEL_4, true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        // Set before the hub and the operation run. TearDown puts the former value back, so the
        // loop does not need to.
        GameConfig::GameBuildTarget = c.build;
        PopupPanel* hub = Hub({Template<PopupBuyPanel>("BuyPanel")});
        int clicks = 0;
        if (c.topBar) {
            RecordingTopBar* bar = TopBar();
            // Captures clicks and c by reference, which is valid because the button is clicked
            // within the same pass of the loop.
            bar->m_CashBtn->onClick().AddListener(engine::Delegate<void()>([&clicks, &c, hub] {
                ++clicks;
                // With the button bound back, the outer call clicks the button and clicks becomes
                // 1; the inner call must then show the buy popup instead of clicking again, so the
                // count stays at 1.
                if (c.boundBack) hub->PopupBuyCash();
            }));
        }
        PopupBuyPanel* popup = hub->PopupBuyCash();
        ASSERT_EQ(popup, hub->GetBuyPanel()) << "the buy popup is returned in every case";
        EXPECT_EQ(clicks, c.clicks);
        // In the third row the popup is returned but stays hidden, because the click took the
        // place of showing it. Callers must not read the return value as "shown".
        EXPECT_EQ(popup->IsDisplay(), c.buyShown);
        if (c.buyShown) {
            ASSERT_NE(popup->m_Info, nullptr);
            EXPECT_EQ(popup->m_Info->m_Type, PopupBuyPanel::BuyPopupInfoType::Cash);
        }
    }
}

// Who accepts a record, and when: "hidden" popups refuse while shown, the
// buy popup takes a new record while shown, rules on server data refuse
// until that data is held, and tutorials hold some popups back.
TEST_F(PopupFixture, PopupsAcceptOnlyTheirOwnRecordUnderTheirOwnRules) {
    // The object names are the lookup keys and often differ from the class names: the exchange
    // popup, for one, is registered as "ExchangeSuperShardPanel" and found by
    // GetExchangeShardPanel.
    PopupPanel* hub = Hub({Template<PopupBuyPanel>("BuyPanel"), Template<KingLevelBuyPanel>("KingLevelBuyPanel"),
                           Template<PopupExchangePanel>("ExchangeSuperShardPanel"),
                           Template<PopupGoodiesGoldcoinPanel>("GoodiesGoldcoinPanel"),
                           Template<PopupRmbRewardEventPanel>("RmbRewardEventPanel"),
                           Template<PopupFreeLoginGiftPanel>("FreeLoginGiftPanel"),
                           Template<AgreementPanel>("AgreementPanel"),
                           Template<PopupRealNameNevigate>("RealNameNevigatePanel"),
                           Template<CopyrightPanel>("CopyrightPanel")});
    // Another class's record is refused by every popup with a record class.
    const PopupInfoPtr foreign = std::make_shared<ToastMessagePanel::ToastMessagePopupInfo>();
    // The casts give the list elements one common type, which the braced list needs.
    for (PopupBase* p : {static_cast<PopupBase*>(hub->GetBuyPanel()), static_cast<PopupBase*>(hub->GetKingLevelBuyPanel()),
                         static_cast<PopupBase*>(hub->GetExchangeShardPanel()), static_cast<PopupBase*>(hub->GetAgreementPanel()),
                         static_cast<PopupBase*>(hub->GetRealNameNevigate())}) {
        // CanDisplay is asked directly and nothing is shown, so the refusal comes from the record
        // and not from a popup being open already.
        EXPECT_FALSE(p->CanDisplay(foreign)) << p->gameObject()->GetName();
        EXPECT_FALSE(p->CanDisplay(nullptr)) << p->gameObject()->GetName();
    }

    hub->PopupKingLevelBuy("first", {});
    hub->PopupKingLevelBuy("second", {});
    // The first record is still held, so a refused request must leave m_Info untouched.
    EXPECT_EQ(hub->GetKingLevelBuyPanel()->m_Info->m_Tips, "first") << "refused while shown";

    hub->PopupBuyCash();
    auto again = std::make_shared<PopupBuyPanel::BuyPopupInfo>();
    // Goes straight to the popup, past the hub. Comparing the pointers proves that this very
    // record replaced the one from PopupBuyCash.
    hub->GetBuyPanel()->Display(again);
    EXPECT_EQ(hub->GetBuyPanel()->m_Info, again) << "the buy popup takes a new record while shown";

    *UITutorSystem::InTutorMode = true;
    // The tutorial flag is shared state outside the hub, so it is switched off again right after
    // this check, before the later popups are tried.
    hub->PopupExchangeShardPanel(7, {});
    EXPECT_FALSE(hub->GetExchangeShardPanel()->IsDisplay()) << "held back during a tutorial";
    *UITutorSystem::InTutorMode = false;
    // The same call with the same arguments now succeeds, so the flag alone made the difference.
    hub->PopupExchangeShardPanel(7, {});
    EXPECT_EQ(hub->GetExchangeShardPanel()->m_Info->m_CharId, 7);

    hub->PopupGoodiesGoldcoinPanel({});
    EXPECT_FALSE(hub->GetGoodiesGoldcoinPanel()->IsDisplay()) << "no server data yet";
    // Satisfies the rule on server data for the goldcoin popup. It stays set for the rest of the
    // test, so the refusals that follow have another cause.
    ConnectionManager::Instance()->loadServerDataOk = true;
    hub->PopupGoodiesGoldcoinPanel({});
    EXPECT_TRUE(hub->GetGoodiesGoldcoinPanel()->IsDisplay());

    // Neither popup may open here although the flag is set: having loaded server data is not
    // enough for them.
    hub->PopupRmbRewardEventPanel();
    hub->PopupFreeLoginGift();
    EXPECT_FALSE(hub->GetRmbRewardEventPanel()->IsDisplay()) << "the event's server record is not held";
    // The mark must be set only when the popup really opens. Setting it on a refused request would
    // keep the event from being offered later.
    EXPECT_FALSE(*PopupRmbRewardEventPanel::alreadyPoped) << "refused, so the menu may ask again";
    EXPECT_FALSE(PopupRmbRewardEventPanel::CanGetReward());
    EXPECT_FALSE(hub->GetFreeLoginGiftPanel()->IsDisplay());

    hub->PopupRealNameNevigate(PavikRealNameStatus::MinorsCurfewLimit, "curfew");
    ASSERT_TRUE(hub->GetRealNameNevigate()->IsDisplay());
    // The text given by the caller must reach the record unchanged.
    EXPECT_EQ(hub->GetRealNameNevigate()->m_Info->limitStatus, "curfew");

    hub->PopupCopyright();
    EXPECT_TRUE(hub->GetCopyrightPanel()->IsDisplay());
    // Calls the button's handler directly; the popup closes itself without help from the hub.
    hub->GetCopyrightPanel()->OnBtnOk();
    EXPECT_FALSE(hub->GetCopyrightPanel()->IsDisplay());
}

TEST_F(PopupFixture, BasePopupsShowWithoutARecordAndCountAsDisplayed) {
    EXPECT_FALSE(Hub({})->IsAnyPopupDispay()) << "an empty hub shows none";
    // Destroyed at once, without waiting for a frame. With the deferred Destroy the empty hub
    // would still be the instance when the next one registers, and the new hub would destroy
    // itself.
    engine::Object::DestroyImmediate(PopupPanel::Instance()->gameObject());
    // Plain PopupBase components, with no record class of their own, so a request without a record
    // must still be accepted.
    PopupPanel* hub = Hub({Template<PopupBase>("7093KeycodePanel"), Template<PopupBase>("bindAccountPanel")});
    EXPECT_FALSE(hub->IsAnyPopupDispay());
    hub->PopupBindAccount();
    EXPECT_TRUE(hub->GetBindAccountPanel()->IsDisplay());
    EXPECT_TRUE(hub->IsAnyPopupDispay());
    // Showing one popup must not bring up the other, although both are of the same class: only the
    // name tells them apart.
    EXPECT_FALSE(hub->Get7093KeycodePanel()->IsDisplay());
}

}  // namespace
}  // namespace popups_test
