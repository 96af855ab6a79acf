// The daily login screen on a real profile and hub: slots built once from
// the server list, one track shown at a time with its markers and gain
// button, Gain taking the next day (or the one taken today), the popups of
// each answer and the advert of the login track only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/TextResLang.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/advert/MobManager.h"
#include "profile/shop/ItemmallAgent.h"
#include "shop/gifts/UIDayLoginPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {

// Stands in for the advert front. It notes the place of each full-screen request instead of
// showing anything, so a test can check how many adverts were asked for, for which place and in
// which order.
class RecordingAdverts : public MobBase {
    BD_REFLECT_OBJECT(RecordingAdverts)
public:
    std::vector<ShowPlace> fullScreen;  // showFullScreenAd's places, in order
    void showFullScreenAd(ShowPlace place) override { fullScreen.push_back(place); }
};

namespace {

using S = DayGiftVipStatus;
using T = UIDayLoginPanel::DisplayType;

// Each test starts on the server day 27 December 2026 with no gift taken. SetUp fills the server
// list and the profile, then Screen builds the panel from them, so a test that needs another list
// must change it before it calls Screen.
class DayLoginPanelTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        m_Server->loadServerDataOk = true;
        m_Server->ServerDate = engine::DateTime(2026, 12, 27);
        // The list is optional and has to exist before the first Row call, because Row appends
        // through it without a check.
        m_Server->DownloadDayGiftDataList.emplace();
        // Day 1 gives 1 cash and days 2 to 7 give items, each with the day as its amount, so a
        // wrong day shows up as a wrong quantity: day 2 must read x2.
        for (int32_t day = 1; day <= 7; ++day) Row("DayLogin", day, day == 1 ? "cash" : "item", day);
        for (int32_t day = 1; day <= 3; ++day) Row("Vip2", day, "goldcoin", 10 * day);
        Row("Vip9", 1, "cash", 1);  // a track nobody knows: no slot
        m_Inv->gotDayLoginGiftCount = 0;
        m_Inv->gotVip2LoginGiftCount = 0;
        // The earliest date there is cannot equal the server day, so neither track counts as
        // already taken today.
        m_Inv->lastGotDayLoginGiftDate = engine::DateTime::MinValue();
        m_Inv->lastGotVip2LoginGiftDate = engine::DateTime::MinValue();
        engine::GameObject* front = engine::GameObject::Create("MobManager");
        m_Adverts = front->AddComponent<RecordingAdverts>();
        front->AddComponent<MobManager>();
        m_Bar = Popups::TopBar();
    }
    // Appends one gift row, so rows keep the order of the calls. Just the kind "item" carries an
    // id (4002); cash and goldcoin rows have id 0, which is the middle number in the listed "cash
    // 0 1".
    void Row(const char* type, int32_t day, const char* kind, int32_t qty) {
        auto row = std::make_shared<DownloadDayGiftData>();
        row->Type = std::string(type);
        row->Day = day;
        row->ResourceType = std::string(kind);
        row->ItemOrCharInfoId = std::string(kind) == "item" ? 4002 : 0;
        row->Qty = qty;
        m_Server->DownloadDayGiftDataList->push_back(row);
    }
    template <class Slot>
    static Slot* SlotTemplate(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Rect(name, parent);
        // The template stays inactive, as it is there to be copied and is not a day of its own.
        go->SetActive(false);
        // A scale other than the default 1 lets a test tell that a built slot took over the
        // template's scale.
        go->transform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 1.0f));
        auto* slot = go->AddComponent<Slot>();
        slot->m_ItemTemplate = engine::Ref<UIInvItemSlot>(IconTemplate(go));
        slot->m_ItemPos = engine::Ref<engine::Transform>(Rect("ItemPos", go)->transform());
        slot->m_Highlight = engine::Ref<engine::GameObject>(Rect("Highlight", go));
        slot->m_GotMask = engine::Ref<engine::GameObject>(Rect("GotMask", go));
        slot->m_GotIcon = engine::Ref<engine::Image>(Rect("GotIcon", go)->AddComponent<engine::Image>());
        slot->m_DayText = engine::Ref<engine::UIText>(Text("Day", go));
        slot->m_QtyText = engine::Ref<engine::UIText>(Text("Qty", go));
        slot->m_NameText = engine::Ref<engine::UIText>(Text("ItemName", go));
        return slot;
    }
    // The screen as a scene authors it, started (its first Display ran).
    UIDayLoginPanel* Screen() {
        engine::GameObject* go = Rect("DayLoginPanel");
        // The panel is held inactive until every reference below is set. Activating it earlier
        // could start it with empty templates and parts.
        go->SetActive(false);
        auto* panel = go->AddComponent<UIDayLoginPanel>();
        UIDayLoginSlot* login = SlotTemplate<UIDayLoginSlot>("LoginSlot", go);
        // The effect belongs to the login slot type alone, so it is wired here and not in the
        // shared SlotTemplate.
        login->m_FXEffect = engine::Ref<engine::GameObject>(Rect("FX", login->gameObject()));
        panel->m_DayLoginSlotTemplate = engine::Ref<UIDayLoginSlot>(login);
        panel->m_DayLoginVipSlotTemplate = engine::Ref<UIDayLoginVipSlot>(SlotTemplate<UIDayLoginVipSlot>("VipSlot", go));
        panel->m_DayLoginSlotGrid = engine::Ref<engine::ScrollRect>(Grid(go));
        // The hints, the button and the already-gained hint are all plain objects, so one loop
        // over pointers to the fields gives each its own object, Part0 to Part6.
        engine::Ref<engine::GameObject>* parts[] = {&panel->m_NormalLoginHints, &panel->m_VIP1LoginHints,
                                                    &panel->m_VIP2LoginHints,   &panel->m_VIP3LoginHints,
                                                    &panel->m_VIP4LoginHints,   &panel->m_GainBtn,
                                                    &panel->m_AlreadyGainHints};
        int n = 0;
        for (auto* part : parts) *part = engine::Ref<engine::GameObject>(Rect("Part" + std::to_string(n++), go));
        go->SetActive(true);
        // One frame has to pass after the activation for the panel's start to run, which builds
        // the slots and shows the first track.
        Frame();
        return panel;
    }
    // Reads the statuses in slot order, so index 0 is day 1 and index 6 is day 7.
    static std::vector<S> Statuses(UIDayLoginPanel* panel, T track) {
        std::vector<S> out;
        for (UIDayLoginSlotBase* slot : panel->Slots(track)) out.push_back(slot->Status());
        return out;
    }
    // Gives the VIP level by reporting a successful payment for "vip2" straight to the grants,
    // with no store involved. The caller closes the confirm popup afterwards, so that later checks
    // read their own popup.
    void BuyVip2() {
        ItemmallAgent vip(engine::Text(std::string("vip2")), engine::Text(std::string()));
        m_Grants->PayItemmallResultOK(vip);
    }
    static std::string Popup(int32_t index) { return TextResLang::get(TextResGroupEnum::Popup, index); }

    RecordingAdverts* m_Adverts = nullptr;
    popups_test::RecordingTopBar* m_Bar = nullptr;
};

