#pragma once
// DrawEggListPanel — the egg draw's prize list ("DrawEggListPanel"), shown by a Display without a record.
// On its first display it fills its scroll list with one reward icon per row
// of the prize table "offline/eggpool", in file order (also prizes of groups
// no draw mode weighs), and fades in its fade panel at speed 2; later
// displays only activate it. Hide deactivates it.
#include "engine/core/object/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "ui/base/PopupBase.h"
#include "ui/base/UIPopupFadePanel.h"
#include "ui/widgets/UIInvItemSlot.h"

class DrawEggListPanel : public PopupBase {
    BD_REFLECT_OBJECT(DrawEggListPanel)
public:
    static constexpr float FADE_SPEED = 2.0f;

    engine::Ref<engine::ScrollRect> m_ScrollRect;   // the list
    engine::Ref<UIInvItemSlot> m_IconTemplate;      // each row's icon is a copy of it
    engine::Ref<UIPopupFadePanel> m_FadePanel;

    void Display(const PopupInfoPtr& info = nullptr) override;

private:
    bool m_Filled = false;  // the list was made
};
