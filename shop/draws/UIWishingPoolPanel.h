#pragma once
// UIWishingPoolPanel — the wishing pool screen: one wishing item per draw,
// at most MAX_DRAW_COUNT draws, the prize decided by the server, a light
// that runs five times round the eight prize frames and stops on the drawn
// one, then the prize handed over.
//
// Rules it keeps:
// - While a draw request is in flight the draw button does nothing: the
//   wishing item is taken only when the server confirms, so a second press
//   would buy a second draw with the same item.
// - The item is taken on a confirmed draw only; a refused one shows text
//   Popup 32 ("limit_draw", any case) or Popup 33 (anything else, also a
//   reply that could not be read).
// - The light takes GetPrizeIndex + 41 steps of 0.06 s (frame 7 when the
//   name matches no prize), waits 1 s, then hands the prize over with input
//   blocked throughout.
// - Every prize of the drawn name is handed over, in order: a virtual one is
//   granted (ending the walk), a real one opens the contact form whose data
//   registers the kept draw's record id. A failed registration reopens only
//   the real prizes' forms, with the same record id; nothing is granted again.
// - Without picture a prize keeps its frame with its picture hidden.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/content/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "profile/services/ConnectionManager.h"
#include "shop/popups/UIWishingPoolPanelBase.h"

class WishingPoolPrizeDataFormatted;

class UIWishingPoolPanel : public engine::Component, public UIWishingPoolPanelBase {
    BD_REFLECT_OBJECT(UIWishingPoolPanel)
public:
    static constexpr int32_t MAX_DRAW_COUNT = 5;
    static constexpr int32_t MAX_PRIZE_COUNT = 8;
    static constexpr int32_t EXTRA_STEPS = 41;     // five rounds of the eight frames, plus the prize's index
    static constexpr float STEP_SECONDS = 0.06f;
    static constexpr float HAND_OVER_SECONDS = 1.0f;

    engine::Ref<engine::UIText> m_Title;
    engine::Ref<engine::UIText> m_Tips;
    engine::Ref<engine::UIText> m_TicketQty;
    engine::Ref<engine::UIText> m_RemainCount;
    std::vector<engine::Ref<engine::Sprite>> m_SpriteArray;     // [0] a frame at rest, [1] the lit frame
    std::vector<engine::Ref<engine::Image>> m_BgImageArray;     // the 8 prize frames, in ring order
    std::vector<engine::Ref<engine::RawImage>> m_RawImageArray; // the 8 prize pictures
    engine::Ref<engine::Image> m_TicketImage;
    engine::Ref<engine::Sprite> m_WishingPoolStone;
    engine::Ref<engine::Sprite> m_RedPocket;
    engine::Ref<engine::GameObject> m_NewYearBg;

    bool m_IsInited = false;
    bool m_DrawInFlight = false;  // a draw was sent and its answer has not arrived
    std::shared_ptr<::WishingPoolDrawResult> m_WishingPoolDrawResult;  // the last confirmed draw
    int32_t m_LitFrame = 0;       // the frame the light is on

    // The wishing item: the red pocket during the new-year event, else the stone.
    static int32_t WishingItemId();

    void OnStart();
    void OnPopupRule();
    void UpdateDisplay();
    void OnDrawWishingPool(bool success, std::shared_ptr<::WishingPoolDrawResult> result);
    void OnRegisterWishingPool(bool success);
    void HandlePrize();
    int32_t GetPrizeIndex(const std::string& name) const;

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine DrawAnimation();
    void Light(int32_t frame, int32_t sprite);
    // Hands over the prizes of the kept draw's name; virtual ones only when asked.
    void HandOver(bool grantVirtual);
    void OpenContactForm(const WishingPoolPrizeDataFormatted& prize);
};
