#pragma once
// Zestrun::UIObjectPool — the arena scene's pool of UI objects: one stack of
// parked (inactive) objects per key, the key a caller's name or the full
// name of a component type. One pool per scene: I() makes one on first use;
// a second pool created while one lives destroys its own object; once the
// registered pool is destroyed, IsDestroy() reads true until a new one
// registers.

#include <map>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Type.h"

namespace Zestrun {

class UIObjectPool : public engine::Component {
    BD_REFLECT_OBJECT(UIObjectPool)
public:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> m_ObjectPool;  // parked objects by key

    static UIObjectPool* I();
    static bool IsDestroy() { return *s_IsDestroyed; }

    // A parked object of the key (or a new copy of the template), active,
    // with the template's anchors, under `parent` at local position zero
    // and scale one, after the message "ResetSlot".
    template <class T>
    T* CreateObject(T* templ, engine::Transform* parent) {
        return CreateObject(templ, parent, engine::TypeOf<T>()->FullName());
    }
    template <class T>
    T* CreateObject(T* templ, engine::Transform* parent, const std::string& objectName) {
        if (!templ) return nullptr;
        T* got = GetObject<T>(objectName);
        if (!got) got = engine::Instantiate(templ);
        if (!got) return nullptr;
        Place(got->gameObject(), templ->gameObject(), parent);
        return got;
    }
    // Pops the key's top object and returns its T (none when it is gone or
    // the stack is empty).
    template <class T>
    T* GetObject(const std::string& objName) {
        engine::GameObject* go = Pop(objName);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The same keyed by a component type's full name.
    template <class T>
    T* GetObject(const engine::Type& objType) {
        return GetObject<T>(objType.FullName());
    }

    void returnObjectToPool(const std::string& objName, engine::GameObject* object);
    void returnObjectToPool(const std::string& objName, const std::vector<engine::GameObject*>& objects);
    void returnObjectToPool(const engine::Type& objType, engine::GameObject* object) {
        returnObjectToPool(objType.FullName(), object);
    }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::GameObject* Pop(const std::string& key);
    static void Place(engine::GameObject* go, engine::GameObject* templ, engine::Transform* parent);

    static engine::Static<engine::Ref<UIObjectPool>> s_Instance;  // the registered pool
    static engine::Static<bool> s_IsDestroyed;                    // the registered pool was destroyed
    bool m_Registered = false;  // this pool is the registered one (its Ref reads none once it is destroyed)
};

}  // namespace Zestrun
