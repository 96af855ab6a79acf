#pragma once
// PopupExchangePanel — the super-shard exchange ("ExchangeSuperShardPanel"):
// turns a character's element super shards into the character's own shards.
// Accepts only its own record, only while hidden and outside scripted
// tutorials.
//
// UpdateItem reads the character's definition: an element 1 to 5 selects the
// super shard item 4248 + element (another element keeps the item of the
// character before, 0 at first use); the exchange rate is the definition's
// superShardExchangeRate. A rate below 1 cannot be divided by: such a
// character is not exchangeable (the slider stays at 0; one warning names
// it). With S super shards held, M = S / rate shards can be made; the slider
// runs from 1 to M, or stays at 0 when M is 0.
//
// The exchange of N (the slider's whole value) shards: with N above 0, a
// super shard item, and rate × N super shards held, a shard stack that would
// pass its maximum shows text Popup 93 and leaves everything (the popup stays
// open); otherwise the shards are added, the super shards removed and the
// hub shows what was got. Either way the caller's action then runs and the
// popup hides. With nothing to exchange the hub shows text Popup 94 naming
// the super shard (Popup 42 without its definition).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"
#include "ui/widgets/UIFaceIcon.h"

class CharInfo;
class InvItemInfo;

class PopupExchangePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupExchangePanel)
public:
    static constexpr int32_t SUPER_SHARD_IMPACT = 4249;  // the super shard of each element: 4248 + element
    static constexpr int32_t SUPER_SHARD_BLADE = 4250;
    static constexpr int32_t SUPER_SHARD_PIERCE = 4251;
    static constexpr int32_t SUPER_SHARD_BULLET = 4252;
    static constexpr int32_t SUPER_SHARD_SHIELD = 4253;

    class ExchangePopupInfo : public PopupInfo {
    public:
        int32_t m_CharId = 0;  // character definition id
        engine::Delegate<void()> m_ExchangeOkHandler;  // run after the exchange button's exchange (may be none)
    };

    engine::Ref<engine::UIText> m_ExchangeTitle;
    engine::Ref<engine::UIText> m_ExchangeRateTitle;
    engine::Ref<engine::UIText> m_ExchangeRateText;        // "<rate> super shards"
    engine::Ref<engine::UIText> m_ExchangeRateText_Shard;  // "1 character shard"
    engine::Ref<engine::UIText> m_ExchangeText;
    engine::Ref<engine::UIText> m_ExchangeText_Shard;      // "<slider> character shards"
    engine::Ref<engine::UIText> m_MinText;                 // the slider's low end
    engine::Ref<engine::UIText> m_MaxText;                 // the slider's high end
    engine::Ref<engine::UIText> m_SuperShardCount;         // super shards held
    engine::Ref<engine::UIText> m_ExchangeBtnText;
    engine::Ref<engine::RawImage> m_ExchangeRateIcon;      // the super shard's icon
    engine::Ref<engine::RawImage> m_SuperShardIcon;        // the super shard's icon
    engine::Ref<UIFaceIcon> m_ExchangeRateCharShardIcon;   // the character shard's icon
    engine::Ref<UIFaceIcon> m_CharShardIcon;               // the character shard's icon
    engine::Ref<engine::Slider> m_Slider;                  // character shards to make
    int32_t exchangeRate = 10;  // super shards per character shard
    int32_t itemId = 0;         // the super shard item definition id

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void UpdateItem();
    void OnValueChange(float value);
    void OnPlusBtnPress();
    void OnReduceBtnPress();
    void OnExchangeBtnPress();

    std::shared_ptr<ExchangePopupInfo> m_Info;  // the record shown last (m_ExchangePopupInfo)

private:
    CharInfo* Character() const;
    InvItemInfo* SuperShard() const;
    std::set<int32_t> m_WarnedRates;  // characters already warned about for their rate
};
