#pragma once
// UIInvItemSlot — one reward, cost or owned item as an icon with an optional
// quantity and name. Every SetItemInfo starts from Reset (everything
// hidden) and shows only what the resource calls for; only the
// ResourceData form remembers the resource (m_Data), which the icon's
// button passes on for characters.

#include <memory>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "profile/records/ResourceData.h"
#include "ui/widgets/UIFaceIcon.h"

class UIInvItemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIInvItemSlot)
public:
    engine::Ref<UIFaceIcon> m_CharShardIcon;     // face shown for characters, helpers and character shards
    engine::Ref<engine::GameObject> m_CashIcon;     // the cash symbol
    engine::Ref<engine::GameObject> m_CrystalIcon;  // the gold-coin symbol
    engine::Ref<engine::GameObject> m_ExpIcon;      // the experience symbol
    engine::Ref<engine::GameObject> m_ShardIcon;    // the shard overlay over the face
    engine::Ref<engine::RawImage> m_ItemIcon;       // item or token picture
    engine::Ref<engine::UIText> m_ItemQty;          // quantity
    engine::Ref<engine::UIText> m_ItemName;         // name, or name with quantity
    engine::Delegate<void(int32_t)> m_IconBtnFunc;  // set by the owning screen; gets the character id
    std::shared_ptr<ResourceData> m_Data;           // the last resource shown through SetItemInfo(ResourceData)

    void SetItemInfo(const std::shared_ptr<ResourceData>& resourceData, bool displayQty);
    void Reset();
    void OnIconBtnPress();
};
