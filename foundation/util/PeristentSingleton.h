#pragma once
// PeristentSingleton<T> — a Singleton<T> whose object survives scene loads
// once it has registered.

#include "engine/core/object/GameObject.h"
#include "foundation/util/Singleton.h"

template <class T>
class PeristentSingleton : public Singleton<T> {
protected:
    bool RegisterSingleton() override {
        if (!Singleton<T>::RegisterSingleton()) return false;
        engine::GameObject::DontDestroyOnLoad(this->gameObject());
        return true;
    }
};
