/*
 * Runs the gold dig from picking friends to paying out, with the friend manager's latest record
 * deciding what is shown. ReloadDisplay is the centre: it rebuilds the rows, looks at that record
 * and leaves the page on the picker, in the DigCountDown routine or on the finish view.
 * StartDigGold and TryFinishDigGold send requests whose replies come back through OnDigStarted and
 * OnFinished, and a success leads to another reload. The day's counts and the bonus flag live in
 * the shared Inventory, while the retry counter and the block flag live in the page.
 */
#include "social/screens/diggold/UIFriendDigGoldPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/events/Delegate.h"
#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/ResourceData.h"
#include "social/friends/FriendManager.h"
#include "social/screens/diggold/FriendPicker.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIFriendDigGoldPanel)

void UIFriendDigGoldPanel::Reflect(engine::TypeBuilder<UIFriendDigGoldPanel>& type) {
    using P = UIFriendDigGoldPanel;
    // OnFinished schedules TryFinishDigGold by its name, so the method string registered below and
    // the one given to Invoke must stay equal.
    type.Base<engine::Component>()
        .Field("m_FriendSelectBoxTemplate", &P::m_FriendSelectBoxTemplate)
        .Field("m_FriendPanel", &P::m_FriendPanel)
        .Field("m_ServerRecommandListGrid", &P::m_ServerRecommandListGrid)
        .Field("m_OwnFriendRecommandListGrid", &P::m_OwnFriendRecommandListGrid)
        .Field("m_AddFriendHints", &P::m_AddFriendHints)
        .Field("m_DigElementIcon", &P::m_DigElementIcon)
        .Field("m_StartDigBtn", &P::m_StartDigBtn)
        .Field("m_SelectDigMemberText", &P::m_SelectDigMemberText)
        .Field("m_DiggingPanel", &P::m_DiggingPanel)
        .Field("m_DigBonusGroup", &P::m_DigBonusGroup)
        .Field("m_DigDurationText", &P::m_DigDurationText)
        .Field("m_DigGoldGainText", &P::m_DigGoldGainText)
        .Field("m_GoldShakeAnimation", &P::m_GoldShakeAnimation)
        .Field("m_FinishDigDisablePartArray", &P::m_FinishDigDisablePartArray)
        .Field("m_FinishDigBtn", &P::m_FinishDigBtn)
        .Method("ReloadDisplay", &P::ReloadDisplay)
        .Method("StartDigGold", &P::StartDigGold)
        .Method("FinishDigGold", &P::FinishDigGold)
        .Method("TryFinishDigGold", &P::TryFinishDigGold);
}

using friend_picker::ShowPart;
using friend_picker::Write;

int32_t UIFriendDigGoldPanel::GoldSoFar(double remainingSeconds, int32_t gold) {
    // The share is clamped at both ends: 5400 s left counts as a full hour and shows 0, 900 s left
    // of a 1000 gold run gives 0.75 and shows 750, and 0 s or less shows the whole amount.
    const double filled = 1.0 - std::clamp(remainingSeconds / kGoldFillSeconds, 0.0, 1.0);
    return int32_t(std::trunc(filled * double(gold)));
}

// Counts outside the table take its nearest end: 0 gives 40, 3 gives 5, 8 also gives 5, and a
// negative count gives 40.
int32_t UIFriendDigGoldPanel::BonusPercent(int32_t dailyCount) {
    return kBonusPercent[size_t(std::clamp(dailyCount, 0, int32_t(kBonusPercent.size()) - 1))];
}

void UIFriendDigGoldPanel::OnEnabled() {
    // When the manager is not ready yet, nothing is drawn here and one of its events triggers the
    // first redraw.
    if (friend_picker::Follow(engine::Delegate<void()>(this, &UIFriendDigGoldPanel::ReloadDisplay), true)) ReloadDisplay();
}

void UIFriendDigGoldPanel::OnDisabled() {
    friend_picker::Follow(engine::Delegate<void()>(this, &UIFriendDigGoldPanel::ReloadDisplay), false);
}

std::vector<UIFriendSelectBox*> UIFriendDigGoldPanel::Rows() const {
    return friend_picker::Rows(m_ServerRecommandListGrid.Get(), m_OwnFriendRecommandListGrid.Get());
}

