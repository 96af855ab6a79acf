#pragma once
// Zestrun::UIMainScene — the arena menu scene's root, in the least form the
// menu pages use: the scene's instance (the first created registers; it
// reads none once destroyed) and its top bar.

#include "arena/ui/UITopBarObj.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class UIMainScene : public engine::Component {
    BD_REFLECT_OBJECT(UIMainScene)
public:
    engine::Ref<UITopBarObj> m_TopBarObj;  // the scene's top bar

    // The registered scene root, or null.
    static UIMainScene* Instance();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static engine::Static<engine::Ref<UIMainScene>> s_Instance;
};

}  // namespace Zestrun
