#pragma once
// engine::GUISkin — an asset naming the style each kind of GUI control is
// drawn in, so a handler passes `skin->m_TextArea` where it would pass
// "textarea". Nothing is drawn headless: a style is its name, and the
// GUIRecorder shows it beside each draw. A skin document with an empty
// style name fails to load, naming the field.

#include <string>

#include "engine/content/assets/Asset.h"

namespace engine {

class GUISkin : public Asset {
    BD_REFLECT_OBJECT(GUISkin)
public:
    void SettleContent(std::vector<AssetProblem>& problems) override;

    std::string m_Box = "box";                            // boxes and groups
    std::string m_Button = "button";                      // buttons
    std::string m_Label = "label";                        // labels
    std::string m_Toggle = "toggle";                      // toggles
    std::string m_HorizontalSlider = "horizontalslider";  // sliders
    std::string m_TextArea = "textarea";                  // text areas
};

}  // namespace engine
