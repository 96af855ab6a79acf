#pragma once
// UICashLuckyDrawItemSlot — one prize slot of the lucky-draw disc. SetItemInfo
// hides every part, then shows by the prize's type: cash, goldcoin and exp
// their icon with "x" + Qty; an item its icon and "x" + Qty (a character
// shard the shard face, text Attribute 1 + "x" + Qty; an unknown item
// nothing more); a character or helper the shard face with its head icon
// and display name. No prize, or another type, shows nothing.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "profile/shop/LuckyDrawItemData.h"
#include "ui/widgets/UIFaceIcon.h"

class UICashLuckyDrawItemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UICashLuckyDrawItemSlot)
public:
    engine::Ref<UIFaceIcon> m_CharShardIcon;        // the shard face of characters and shards
    engine::Ref<engine::RawImage> m_ItemIcon;       // an item's icon
    engine::Ref<engine::GameObject> m_CashIcon;
    engine::Ref<engine::GameObject> m_CrystalIcon;  // goldcoin
    engine::Ref<engine::GameObject> m_ExpIcon;
    engine::Ref<engine::UIText> m_DescText;

    void SetItemInfo(const std::shared_ptr<LuckyDrawItemData>& prize);
    void Reset();
};