TEST_F(DayLoginPanelTest, SlotsAreBuiltOnceFromTheServerListAndOnlyTheShownTrackIsActive) {
    UIDayLoginPanel* panel = Screen();
    ASSERT_EQ(panel->GetDayLoginSlotList().size(), 7u);
    ASSERT_EQ(panel->GetDayLoginVipSlotList(2).size(), 3u);
    // The list has no rows for these levels, and the Vip9 row must not end up in one of them
    // either.
    for (int32_t level : {1, 3, 4}) EXPECT_TRUE(panel->GetDayLoginVipSlotList(level).empty()) << level;
    EXPECT_TRUE(panel->m_Inited);
    for (UIDayLoginSlotBase* slot : panel->Slots(T::DayLogin)) {
        EXPECT_TRUE(slot->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(slot->transform()->localScale().x, 0.5f);  // the template's scale
        EXPECT_TRUE(slot->m_Item);  // the reward icon was made with the slot
    }
    for (UIDayLoginSlotBase* slot : panel->Slots(T::Vip2)) EXPECT_FALSE(slot->gameObject()->activeSelf());
    // With none taken, day 1 can be picked and each later day waits for the one before it.
    const std::vector<S> fresh = {S::Ok, S::PreviousNotPick, S::PreviousNotPick, S::PreviousNotPick,
                                  S::PreviousNotPick, S::PreviousNotPick, S::PreviousNotPick};
    EXPECT_EQ(Statuses(panel, T::DayLogin), fresh);
    EXPECT_TRUE(panel->m_NormalLoginHints->activeSelf());
    EXPECT_FALSE(panel->m_VIP2LoginHints->activeSelf());  // no VIP level: nothing Ok
    EXPECT_TRUE(panel->m_GainBtn->activeSelf());
    EXPECT_FALSE(panel->m_AlreadyGainHints->activeSelf());

    // Changing the track hides the login slots and keeps them, which is why their count is still 7
    // at the end of the test.
    panel->DisplayVip2();
    for (UIDayLoginSlotBase* slot : panel->Slots(T::DayLogin)) EXPECT_FALSE(slot->gameObject()->activeSelf());
    // The missing level outranks the order of days: days 2 and 3 answer ReqVipLevel2 too, not
    // PreviousNotPick.
    EXPECT_EQ(Statuses(panel, T::Vip2), (std::vector<S>{S::ReqVipLevel2, S::ReqVipLevel2, S::ReqVipLevel2}));
    // Without the VIP level the gain button still shows; its press says nothing.
    EXPECT_TRUE(panel->m_GainBtn->activeSelf());
    panel->Gain();
    EXPECT_TRUE(Confirmed().empty());
    EXPECT_EQ(m_Bar->forceUpdates, 1);
    EXPECT_EQ(m_Inv->gotVip2LoginGiftCount, 0);

    // A later activation shows the track shown last, with the same slots.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(panel->m_DisplayType, T::Vip2);
    EXPECT_EQ(panel->GetDayLoginSlotList().size(), 7u);
}

TEST_F(DayLoginPanelTest, GainTakesTheNextDayThenTheOneTakenTodayAndOnlyTheLoginTrackAsksForTheAdvert) {
    UIDayLoginPanel* panel = Screen();
    // Amounts are compared with the value before the press, so the test does not depend on the
    // profile's starting cash.
    const int32_t cash = m_Inv->cash;
    panel->Gain();
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->cash, cash + 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"cash 0 1"}));
    EXPECT_EQ(m_Adverts->fullScreen, (std::vector<MobBase::ShowPlace>{MobBase::ShowPlace::DayLogin}));
    EXPECT_EQ(m_Bar->paused, (std::vector<int32_t>{7}));
    EXPECT_FALSE(panel->m_GainBtn->activeSelf());  // day 2 waits for the next server day
    EXPECT_TRUE(panel->m_AlreadyGainHints->activeSelf());
    EXPECT_FALSE(panel->m_NormalLoginHints->activeSelf());
    EXPECT_EQ(Statuses(panel, T::DayLogin)[0], S::AlreadyPick);
    // Day 1 is taken, so day 2 no longer waits for it but for the date, and its status moves from
    // PreviousNotPick to TimeNotReach.
    EXPECT_EQ(Statuses(panel, T::DayLogin)[1], S::TimeNotReach);
    // Closed here so that the text read after the second press can come from that press alone.
    CloseConfirm();

    // Pressed again the same day: the slot of day 1 answers, Popup 2, nothing granted.
    panel->Gain();
    EXPECT_EQ(Confirmed(), Popup(2));
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->cash, cash + 1);
    EXPECT_EQ(m_Adverts->fullScreen.size(), 1u);
    CloseConfirm();

    // The VIP track with its level: taken, listed, no advert.
    BuyVip2();
    CloseConfirm();
    panel->DisplayVip2();
    EXPECT_TRUE(panel->m_VIP2LoginHints->activeSelf());
    const int32_t coins = m_Inv->goldcoin;
    panel->Gain();
    EXPECT_EQ(m_Inv->gotVip2LoginGiftCount, 1);
    // The first Vip2 row holds 10 * 1 goldcoins. This track has its own count, so the login gift
    // taken earlier on the same day does not block it.
    EXPECT_EQ(m_Inv->goldcoin, coins + 10);
    EXPECT_EQ(m_Adverts->fullScreen.size(), 1u);
    CloseConfirm();

    // Next server day (three days later: no penalty), then day 2 is Ok.
    m_Server->ServerDate = m_Server->ServerDate.AddDays(3);
    // The VIP track was shown last, so the login track must be displayed again before its gain
    // button can be checked.
    panel->DisplayDayLogin();
    EXPECT_EQ(Statuses(panel, T::DayLogin)[1], S::Ok);
    EXPECT_TRUE(panel->m_GainBtn->activeSelf());
}

