/*
 * Draws one member place from a member pointer, where null stands for a free place. Places are
 * reused as members come and go, so each call sets every element again and nothing depends on what
 * was shown before.
 */
#include "arena/menus/team/UITeamPlayerSlot.h"

#include "arena/menus/team/TeamHeadIcon.h"

BD_REGISTER_TYPE(Zestrun::UITeamPlayerSlot)

namespace Zestrun {

namespace {
// An unset reference is skipped.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UITeamPlayerSlot::Reflect(engine::TypeBuilder<UITeamPlayerSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_CurBg", &UITeamPlayerSlot::m_CurBg)
        .Field("m_SearchIcon", &UITeamPlayerSlot::m_SearchIcon)
        .Field("m_PlusIcon", &UITeamPlayerSlot::m_PlusIcon)
        .Field("m_NormalBg", &UITeamPlayerSlot::m_NormalBg)
        .Field("m_PlayerIcon", &UITeamPlayerSlot::m_PlayerIcon)
        .Field("m_PlayerName", &UITeamPlayerSlot::m_PlayerName);
}

void UITeamPlayerSlot::SetupSlot(bool isCur, const pb::OtherJoinWaitingRoom* other) {
    Show(m_SearchIcon, false);
    // The plus mark and the member background test the same pointer in opposite ways, so exactly
    // one of them is requested.
    Show(m_PlusIcon, other == nullptr);
    Show(m_NormalBg, other != nullptr);
    // Drawn from the flag alone, so the caller must pass false for an empty place.
    Show(m_CurBg, isCur);
    // An empty string clears the name of a member who was shown here before.
    if (m_PlayerName) m_PlayerName->SetText(other ? other->nickname() : std::string());
    // An empty place shows no picture: no face stays behind from a member who left.
    if (m_PlayerIcon) m_PlayerIcon->SetSprite(other ? TeamHeadIcon(other->charinfoid()) : nullptr);
}

}  // namespace Zestrun
