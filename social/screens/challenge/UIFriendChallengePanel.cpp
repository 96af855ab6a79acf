/*
 * Turns the friends picked on the challenge tab into the guests of a battle. Enabling the page
 * subscribes it to the friend manager; a redraw clears the choice and rebuilds the rows through
 * friend_picker, and a row press comes back through OnMemberSelected, which edits m_MemberList.
 * StartChallenge reads that list, checks the stage, writes guests, cool-down and play count into
 * the shared Inventory and only then loads the scene. The pointers in m_MemberList refer to rows
 * that a redraw destroys, so the list has to be emptied with each rebuild.
 */
#include "social/screens/challenge/UIFriendChallengePanel.h"

#include <algorithm>
#include <memory>

#include "engine/core/reflect/Type.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/random/Random.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "social/friends/FriendManager.h"
#include "social/screens/diggold/FriendPicker.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendChallengePanel)

void UIFriendChallengePanel::Reflect(engine::TypeBuilder<UIFriendChallengePanel>& type) {
    using P = UIFriendChallengePanel;
    type.Base<engine::Component>()
        .Field("m_FriendSelectBoxTemplate", &P::m_FriendSelectBoxTemplate)
        .Field("m_FriendPanel", &P::m_FriendPanel)
        .Field("m_ServerRecommandListGrid", &P::m_ServerRecommandListGrid)
        .Field("m_OwnFriendRecommandListGrid", &P::m_OwnFriendRecommandListGrid)
        .Field("m_StartBtn", &P::m_StartBtn)
        .Field("m_SelectMemberText", &P::m_SelectMemberText)
        .Field("m_AddFriendHints", &P::m_AddFriendHints)
        .Method("ReloadDisplay", &P::ReloadDisplay)
        .Method("StartChallenge", &P::StartChallenge);
}

void UIFriendChallengePanel::OnEnabled() {
    // Follow answers whether the manager is ready: if so the rows are drawn now, otherwise the
    // first draw waits for one of the manager's events.
    if (friend_picker::Follow(engine::Delegate<void()>(this, &UIFriendChallengePanel::ReloadDisplay), true)) ReloadDisplay();
}

void UIFriendChallengePanel::OnDisabled() {
    // Built anew, this delegate has to name the same object and method as the one added in
    // OnEnabled, or Remove would not match it.
    friend_picker::Follow(engine::Delegate<void()>(this, &UIFriendChallengePanel::ReloadDisplay), false);
}

std::vector<UIFriendSelectBox*> UIFriendChallengePanel::Rows() const {
    return friend_picker::Rows(m_ServerRecommandListGrid.Get(), m_OwnFriendRecommandListGrid.Get());
}

void UIFriendChallengePanel::ReloadDisplay() {
    const FriendManager* friends = FriendManager::Registered();
    // Without a ready manager the method leaves before touching anything, so the old rows and
    // choice stay until a later event.
    if (!friends || !friends->m_IsReady) return;
    m_MemberList = {};
    const Inventory* inv = Inventory::mainInstance();
    const int made = friend_picker::BuildRows(
        m_FriendSelectBoxTemplate.Get(), m_ServerRecommandListGrid.Get(), m_OwnFriendRecommandListGrid.Get(),
        [inv](const FriendAttrib& player) {
            // Without a profile there is no cool-down list to consult, so nobody is left out for
            // that reason.
            if (!inv) return false;
            const auto& cooling = inv->friendChallengeCoolDownList;
            // Null entries match nobody; the others are compared by the friend code they hold.
            return std::any_of(cooling.begin(), cooling.end(),
                               [&](const engine::Text& code) { return code && *code == player.m_PlayerFriendCode; });
        },
        engine::Delegate<void(UIFriendSelectBox*)>(this, &UIFriendChallengePanel::OnMemberSelected), *gameObject(),
        m_MissingLogged);
    UpdateChosenText();
    friend_screens::Show(m_AddFriendHints, made == 0);
    friend_screens::Show(m_FriendPanel, true);
    Report();
}

void UIFriendChallengePanel::UpdateChosenText() {
    if (engine::UIText* text = m_SelectMemberText.Get())
        text->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, kChosenText),
                                              int(m_MemberList.size()), MAX_CHALLENGE_MEMBER_ALLOW));
}

void UIFriendChallengePanel::OnMemberSelected(UIFriendSelectBox* row) {
    // With two rows chosen, pressing a third leaves the list as it is; the label and the report
    // are still redone, with the same 2/2.
    friend_picker::Toggle(m_MemberList, row, MAX_CHALLENGE_MEMBER_ALLOW);
    UpdateChosenText();
    Report();
}

void UIFriendChallengePanel::StartChallenge() {
    if (m_MemberList.empty()) {
        friend_screens::Confirm(kNobodyText);
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    StageInfo* stage = inv->stageInfoRes ? inv->stageInfoRes->getStage(DrawStageId()) : nullptr;
    // The stage is checked before the first write to the profile, so a start that ends here leaves
    // the stage, the play count and the cool-down list unchanged.
    if (!stage || stage->stageType != StageType::FriendChallenge) return;
    inv->battleStageInfo = engine::Ref<StageInfo>(stage);
    std::vector<std::shared_ptr<FriendAttrib>> guests;
    for (const UIFriendSelectBox* row : m_MemberList) {
        const std::shared_ptr<FriendAttrib>& guest = row->m_TargetAttrib;
        // A guest whose attributes or leader are gone by now is dropped, and its code stays out of
        // the cool-down list.
        if (!guest || !guest->m_LeaderAttrib()) continue;
        guests.push_back(guest);
        // ReloadDisplay's filter reads this list, so the guest gets no row at the next redraw.
        inv->friendChallengeCoolDownList.push_back(guest->m_PlayerFriendCode);
    }
    if (OfflineManager* offline = OfflineManager::Instance())
        offline->UpdateAchievement(AchievementTypeEnum::PlayFriendChallenge, 1);
    // Replaces the guests of an earlier battle instead of adding to them.
    inv->battleFriendChallengeCharArray = std::move(guests);
    inv->friendChallengeCount += 1;
    inv->IsDirty(true);
    FlurryPluginHelper::LogEvent(
        FlurryEventEnum::StartStage,
        FlurryPluginHelper::ParamMap{
            {FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
            {FlurryEventParaEnum::StageType, engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
    engine::SceneManager::LoadScene(kLoadingScene);
}

// The upper bound 6 is excluded, so a draw of 1 gives stage 852 and a draw of 5 gives 856.
int32_t UIFriendChallengePanel::DrawStageId() { return kStageBase + engine::Random::Range(1, 6); }

void UIFriendChallengePanel::Report() const {
    // The guard avoids walking both grids and building the string when nobody listens.
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say("challenge: picker rows " + std::to_string(Rows().size()) + ", chosen " +
                            std::to_string(m_MemberList.size()) + "/" + std::to_string(MAX_CHALLENGE_MEMBER_ALLOW));
}
