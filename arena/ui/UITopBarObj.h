#pragma once
// Zestrun::UITopBarObj — the arena menu's top bar: either the main bar (the
// home panel) or a panel's title with its background and back button, and
// the coin and gold-coin counters, which follow the arena player record
// (redrawn on its change event while the bar is shown; "0" without a host).
// Its buttons switch the navigator's panels; the gift button starts the
// offline tutorial match on arena stage 1000 when the stage table has it.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UITopBarObj : public engine::Component {
    BD_REFLECT_OBJECT(UITopBarObj)
public:
    static constexpr uint32_t GiftStageId = 1000;  // the offline tutorial match's stage

    engine::Ref<engine::GameObject> m_MainBar;        // shown without a title
    engine::Ref<engine::GameObject> m_TitleBg;        // the title's background
    engine::Ref<engine::GameObject> m_BackBtn;        // the back button, shown with the title
    engine::Ref<engine::UIText> m_Title;              // the title text
    engine::Ref<engine::GameObject> m_CoinObj;        // the coin counter
    engine::Ref<engine::GameObject> m_CrystalObj;     // the gold-coin counter
    engine::Ref<engine::UIText> m_CoinCountText;      // coins (Cash of the player record)
    engine::Ref<engine::UIText> m_CrystalCountText;   // gold coins (Goldcoin of the player record)

    // Title, its background and the back button shown = showTitle; main bar = not showTitle.
    void SetupTopBar(bool showTitle, const std::string& title, bool showCounters);
    // The counters from the player record.
    void UpdateTopBar();

    void OnSettingBtnPress();
    void OnShopBtnPress();
    void OnQRBtnPress();
    void OnBackBtnPress();
    void OnGiftBtnPress();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Zestrun