void UIFriendDigGoldPanel::ReloadDisplay() {
    FriendManager* friends = FriendManager::Registered();
    // Leaving here also lets a running countdown go on, since the routines are stopped only after
    // this check.
    if (!friends || !friends->m_IsReady) return;
    // Ends the countdown of the previous draw; otherwise a second one started below would write
    // the same texts beside it.
    StopAllRoutines();
    m_DigMemberList = {};
    const int made = friend_picker::BuildRows(
        m_FriendSelectBoxTemplate.Get(), m_ServerRecommandListGrid.Get(), m_OwnFriendRecommandListGrid.Get(),
        [friends](const FriendAttrib& player) { return friends->IsFriendInCoolDown(player.m_PlayerFriendCode); },
        engine::Delegate<void(UIFriendSelectBox*)>(this, &UIFriendDigGoldPanel::OnDigGoldMemberSelected), *gameObject(),
        m_MissingLogged);
    const Inventory* inv = Inventory::mainInstance();
    if (UICharElementType* icon = m_DigElementIcon.Get())
        icon->SetByElementType(DamageElementType(inv ? inv->digGoldTargetElement : 0));
    UpdateChosenText();
    friend_screens::Show(m_AddFriendHints, made == 0);
    friend_screens::Show(m_FriendPanel, true);
    friend_screens::Show(m_DiggingPanel, false);
    friend_screens::Show(m_DigBonusGroup, inv && inv->friendDigGoldCanGetItem > 0);
    // Reset before the face is chosen, because SetFace reports this label's text; the digging and
    // finish views overwrite it with their own amount.
    Write(m_DigGoldGainText, "0");
    const std::shared_ptr<FriendDigGoldRecord> run = friends->GetLatestDigGoldRecord();
    if (!run) {
        SetFace("selection");
    } else if (run->CanFinishDig()) {
        ShowDigFinishPanel(run->m_RewardGold);
    } else {
        // The end time and the gold are passed by value, so the routine does not depend on the
        // record staying alive.
        StartRoutine(DigCountDown(run->m_EndTime, run->m_RewardGold));
    }
}

void UIFriendDigGoldPanel::UpdateChosenText() {
    Write(m_SelectDigMemberText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, kChosenText),
                                                         int(m_DigMemberList.size()), MAX_DIG_MEMBER_ALLOW));
}

void UIFriendDigGoldPanel::OnDigGoldMemberSelected(UIFriendSelectBox* row) {
    friend_picker::Toggle(m_DigMemberList, row, MAX_DIG_MEMBER_ALLOW);
    UpdateChosenText();
    Report();
}

void UIFriendDigGoldPanel::StartDigGold() {
    const Inventory* inv = Inventory::mainInstance();
    PopupPanel* popups = PopupPanel::Instance();
    if (!inv) return;
    // The level gate comes before the choice check, so a player below the limit gets the level
    // popup even with nobody picked.
    if (inv->kingLevel < GameConfig::DIG_GOLD_LV_LIMIT) {
        if (popups)
            popups->PopupKingLevelBuy(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, kLevelText),
                                                              GameConfig::DIG_GOLD_LV_LIMIT),
                                      {});
        return;
    }
    if (m_DigMemberList.empty()) {
        friend_screens::Confirm(kNobodyText);
        return;
    }
    std::shared_ptr<FriendAttrib> one = m_DigMemberList[0]->m_TargetAttrib;
    // The request takes two friends, so a single pick is passed as both.
    std::shared_ptr<FriendAttrib> two = m_DigMemberList.size() > 1 ? m_DigMemberList[1]->m_TargetAttrib : one;
    // The reply may arrive after the panel is gone; the Ref is asked again inside the callback,
    // and without a panel the reply is dropped.
    engine::Ref<UIFriendDigGoldPanel> self(this);
    FriendManager::Instance()->DigGoldStart(std::move(one), std::move(two), [self](FriendNetCode code) {
        if (UIFriendDigGoldPanel* panel = self.Get()) panel->OnDigStarted(code);
    });
}

