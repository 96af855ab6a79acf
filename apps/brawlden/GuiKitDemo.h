#pragma once
// GuiKitDemo — the GUI-texture kit's sample: builds a yes button, a
// progress bar, a texture font, a multi-rectangle image and an atlas in
// code, taps the button through the input driver and logs what each part
// reports ("guikit: ..." and "atlas: ..." lines). The same run gives the
// same lines every time.

#include <memory>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class GuiButton;

class GuiKitDemo : public engine::Component {
    BD_REFLECT_OBJECT(GuiKitDemo)
public:
    int m_TapFrame = 10;  // frame of the scripted tap (released two frames later)

    void OnStarted() override;
    void OnFrame() override;

private:
    void BuildFont();
    void BuildMultiRect();
    void BuildAtlas();
    engine::Texture2D* Own(int w, int h);

    GuiButton* m_Yes = nullptr;
    int m_Frame = 0;
    std::vector<std::unique_ptr<engine::Texture2D>> m_Textures;  // made here, freed with the demo
};
