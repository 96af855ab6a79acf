/*
 * Shows the wishing pool and carries a draw from the button to the prize. OnStart checks the
 * activity, the item and the limit, then asks the server. The answer reaches OnDrawWishingPool,
 * which takes the item, keeps the result in m_WishingPoolDrawResult and starts the light's run
 * over the frames. HandOver then reads that result to grant a virtual prize or open the contact
 * form for a real one, whose registration answer comes back through OnRegisterWishingPool. The
 * server handlers are added on enabling and removed on disabling.
 */
#include "shop/draws/UIWishingPoolPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/RewardItemRec.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/shop/OrdinalNoCase.h"
#include "profile/shop/WishingPoolData.h"
#include "profile/shop/WishingPoolPrizeDataFormatted.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIWishingPoolPanel)

void UIWishingPoolPanel::Reflect(engine::TypeBuilder<UIWishingPoolPanel>& type) {
    using P = UIWishingPoolPanel;
    type.Base<engine::Component>()
        .Field("m_Title", &P::m_Title)
        .Field("m_Tips", &P::m_Tips)
        .Field("m_TicketQty", &P::m_TicketQty)
        .Field("m_RemainCount", &P::m_RemainCount)
        .Field("m_SpriteArray", &P::m_SpriteArray)
        .Field("m_BgImageArray", &P::m_BgImageArray)
        .Field("m_RawImageArray", &P::m_RawImageArray)
        .Field("m_TicketImage", &P::m_TicketImage)
        .Field("m_WishingPoolStone", &P::m_WishingPoolStone)
        .Field("m_RedPocket", &P::m_RedPocket)
        .Field("m_NewYearBg", &P::m_NewYearBg)
        .Method("OnStart", &P::OnStart)
        .Method("OnPopupRule", &P::OnPopupRule);
}

namespace {

constexpr const char* kLoadingScene = "Brawlden_LoadingNextBattle";

ConnectionManager* Server() { return ConnectionManager::Registered(); }

void SetText(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}

void Confirm(const std::string& text) {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(text);
}

std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index); }

// Points into the server's own list, without a copy; null when there is no server or the list has
// not been set.
const std::vector<std::shared_ptr<WishingPoolPrizeDataFormatted>>* Prizes() {
    const ConnectionManager* server = Server();
    return server && server->WishingPoolPrizeDataFormattedList ? &*server->WishingPoolPrizeDataFormattedList : nullptr;
}

}  // namespace

// The display, the check before a draw and the removal after it all ask here, so they agree on the
// item as long as the event flag does not change in between.
int32_t UIWishingPoolPanel::WishingItemId() {
    return GameConfig::HasNewsYearEvent ? GameConfig::WISHING_RED_POCKET_ITEMID : GameConfig::WISHING_STONE_ITEMID;
}

// The first enabling came before the screen was ready: its first display is here.
void UIWishingPoolPanel::OnStarted() {
    m_IsInited = true;
    UpdateDisplay();
}

void UIWishingPoolPanel::OnEnabled() {
    if (m_IsInited) UpdateDisplay();
    // Subscribing needs a running activity at the moment of enabling; one that starts later is
    // picked up at the next enabling.
    if (ConnectionManager* server = Server(); server && IsRunningActivity()) {
        server->OnDrawWishingPool.Add(
            engine::Delegate<void(bool, std::shared_ptr<::WishingPoolDrawResult>)>(this, &UIWishingPoolPanel::OnDrawWishingPool));
        server->OnRegisterWishingPool.Add(engine::Delegate<void(bool)>(this, &UIWishingPoolPanel::OnRegisterWishingPool));
    }
}

void UIWishingPoolPanel::OnDisabled() {
    if (ConnectionManager* server = Server(); server && IsRunningActivity()) {
        server->OnDrawWishingPool.Remove(
            engine::Delegate<void(bool, std::shared_ptr<::WishingPoolDrawResult>)>(this, &UIWishingPoolPanel::OnDrawWishingPool));
        server->OnRegisterWishingPool.Remove(engine::Delegate<void(bool)>(this, &UIWishingPoolPanel::OnRegisterWishingPool));
    }
}

