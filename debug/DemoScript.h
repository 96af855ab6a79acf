#pragma once
// DemoScript — a debug GUI text area "Click Here" near the top centre of
// the screen, in its skin's text area style.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/gui/GUISkin.h"
#include "engine/render/gui/IGuiHandler.h"

class DemoScript : public engine::Component, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(DemoScript)
public:
    void OnGui() override;

    engine::Ref<engine::GUISkin> guiSkin;  // its text area style is used ("textarea" without one)
};
