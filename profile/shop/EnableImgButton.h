#pragma once
// EnableImgButton — keeps a shop image button switched off until the
// server's button switch allows it. Created: the button is switched off.
// Each activation: switched on when the server-state manager holds a
// BuyButtonRegionData whose EnableImgButton is above 0. Nothing switches it
// off again.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"

class EnableImgButton : public engine::Component {
    BD_REFLECT_OBJECT(EnableImgButton)
public:
    engine::Ref<engine::Button> m_Button;  // the button it switches

protected:
    void OnCreated() override;
    void OnEnabled() override;
};
