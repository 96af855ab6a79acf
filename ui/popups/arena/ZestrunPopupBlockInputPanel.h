#pragma once
// Zestrun::PopupBlockInputPanel — the arena's input blocker
// ("BlockInputPanel"): a full-screen image that catches pointer input, an
// optional wait animation and a text (Popup 1 when the record has none).
//
// Darkening colours the image black with alpha 160.0, above the top of the
// float colour scale (1): drawing clamps it, so the cover is opaque; the
// value is kept as authored because callers read it back. A record of
// another class is the caller's error: logged, nothing shown.

#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/base/ZestrunPopupBase.h"

namespace Zestrun {

class PopupBlockInputPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupBlockInputPanel)
public:
    class BlockInputPopupInfo : public PopupInfo {
    public:
        bool m_Darken = false;    // cover the screen with black
        bool m_ShowWait = false;  // show the wait animation
        std::string m_Text;       // the text shown; empty shows Popup 1
    };

    static constexpr float kDarkenAlpha = 160.0f;  // the authored darkening alpha (clamped when drawn)

    engine::Ref<engine::Image> m_Image;           // the full-screen image that catches input
    engine::Ref<engine::GameObject> m_WaitPanel;  // the wait animation's object
    engine::Ref<engine::UIText> m_Text;           // the label

    // Always true: a request while shown updates the blocker.
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // Sets the label.
    void ChangeText(const std::string& text);
};

}  // namespace Zestrun
