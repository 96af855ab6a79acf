/*
 * Shows one friend and carries out the friend's removal. SetFriendAttrib stores the friend in
 * m_TargetAttrib and fills the parts from it, and the removal steps work on that same member. A
 * removal passes through three separate calls: OnDelFriendPressed asks, OnRemoveConfirmed sends
 * the request and OnRemoved handles the server's answer.
 */
#include "social/screens/friends/UIFriendDetailPanel.h"

#include <string>

#include "engine/core/events/Delegate.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "social/friends/FriendManager.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIFriendDetailPanel)

void UIFriendDetailPanel::Reflect(engine::TypeBuilder<UIFriendDetailPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_FriendName", &UIFriendDetailPanel::m_FriendName)
        .Field("m_FriendCode", &UIFriendDetailPanel::m_FriendCode)
        .Field("m_LeaderSlot", &UIFriendDetailPanel::m_LeaderSlot)
        .Field("m_MemberOneSlot", &UIFriendDetailPanel::m_MemberOneSlot)
        .Field("m_MemberTwoSlot", &UIFriendDetailPanel::m_MemberTwoSlot)
        .Field("m_HelperSlot", &UIFriendDetailPanel::m_HelperSlot)
        .Field("m_UpdateHints", &UIFriendDetailPanel::m_UpdateHints)
        .Method("OnDelFriendPressed", &UIFriendDetailPanel::OnDelFriendPressed);
}

namespace {

void FillSlot(const engine::Ref<UIFriendUnitAttribSlot>& slot, const std::shared_ptr<CharAttrib>& character) {
    // A null character is handed on as well, so the slot is told about an empty position and is
    // not just skipped.
    if (UIFriendUnitAttribSlot* s = slot.Get()) s->SetAttribDetail(character);
}

std::shared_ptr<CharAttrib> MemberAt(const FriendAttrib& shown, size_t index) {
    // A short party gives null, not a read past the end: with two entries, index 1 returns the
    // second one and index 2 returns null.
    return shown.m_PartyList.size() > index ? shown.m_PartyList[index] : nullptr;
}

// A shown slot's character by its definition's name (the same in every
// language), or "-" for a hidden or missing slot.
std::string SlotName(const engine::Ref<UIFriendUnitAttribSlot>& slot, const std::shared_ptr<CharAttrib>& character) {
    const UIFriendUnitAttribSlot* s = slot.Get();
    // The slot's own active flag is read, so the result reflects what the slot did with its
    // character and not just the data.
    if (!s || !s->gameObject()->activeSelf() || !character) return "-";
    const CharInfo* info = character->charInfo.Get();
    // A "?" marks a character that is present but whose definition cannot be resolved, to tell it
    // from an empty slot's "-".
    return info ? info->gameObject()->GetName() : std::string("?");
}

}  // namespace

void UIFriendDetailPanel::SetFriendAttrib(std::shared_ptr<FriendAttrib> friendAttrib) {
    // A null friend is stored too, which turns off the delete press; the parts then keep what they
    // last showed.
    m_TargetAttrib = std::move(friendAttrib);
    if (!m_TargetAttrib) return;
    const FriendAttrib& shown = *m_TargetAttrib;
    if (engine::UIText* name = m_FriendName.Get()) name->SetText(shown.m_PlayerName);
    if (engine::UIText* code = m_FriendCode.Get()) code->SetText(shown.m_PlayerFriendCode);
    FillSlot(m_LeaderSlot, shown.m_LeaderAttrib());
    // The leader comes from its own accessor, so the two member slots start at index 1 of the
    // party list.
    FillSlot(m_MemberOneSlot, MemberAt(shown, 1));
    FillSlot(m_MemberTwoSlot, MemberAt(shown, 2));
    if (UICharDragBox* helper = m_HelperSlot.Get()) {
        helper->SetByCharAttrib(shown.m_HelperAttrib);
        helper->IsSelected(false);
    }
    if (engine::GameObject* hint = m_UpdateHints.Get()) hint->SetActive(!shown.m_LeaderAttrib());
    // Comes last because the report reads the active state of the slots and the hint, which the
    // lines above have just set.
    Report();
}

void UIFriendDetailPanel::OnDelFriendPressed() {
    PopupPanel* popups = PopupPanel::Instance();
    if (!m_TargetAttrib || !popups) return;
    // Nothing is sent yet; the request goes out only when the popup calls OnRemoveConfirmed.
    popups->ConfirmOk(TextResLang::get(TextResGroupEnum::Popup, kAskRemoveText),
                      PopupPanel::Action(this, &UIFriendDetailPanel::OnRemoveConfirmed));
}

void UIFriendDetailPanel::OnRemoveConfirmed() {
    // The question and its answer are separate calls, so the friend is checked again here.
    if (!m_TargetAttrib) return;
    // The answer may come after the window is gone: it then changes nothing.
    const engine::Ref<UIFriendDetailPanel> self(this);
    FriendManager::Instance()->RemoveFriend(m_TargetAttrib, FriendManager::ResultHandler([self](FriendNetCode code) {
        if (UIFriendDetailPanel* panel = self.Get()) panel->OnRemoved(code);
    }));
}

void UIFriendDetailPanel::OnRemoved(FriendNetCode code) {
    // NET_NOT_FRIEND counts as done, because the friendship the player wanted to end does not
    // exist on the server.
    if (code != FriendNetCode::NET_SUCCESS && code != FriendNetCode::NET_NOT_FRIEND) return;
    if (PopupPanel* popups = PopupPanel::Instance()) popups->Confirm(TextResLang::get(TextResGroupEnum::Popup, kRemovedText));
    gameObject()->SetActive(false);
}

void UIFriendDetailPanel::Report() const {
    if (!MenuWalkReport::Listening() || !m_TargetAttrib) return;
    const engine::GameObject* hint = m_UpdateHints.Get();
    const FriendAttrib& shown = *m_TargetAttrib;
    // For a friend Ann with only a leader, whose definition is named Knight, the line reads
    // "friends: detail Ann, slots Knight - -, update hint off".
    MenuWalkReport::Say("friends: detail " + shown.m_PlayerName + ", slots " + SlotName(m_LeaderSlot, shown.m_LeaderAttrib()) +
                        " " + SlotName(m_MemberOneSlot, MemberAt(shown, 1)) + " " +
                        SlotName(m_MemberTwoSlot, MemberAt(shown, 2)) + ", update hint " +
                        (hint && hint->activeSelf() ? "on" : "off"));
}
