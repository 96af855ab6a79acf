#pragma once
// UICrossExtensionPagePoint — one page dot of the cross-promotion carousel:
// its selected look or its unselected look, never both.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class UICrossExtensionPagePoint : public engine::Component {
    BD_REFLECT_OBJECT(UICrossExtensionPagePoint)
public:
    engine::Ref<engine::GameObject> m_PagePoint_Off;  // the unselected look
    engine::Ref<engine::GameObject> m_PagePoint_On;   // the selected look

    void SetupPagePoint(bool isPage);
};