void UIWishingPoolPanel::UpdateDisplay() {
    const Inventory* inv = Inventory::mainInstance();
    const bool newYear = GameConfig::HasNewsYearEvent;
    if (engine::GameObject* bg = m_NewYearBg.Get()) bg->SetActive(newYear);
    SetText(m_TicketQty, CompositeFormat::Format("x{0}", inv ? inv->getItemQtyX(WishingItemId()) : 0));
    if (engine::Image* ticket = m_TicketImage.Get()) ticket->SetSprite(newYear ? m_RedPocket.Get() : m_WishingPoolStone.Get());
    SetText(m_Tips, Text(TextResGroupEnum::Extra, newYear ? 84 : 10));
    const ConnectionManager* server = Server();
    const auto* prizes = Prizes();
    const bool running = IsRunningActivity();
    // The running test guards the server access here and in the next line; without an activity the
    // title is empty and 0 draws are left.
    SetText(m_Title, running ? server->WishingPoolData->Title : std::string());
    // The server's count may be above the maximum, so the difference is kept from going below 0.
    const int32_t left = running ? std::max(0, MAX_DRAW_COUNT - server->WishingPoolDrawCount) : 0;
    SetText(m_RemainCount, CompositeFormat::Format(Text(TextResGroupEnum::Extra, 11), left));
    for (size_t i = 0; i < m_RawImageArray.size(); ++i) {
        engine::RawImage* picture = m_RawImageArray[i].Get();
        if (!picture) continue;
        // Pictures and prizes are paired by index. A picture beyond the end of the list, or any
        // picture while no activity runs, gets a null prize and is cleared.
        const WishingPoolPrizeDataFormatted* prize = running && prizes && i < prizes->size() ? (*prizes)[i].get() : nullptr;
        // A prize without picture keeps its frame; only the picture hides.
        picture->gameObject()->SetActive(prize && prize->m_Texture);
        picture->SetTexture(prize ? prize->m_Texture.Get() : nullptr);
    }
}

void UIWishingPoolPanel::OnPopupRule() {
    if (IsRunningActivity()) Confirm(Server()->WishingPoolData->Rule);
}

