#pragma once
// UIDayLoginPanel — the daily login screen: one day-gift track at a time
// (the daily login track or a VIP track) as a scrolling list of day slots,
// with a hint marker per track and the gain button.
//
// The slots are built once, from the server's day-gift list in its order,
// when the first Display finds the list loaded; they keep their agents.
// Display shows the slots of the chosen track and refreshes them; a track's
// marker shows while one of its days can be taken; the gain button shows
// while a day of the shown track can be taken or, on a VIP track, while the
// VIP level is missing (the press then reports nothing); the already-gained
// hint shows exactly when the gain button does not.
//
// Gain takes the next day of the shown track (after a gift taken today, the
// one taken: the press then reports Popup 2), freezing the top bar's
// counters while the pick runs; a taken gift is listed by the hub, and only
// the daily login track then asks for the full-screen advert.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/ScrollRect.h"
#include "shop/gifts/UIDayLoginSlot.h"

class UIDayLoginPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIDayLoginPanel)
public:
    enum class DisplayType : int32_t { DayLogin = 0, Vip1 = 1, Vip2 = 2, Vip3 = 3, Vip4 = 4 };

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;

    void Display(DisplayType type);
    void DisplayDayLogin() { DisplayTrack(DisplayType::DayLogin); }
    void DisplayVip1() { DisplayTrack(DisplayType::Vip1); }
    void DisplayVip2() { DisplayTrack(DisplayType::Vip2); }
    void DisplayVip3() { DisplayTrack(DisplayType::Vip3); }
    void DisplayVip4() { DisplayTrack(DisplayType::Vip4); }
    void Gain();

    const std::vector<engine::Ref<UIDayLoginSlot>>& GetDayLoginSlotList() const { return DayLoginSlotList; }
    // The slots of VIP track `level` (1..4).
    const std::vector<engine::Ref<UIDayLoginVipSlot>>& GetDayLoginVipSlotList(int32_t level) const;
    // The slots of a track as their common base, in list order.
    std::vector<UIDayLoginSlotBase*> Slots(DisplayType type) const;

    DisplayType m_DisplayType = DisplayType::DayLogin;
    bool m_Inited = false;
    engine::Ref<UIDayLoginSlot> m_DayLoginSlotTemplate;
    engine::Ref<UIDayLoginVipSlot> m_DayLoginVipSlotTemplate;
    engine::Ref<engine::ScrollRect> m_DayLoginSlotGrid;
    engine::Ref<engine::GameObject> m_NormalLoginHints;
    engine::Ref<engine::GameObject> m_VIP1LoginHints;
    engine::Ref<engine::GameObject> m_VIP2LoginHints;
    engine::Ref<engine::GameObject> m_VIP3LoginHints;
    engine::Ref<engine::GameObject> m_VIP4LoginHints;
    engine::Ref<engine::GameObject> m_GainBtn;
    engine::Ref<engine::GameObject> m_AlreadyGainHints;

    std::vector<engine::Ref<UIDayLoginSlot>> DayLoginSlotList;
    std::vector<engine::Ref<UIDayLoginVipSlot>> DayLoginVipSlot1List;
    std::vector<engine::Ref<UIDayLoginVipSlot>> DayLoginVipSlot2List;
    std::vector<engine::Ref<UIDayLoginVipSlot>> DayLoginVipSlot3List;
    std::vector<engine::Ref<UIDayLoginVipSlot>> DayLoginVipSlot4List;

private:
    void DisplayTrack(DisplayType type);
    void BuildSlots();
    void OnPicked(DisplayType track, DayGiftVipStatus status, const ResourceData* gift);
};
void Reflect(engine::EnumBuilder<UIDayLoginPanel::DisplayType>& e);