void UIFriendDigGoldPanel::OnDigStarted(FriendNetCode code) {
    // A refused start leaves the picker, its choice and the day's run count as they were.
    if (code != FriendNetCode::NET_SUCCESS) {
        friend_screens::Confirm(kFailedText);
        return;
    }
    if (Inventory* inv = Inventory::mainInstance()) {
        // The count is read before it goes up, so the day's first run has index 0 and rolls at 40
        // %: of the draws 0 to 99, 0 to 39 win and 40 to 99 do not.
        const int32_t chance = BonusPercent(inv->friendDigGoldDailyCount);
        // Each start overwrites the flag, so wins do not add up over several runs; OnFinished
        // reads it to decide on the item.
        inv->friendDigGoldCanGetItem = engine::Random::Range(0, 100) < chance ? 1 : 0;
        ++inv->friendDigGoldDailyCount;
        inv->IsDirty(true);
    }
    // Comes after the roll because the redraw shows the bonus group from the flag just set.
    ReloadDisplay();
}

engine::Routine UIFriendDigGoldPanel::DigCountDown(engine::DateTime endTime, int32_t gold) {
    // Sets each part that ShowDigFinishPanel switches the other way, so the page is right
    // whichever view came before.
    friend_screens::Show(m_FriendPanel, false);
    friend_screens::Show(m_DiggingPanel, true);
    if (engine::Animator* shake = m_GoldShakeAnimation.Get()) shake->SetEnabled(true);
    for (const engine::Ref<engine::GameObject>& part : m_FinishDigDisablePartArray) friend_screens::Show(part, true);
    ShowPart(m_DigDurationText, true);
    ShowPart(m_FinishDigBtn, false);
    // The face is set only after the first ShowRemaining, so that the report carries the current
    // gold and not the 0 written by the reload.
    bool reported = false;
    while (true) {
        // Over only once the clock is past the end, as FriendDigGoldRecord::CanFinishDig says: at the
        // end itself the reload would start this countdown again, without end.
        const engine::DateTime now = engine::DateTime::Now();
        if (now > endTime) {
            ReloadDisplay();  // the finish page; it stops this routine
            // Without leaving here, control would go on to ShowRemaining with a negative time
            // span.
            co_return;
        }
        // At the exact end this still draws a frame, with no time left and the whole gold shown.
        ShowRemaining(endTime - now, gold);
        if (!reported) {
            reported = true;
            SetFace("digging");
        }
        co_yield engine::WaitForEndOfFrame{};
    }
}

void UIFriendDigGoldPanel::ShowRemaining(engine::TimeSpan remaining, int32_t gold) {
    // Hours are the total, not the hour within a day: 26 h 5 min 9 s left is written as 26, 5 and
    // 9.
    Write(m_DigDurationText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, kTimeLeftText),
                                                     int(remaining.TotalHours()), remaining.Minutes(), remaining.Seconds()));
    Write(m_DigGoldGainText, std::to_string(GoldSoFar(remaining.TotalSeconds(), gold)));
}

void UIFriendDigGoldPanel::ShowDigFinishPanel(int32_t gold) {
    friend_screens::Show(m_FriendPanel, false);
    friend_screens::Show(m_DiggingPanel, true);
    if (engine::Animator* shake = m_GoldShakeAnimation.Get()) shake->SetEnabled(false);
    for (const engine::Ref<engine::GameObject>& part : m_FinishDigDisablePartArray) friend_screens::Show(part, false);
    ShowPart(m_DigDurationText, false);
    // The record's full reward, without GoldSoFar, as no time is left to scale by. It has to
    // precede SetFace, whose report reads this label.
    Write(m_DigGoldGainText, std::to_string(gold));
    ShowPart(m_FinishDigBtn, true);
    SetFace("finish");
}

void UIFriendDigGoldPanel::FinishDigGold() {
    // Allows two tries: TryFinishDigGold takes one off at its start, so a first failure sees 1 and
    // retries, and a second sees 0 and gives up.
    m_FinishAutoRetryLeft = 2;
    TryFinishDigGold();
}

void UIFriendDigGoldPanel::ReleaseHold() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
    // Only a block raised by the retry is hidden; the flag keeps this from taking down one that
    // was put up elsewhere.
    if (m_RetryBlocking) {
        m_RetryBlocking = false;
        if (PopupPanel* popups = PopupPanel::Instance()) popups->HideBlockInput();
    }
}

