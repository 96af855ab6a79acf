#pragma once
// UICustomerServicePanel — the customer service contacts. Each time it is
// shown: the telephone lines always, the QQ messenger lines only when the
// server's customer-service type is 2 (without server data the type reads
// 0). The contact details are authored in the scene.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class UICustomerServicePanel : public engine::Component {
    BD_REFLECT_OBJECT(UICustomerServicePanel)
public:
    engine::Ref<engine::GameObject> m_PhoneNumberGroup;  // the telephone lines
    engine::Ref<engine::GameObject> m_QQNumberGroup;     // the QQ messenger lines

    void OnEnabled() override;
};
