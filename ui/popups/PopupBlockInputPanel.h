#pragma once
// PopupBlockInputPanel — the input blocker ("BlockInputPanel"): a
// full-screen image that catches pointer input while a request or an effect
// runs, optionally darkened and with a wait animation. It stays shown until
// the hub's HideBlockInput; callers pair the two around their work.
//
// Darkening colours the image black with alpha 160.0, on the float scale
// whose top is 1: drawing clamps it, so the cover is fully opaque. The
// value is kept as authored because callers and tests read it back.

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Image.h"
#include "ui/base/PopupBase.h"

class PopupBlockInputPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupBlockInputPanel)
public:
    class BlockInputPopupInfo : public PopupInfo {
    public:
        bool m_Darken = false;    // cover the screen with black
        bool m_ShowWait = false;  // show the wait animation
    };

    static constexpr float kDarkenAlpha = 160.0f;  // the authored darkening alpha (clamped when drawn)

    engine::Ref<engine::Image> m_Image;            // the full-screen image that catches input
    engine::Ref<engine::GameObject> m_WaitPanel;   // the wait animation's object

    // Always true: a request made while the blocker is shown updates it.
    bool CanDisplay(const PopupInfoPtr& info) override;
    // A record of another class is the caller's error: logged, nothing shown.
    void Display(const PopupInfoPtr& info = nullptr) override;
};