void UIWishingPoolPanel::OnStart() {
    // Comes first because the draw request below reads the server and its pool data without
    // further tests.
    if (!IsRunningActivity()) {
        Confirm(Text(TextResGroupEnum::Popup, 36));
        return;
    }
    if (m_DrawInFlight) return;  // the item is taken on the answer: one draw at a time
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const int32_t item = WishingItemId();
    // The item is checked before the draw limit, so a player with neither item nor draws left is
    // pointed to a stage instead of being told about the limit.
    if (inv->getItemQtyX(item) <= 0) {
        StageInfo* target = nullptr;
        if (StageInfoRes* stages = inv->stageInfoRes.Get())
            for (const auto& ref : stages->stageInfoArray) {
                StageInfo* stage = ref.Get();
                if (!stage) continue;
                const bool drops = std::any_of(stage->rewardRandomItems.begin(), stage->rewardRandomItems.end(), [item](const auto& r) {
                    return r && r->itemInfo && r->itemInfo->itemId == item;
                });
                // The search does not stop at a match, so the last stage in the array that drops
                // the item and is open to the player wins.
                if (drops && inv->isStageRequirementPass(stage) > 0) target = stage;
            }
        if (!target) {
            engine::Log::Error("WishingPoolStoneItemId stage drop not exist");
            return;
        }
        engine::Ref<StageInfo> stage(target);
        if (PopupPanel* hub = PopupPanel::Instance())
            hub->ConfirmOk(Text(TextResGroupEnum::Popup, 35), [stage] {
                Inventory* profile = Inventory::mainInstance();
                if (!profile || !stage) return;
                // The chosen stage is put in the profile before the loading scene starts, since
                // the scene call itself carries only the scene's name.
                profile->battleStageInfo = stage;
                FlurryPluginHelper::LogEvent(
                    FlurryEventEnum::StartStage,
                    {{FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                     {FlurryEventParaEnum::StageType, engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
                engine::SceneManager::LoadScene(kLoadingScene);
            });
        return;
    }
    ConnectionManager* server = Server();
    if (server->WishingPoolDrawCount < MAX_DRAW_COUNT) {
        // Set before the request, so that an answer arriving within the call still clears it. Set
        // afterwards, the flag would stay on and refuse every later draw.
        m_DrawInFlight = true;
        server->drawWishingPool(server->WishingPoolData->WishingPoolId);
    } else {
        Confirm(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 32), MAX_DRAW_COUNT));
    }
}

void UIWishingPoolPanel::OnDrawWishingPool(bool success, std::shared_ptr<::WishingPoolDrawResult> result) {
    // Cleared on success and failure alike, ahead of the early return, so that a failed draw can
    // be tried again.
    m_DrawInFlight = false;
    if (!success || !result) {
        // A refusal may still carry a result, whose status tells the reached limit from other
        // failures. No item is taken on this path.
        const bool limit = result && EqualsOrdinalNoCase(result->m_Status, "limit_draw");
        Confirm(limit ? CompositeFormat::Format(Text(TextResGroupEnum::Popup, 32), MAX_DRAW_COUNT) : Text(TextResGroupEnum::Popup, 33));
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    if (inv && inv->invItemInfoRes)
        if (InvItemInfo* item = inv->invItemInfoRes->getItemInfo(WishingItemId())) inv->removeInvItemQty(item, 1);
    // The count comes from the server's answer and is not added up here, so the display follows
    // the server.
    if (ConnectionManager* server = Server()) server->WishingPoolDrawCount = result->m_DrawCount;
    // Stored before the routine starts, because the animation, the hand-over and the contact form
    // all read it from the member.
    m_WishingPoolDrawResult = result;
    UpdateDisplay();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::DrawWishingPool, FlurryEventParaEnum::Prize, result->m_Prize);
    StartRoutine(DrawAnimation());
}

// The index doubles as the frame to stop on, so null entries are skipped but still counted. An
// unknown name, or a prize beyond the first MAX_PRIZE_COUNT, gives -1.
int32_t UIWishingPoolPanel::GetPrizeIndex(const std::string& name) const {
    const auto* prizes = Prizes();
    if (!prizes) return -1;
    for (size_t i = 0; i < prizes->size() && i < size_t(MAX_PRIZE_COUNT); ++i)
        if ((*prizes)[i] && (*prizes)[i]->m_PrizeData && EqualsOrdinalNoCase((*prizes)[i]->m_PrizeData->Prize, name)) return int32_t(i);
    return -1;
}

void UIWishingPoolPanel::Light(int32_t frame, int32_t sprite) {
    // A negative sprite index needs no test of its own: the cast to size_t makes it larger than
    // any array.
    if (frame < 0 || size_t(frame) >= m_BgImageArray.size() || size_t(sprite) >= m_SpriteArray.size()) return;
    if (engine::Image* image = m_BgImageArray[size_t(frame)].Get()) image->SetSprite(m_SpriteArray[size_t(sprite)].Get());
}

engine::Routine UIWishingPoolPanel::DrawAnimation() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBlockInput(false, false);
    // The last frame lit is (steps - 1) % MAX_PRIZE_COUNT, so the light ends on the prize only if
    // EXTRA_STEPS is one more than a multiple of MAX_PRIZE_COUNT. If they were 17 and 8, index 3
    // would give 20 steps and end on 19 % 8 = 3.
    const int32_t steps = GetPrizeIndex(m_WishingPoolDrawResult ? m_WishingPoolDrawResult->m_Prize : std::string()) + EXTRA_STEPS;
    m_LitFrame = 0;
    for (int32_t i = 0; i < steps; ++i) {
        // The old frame goes back to sprite 0 before the new one gets sprite 1. In the first step
        // both are frame 0, so the reverse order would leave it unlit.
        Light(m_LitFrame, 0);
        m_LitFrame = i % MAX_PRIZE_COUNT;
        Light(m_LitFrame, 1);
        co_yield engine::WaitForSeconds{STEP_SECONDS};
    }
    co_yield engine::WaitForSeconds{HAND_OVER_SECONDS};
    if (PopupPanel* hub = PopupPanel::Instance()) hub->HideBlockInput();
    HandlePrize();
}

void UIWishingPoolPanel::HandlePrize() { HandOver(true); }

// Called with true after the animation and with false after a failed registration, where a real
// prize gets its form again.
void UIWishingPoolPanel::HandOver(bool grantVirtual) {
    UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance();
    if (bar) bar->PauseUIUpdate(7);
    const auto* prizes = Prizes();
    if (!prizes || !m_WishingPoolDrawResult) return;
    for (const auto& formatted : *prizes) {
        const std::shared_ptr<WishingPoolPrizeData>& prize = formatted ? formatted->m_PrizeData : nullptr;
        // The prize is found by name, ignoring case, as in GetPrizeIndex. A virtual prize ends the
        // method, while a real one opens its form and lets the loop go on.
        if (prize && EqualsOrdinalNoCase(prize->Prize, m_WishingPoolDrawResult->m_Prize)) {
            if (prize->IsVirtual > 0) {
                if (!grantVirtual) return;  // granted with the draw: a failed registration gives nothing again
                if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmGotResources({prize});
                OfflineManager::Instance()->AddResourceData(prize.get(), engine::Text(std::string("WishingPool")), true);
                UpdateDisplay();
                return;
            }
            OpenContactForm(*formatted);
        }
        if ((bar = UIMainMenuTopBarBase::Instance())) bar->ForceUIUpdate();
    }
}

void UIWishingPoolPanel::OpenContactForm(const WishingPoolPrizeDataFormatted& prize) {
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return;
    // The record id is copied into the callback, so the form registers the draw it was opened for
    // even if the member holds another result by then.
    const int32_t recordId = m_WishingPoolDrawResult->m_RecordId;
    hub->PopupWishingPoolRealPrize(prize.m_Texture.Get(), [recordId](std::string telephone, std::string qq, std::string name,
                                                                     std::string address) {
        if (ConnectionManager* server = Server()) server->registerWishingPool(recordId, telephone, qq, name, address);
    });
}

// A failed registration reopens the form for the stored result, so the player can send the details
// again.
void UIWishingPoolPanel::OnRegisterWishingPool(bool success) {
    if (success)
        Confirm(Text(TextResGroupEnum::Popup, 34));
    else
        HandOver(false);
}
