/*
 * Lists the characters still to be unlocked and passes a tapped one's definition id on through an
 * event. The base start runs Build, which filters the character table; after that the code here
 * only takes boxes away, as records for their characters arrive.
 */
#include "progression/lists/UICharacterUnlockViewPanel.h"

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/agents/OfflineChannelFeatureLimit.h"

BD_REGISTER_TYPE(UICharacterUnlockViewPanel)

void UICharacterUnlockViewPanel::Reflect(engine::TypeBuilder<UICharacterUnlockViewPanel>& type) {
    type.Base<UICharListPanel>()
        .Field("m_CharNotOwnedSlotGrid", &UICharacterUnlockViewPanel::m_CharNotOwnedSlotGrid)
        .Field("unlockCharEvent", &UICharacterUnlockViewPanel::unlockCharEvent);
}

void UICharacterUnlockViewPanel::OnStarted() {
    UICharListPanel::OnStarted();
    // Set after the base start because Build runs inside it; it is also set when a missing grid or
    // template kept Build from running.
    m_Inited = true;
}

void UICharacterUnlockViewPanel::Build() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->charInfoRes) return;
    // Read once: later changes of the channel list add or remove nothing.
    const ConnectionManager* server = ConnectionManager::isDead() ? nullptr : ConnectionManager::Instance();
    for (const engine::Ref<CharInfo>& ref : inv->charInfoRes->charInfoArray) {
        CharInfo* info = ref.Get();
        if (!info || info->charType == CharType::Composition) continue;
        // Without a live ConnectionManager no character is hidden by the channel.
        if (server && OfflineChannelFeatureLimit::IsHidden(server->CharInfoLimitDataList, info->charInfoId)) continue;
        if (inv->getCharAttrib(info->charInfoId)) continue;
        UICharSelectBox* box = MakeBox(true);
        // MakeBox gives null for want of a grid or template, which would hold for the remaining
        // entries too, so the whole build ends.
        if (!box) return;
        box->m_CharInfo(info);
        if (auto* button = box->gameObject()->GetComponent<engine::Button>())
            button->onClick().AddListener(engine::Delegate<void()>([this, box] { OnCharUnlock(box); }));
    }
}

void UICharacterUnlockViewPanel::OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) {
    if (!attrib) return;
    // Boxes() returns a copy, so RemoveBox can unparent a box without disturbing this loop.
    for (UICharSelectBox* box : Boxes())
        if (box->m_CharInfo() == attrib->charInfo.Get()) RemoveBox(box);
    SortGroup();
}

void UICharacterUnlockViewPanel::OnCharUnlock(UICharSelectBox* box) {
    const CharInfo* info = box ? box->m_CharInfo() : nullptr;
    if (info) unlockCharEvent.Invoke(info->charInfoId);
}
