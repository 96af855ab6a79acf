#pragma once
// Singleton<T> — a component class with exactly one live instance, reached
// through T::I().
//
// The first T to be created registers itself; any later T destroys its own
// object during its creation step and leaves the registered one alone. I()
// makes the instance on demand: a new object named after T's class (without
// its namespace) holding a new T. After the registered instance is destroyed
// IsDestroy() is true until a new one registers, so code running while the
// game shuts down can skip the singleton instead of making a new one.
//
// The registration and the flag are class-wide state of each T, reset with
// every Application.

#include <string>
#include <typeinfo>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/app/Static.h"

template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance; made (object and component) when there is none.
    static T* I() {
        if (!*m_Instacne) {
            engine::GameObject* object = engine::GameObject::Create(ClassNameWithoutNamespace());
            object->AddComponent<T>();  // its creation step registers it
        }
        return m_Instacne->Get();
    }

    // The registered instance, or null: never makes one.
    static T* Registered() { return m_Instacne->Get(); }

    // True from the destruction of the registered instance until a new one registers.
    static bool IsDestroy() { return *m_IsDestroy; }

protected:
    void OnCreated() override { RegisterSingleton(); }
    void OnDestroyed() override {
        // Only the registered instance clears the registration; a duplicate changes nothing.
        if (m_Instacne->InstanceID() == GetInstanceID()) {
            *m_Instacne = engine::Ref<T>();
            *m_IsDestroy = true;
        }
    }

    // The creation step: registers this component, or destroys its object
    // when a live instance is already registered. True when it registered.
    virtual bool RegisterSingleton() {
        if (*m_Instacne) {
            engine::Object::Destroy(gameObject());
            return false;
        }
        *m_Instacne = engine::Ref<T>(static_cast<T*>(this));
        *m_IsDestroy = false;
        return true;
    }

private:
    static std::string ClassNameWithoutNamespace() {
        const std::string full = engine::Reflection::CppName(typeid(T));
        const size_t colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

    inline static engine::Static<engine::Ref<T>> m_Instacne;  // the registered instance, or none
    inline static engine::Static<bool> m_IsDestroy{false};    // the registered instance was destroyed
};