TEST_F(DayLoginPanelTest, EveryDayTakenReportsPopup2AndAnOutOfOrderStatusPopup1) {
    UIDayLoginPanel* panel = Screen();
    // Seven taken out of seven rows leaves no next day, and the date set below makes the last one
    // today's.
    m_Inv->gotDayLoginGiftCount = 7;
    m_Inv->lastGotDayLoginGiftDate = m_Server->ServerDate;
    panel->DisplayDayLogin();
    panel->Gain();
    EXPECT_EQ(Confirmed(), Popup(2));
    EXPECT_TRUE(m_Bar->paused.empty());  // stopped before the pick
    CloseConfirm();
    // A damaged count below 0 reads as none taken: day 1 is picked, nothing breaks.
    m_Inv->gotDayLoginGiftCount = -4;
    // Clears today's date, so that the refusal below comes from the count and not from a gift
    // taken today.
    m_Inv->lastGotDayLoginGiftDate = engine::DateTime::MinValue();
    panel->DisplayDayLogin();
    panel->Gain();
    EXPECT_EQ(Confirmed(), Popup(1));  // day 1 answers PreviousNotPick for a count of -4
    // The refused pick leaves the damaged count as it was; it is neither raised nor reset to 0.
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, -4);
}

TEST_F(DayLoginPanelTest, ASlotShowsItsDayTakenMarksNamesAndTheEffectOfDays2_3And7) {
    UIDayLoginPanel* panel = Screen();
    // These pointers are used again after the second display, which works because displaying a
    // track reuses its slots.
    const std::vector<UIDayLoginSlotBase*> slots = panel->Slots(T::DayLogin);
    auto* first = static_cast<UIDayLoginSlot*>(slots[0]);
    EXPECT_TRUE(first->m_Highlight->activeSelf());
    EXPECT_FALSE(first->m_GotMask->activeSelf());
    EXPECT_EQ(first->m_QtyText->text(), "");  // cash: name and amount in one text
    // Looks for the amount alone, since the words around it depend on the language.
    EXPECT_NE(first->m_NameText->text().find("1"), std::string::npos);
    auto* second = static_cast<UIDayLoginSlot*>(slots[1]);
    EXPECT_EQ(second->m_QtyText->text(), "x2");
    EXPECT_FALSE(second->m_Highlight->activeSelf());
    std::vector<bool> effects;
    for (UIDayLoginSlotBase* slot : slots) effects.push_back(static_cast<UIDayLoginSlot*>(slot)->m_FXEffect->activeSelf());
    // Indexes 1, 2 and 6 are days 2, 3 and 7.
    EXPECT_EQ(effects, (std::vector<bool>{false, true, true, false, false, false, true}));
    // Days 1-3 taken: their masks show, texts hide, the effects of 2 and 3 go.
    m_Inv->gotDayLoginGiftCount = 3;
    // Yesterday's date makes day 4 available now; with today's date it would still be waiting and
    // index 3 would have no highlight.
    m_Inv->lastGotDayLoginGiftDate = m_Server->ServerDate.AddDays(-1);
    panel->DisplayDayLogin();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(slots[size_t(i)]->m_GotMask->activeSelf()) << i;
        EXPECT_FALSE(slots[size_t(i)]->m_QtyText->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(static_cast<UIDayLoginSlot*>(slots[size_t(i)])->m_FXEffect->activeSelf()) << i;
    }
    EXPECT_TRUE(slots[3]->m_Highlight->activeSelf());
}

TEST_F(DayLoginPanelTest, WithoutTheServerListNoSlotIsBuiltAndOnlyTheAlreadyGainedHintShows) {
    // Must come before Screen, because the slots are built when the panel starts.
    m_Server->DownloadDayGiftDataList.reset();
    UIDayLoginPanel* panel = Screen();
    for (T track : {T::DayLogin, T::Vip1, T::Vip2, T::Vip3, T::Vip4}) EXPECT_TRUE(panel->Slots(track).empty());
    EXPECT_FALSE(panel->m_GainBtn->activeSelf());
    EXPECT_TRUE(panel->m_AlreadyGainHints->activeSelf());
    EXPECT_FALSE(panel->m_NormalLoginHints->activeSelf());
    panel->Gain();  // C = 0 >= S = 0
    // No days at all gives the same answer as all days taken: 0 taken has already reached 0 slots.
    EXPECT_EQ(Confirmed(), Popup(2));
}

}  // namespace
}  // namespace shop_test

// Completes the reflection macro in the class; the body below names MobBase as the base type.
BD_REGISTER_TYPE(shop_test::RecordingAdverts)
void shop_test::RecordingAdverts::Reflect(engine::TypeBuilder<RecordingAdverts>& type) { type.Base<MobBase>(); }