void UIFriendDigGoldPanel::TryFinishDigGold() {
    --m_FinishAutoRetryLeft;
    // Held before the record is checked, which is why the early exit below has to release again.
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->PauseUIUpdate(kTopBarCounters);
    FriendManager* friends = FriendManager::Instance();
    const std::shared_ptr<FriendDigGoldRecord> run = friends->GetLatestDigGoldRecord();
    if (!run || !run->CanFinishDig()) {
        // Nothing to finish (the run went with a reload, or is not over): nothing will release the hold.
        ReleaseHold();
        return;
    }
    m_RetryBlocking = false;  // the manager's own block replaces the retry's and hides it
    engine::Ref<UIFriendDigGoldPanel> self(this);
    // The callback keeps its own shared pointer to the run, so the reward can still be read even
    // if the manager drops the record meanwhile.
    friends->DigGoldEnd(run, [self, run](FriendNetCode code) {
        if (UIFriendDigGoldPanel* panel = self.Get()) panel->OnFinished(run, code);
    });
}

void UIFriendDigGoldPanel::OnFinished(std::shared_ptr<FriendDigGoldRecord> run, FriendNetCode code) {
    PopupPanel* popups = PopupPanel::Instance();
    if (code != FriendNetCode::NET_SUCCESS) {
        if (m_FinishAutoRetryLeft > 0) {
            if (popups) popups->PopupBlockInput(false, true);
            m_RetryBlocking = true;
            // Schedules the try itself and not FinishDigGold, which would refill the counter and
            // let failures repeat without end.
            Invoke("TryFinishDigGold", kRetrySeconds);
        } else {
            friend_screens::Confirm(kFailedText);
            ReleaseHold();
        }
        return;
    }
    // The redraw can come first because the rewards below are taken from the held run and the
    // profile, not from the page.
    ReloadDisplay();
    PopupPanel::ResourceList rewards;
    auto cash = std::make_shared<ResourceData>();
    cash->ResourceType = std::string("cash");
    cash->Qty = run->m_RewardGold;
    rewards.push_back(cash);
    if (Inventory* inv = Inventory::mainInstance()) {
        // Both conditions must hold: with the flag set and two items given today a third is added,
        // while with three given only the cash is listed.
        if (inv->friendDigGoldCanGetItem > 0 && inv->friendDigGoldBonusCount < kMaxBonusItemsADay) {
            const int32_t id = GameConfig::HasNewsYearEvent ? GameConfig::WISHING_RED_POCKET_ITEMID
                                                            : GameConfig::WISHING_STONE_ITEMID;
            InvItemInfo* info = inv->invItemInfoRes ? inv->invItemInfoRes->getItemInfo(id) : nullptr;
            // When the lookup gives nothing, no item is added and the day's bonus count stays as
            // it was.
            if (info) {
                inv->addInvItemQty(info, 1);
                ++inv->friendDigGoldBonusCount;
                // This entry only lists the item for the popup; the quantity itself went into the
                // profile above.
                auto item = std::make_shared<ResourceData>();
                item->ResourceType = std::string("item");
                item->ItemOrCharInfoId = id;
                item->Qty = 1;
                rewards.push_back(item);
            }
        }
        inv->IsDirty(true);
    }
    if (popups) popups->ConfirmGotResources(std::move(rewards));
}

void UIFriendDigGoldPanel::SetFace(const std::string& face) {
    if (face == m_Face) return;  // a redraw on the same face says nothing
    // Stored before the report, which reads the face from the member.
    m_Face = face;
    Report();
}

void UIFriendDigGoldPanel::Report() const {
    if (!MenuWalkReport::Listening()) return;
    const Inventory* inv = Inventory::mainInstance();
    // The amount is taken from the label as shown, so callers write the label before they change
    // the face; without a label the line says 0.
    const engine::UIText* gold = m_DigGoldGainText.Get();
    MenuWalkReport::Say("diggold: " + m_Face + " page, element " + std::to_string(inv ? inv->digGoldTargetElement : 0) +
                        ", chosen " + std::to_string(m_DigMemberList.size()) + "/" +
                        std::to_string(MAX_DIG_MEMBER_ALLOW) + ", gold " + (gold ? gold->text() : std::string("0")));
}
