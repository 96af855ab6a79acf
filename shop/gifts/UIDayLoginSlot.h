#pragma once
// UIDayLoginSlot, UIDayLoginVipSlot — one day of a day-gift track on the
// daily login screen, refreshed from its agent (DataChanged):
// - the reward icon shows the gift without quantity and without its name;
// - the highlight shows exactly while the day can be taken (Ok);
// - the day text is Extra 7 with the day number;
// - a taken day (AlreadyPick) shows the taken mask and icon (the first
//   sprite of m_GotSprites at its native size) and hides the quantity and
//   name; any other status hides them and shows the name and quantity:
//   "cash" and "goldcoin" as one name text "<name><qty>" with an empty
//   quantity text, anything else as the name and "x<qty>";
// - the login slot's special effect shows on days 2, 3 and 7 while not taken.
// The reward icon is a copy of m_ItemTemplate under m_ItemPos with the
// template's scale, made when the slot is created.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/DayGiftVipAgent.h"
#include "ui/widgets/UIInvItemSlot.h"

class DownloadDayGiftData;

// The parts both slots share.
class UIDayLoginSlotBase : public engine::Component {
    BD_REFLECT_OBJECT(UIDayLoginSlotBase)
public:
    void OnCreated() override;

    // The day's status in the VIP status's values (the login values are the
    // same first five); a slot without agent answers NotFound and no gift.
    virtual DayGiftVipStatus Status() { return DayGiftVipStatus::NotFound; }
    virtual std::shared_ptr<DownloadDayGiftData> Gift() { return nullptr; }
    void DataChanged();

    engine::Ref<UIInvItemSlot> m_ItemTemplate;   // the reward icon's template
    engine::Ref<engine::Transform> m_ItemPos;    // where the icon goes
    engine::Ref<UIInvItemSlot> m_Item;           // the reward icon, once created
    engine::Ref<engine::GameObject> m_Highlight;
    engine::Ref<engine::GameObject> m_GotMask;
    engine::Ref<engine::Image> m_GotIcon;
    std::vector<engine::Ref<engine::Sprite>> m_GotSprites;
    engine::Ref<engine::UIText> m_DayText;
    engine::Ref<engine::UIText> m_QtyText;
    engine::Ref<engine::UIText> m_NameText;

protected:
    // The login slot's effect, shown only on a day not taken; no effect on a VIP slot.
    virtual void ShowEffect(bool) {}
};

class UIDayLoginSlot : public UIDayLoginSlotBase {
    BD_REFLECT_OBJECT(UIDayLoginSlot)
public:
    DayGiftVipStatus Status() override;
    std::shared_ptr<DownloadDayGiftData> Gift() override;

    std::optional<DayGiftLoginAgent> m_DayGiftLoginAgent;  // set by the screen
    engine::Ref<engine::GameObject> m_FXEffect;

protected:
    void ShowEffect(bool notTaken) override;
};

class UIDayLoginVipSlot : public UIDayLoginSlotBase {
    BD_REFLECT_OBJECT(UIDayLoginVipSlot)
public:
    DayGiftVipStatus Status() override;
    std::shared_ptr<DownloadDayGiftData> Gift() override;

    std::unique_ptr<DayGiftVipAgent> m_DayGiftVipLoginAgent;  // set by the screen
};
