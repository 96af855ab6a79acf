#pragma once
// DynLoadedComponent — a campaign asset reference whose loaded object is a
// component of the loaded template (its animation, renderer, skinned mesh
// or transform). DynLoadedComponentOf<T> holds what every such reference
// shares: the direct content object of kind T (resRef), the typed record
// with the component found on the template (resLoaded), and getResLoaded.
//
// getResLoaded gives the shared template's component: holders copy its
// object and never change or destroy it.

#include <memory>
#include <typeinfo>

#include "assets/campaign/DynLoadedRes.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

class DynLoadedComponent : public DynLoadedRes {
    BD_REFLECT_OBJECT(DynLoadedComponent)
};

// The record of a reference of kind T: the load record plus the component
// found on the loaded template.
template <class T>
class DynLoadedLoadVars : public DynLoadedRes::LoadVars {
public:
    engine::Ref<T> resLoaded;  // the component of the loaded template, or none
};

// `ExactDirect`: the direct object must be exactly a T (not a subclass).
template <class T, bool ExactDirect>
class DynLoadedComponentOf : public DynLoadedComponent {
public:
    using LoadVarsOf = DynLoadedLoadVars<T>;

    engine::Ref<T> resRef;  // the component set directly in content, or none

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override {
        if (!object) {
            resRef = nullptr;
            return;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed || (ExactDirect && typeid(*object) != typeid(T)))
            throw InvalidCastException("a " + std::string(engine::TypeOf<T>()->FullName()) + " reference cannot hold '" +
                                       object->GetName() + "'");
        resRef = typed;
    }
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }
    std::shared_ptr<LoadVars> getLoadVars() override {
        auto& dict = *loadVarsDict;
        auto it = dict.find(GetInstanceID());
        if (it != dict.end()) return it->second;
        auto vars = std::make_shared<LoadVarsOf>();
        dict.emplace(GetInstanceID(), vars);
        return vars;
    }
    // The record as this kind's record; a record of another kind under this
    // reference is an invalid-cast error.
    std::shared_ptr<LoadVarsOf> getTypedLoadVars() {
        auto typed = std::dynamic_pointer_cast<LoadVarsOf>(getLoadVars());
        if (!typed) throw InvalidCastException("the load record of '" + GetName() + "' is of another kind");
        return typed;
    }
    // The object given is a T: kept; another component, or a whole object:
    // its object's T (none when it has none); none: cleared; anything else
    // is an invalid-cast error.
    void setResLoaded(engine::Object* loaded) override {
        std::shared_ptr<LoadVarsOf> vars = getTypedLoadVars();
        if (!loaded) {
            vars->resLoaded = nullptr;
        } else if (T* typed = dynamic_cast<T*>(loaded)) {
            vars->resLoaded = typed;
        } else if (auto* c = dynamic_cast<engine::Component*>(loaded)) {
            vars->resLoaded = OfObject(c->gameObject());
        } else if (auto* go = dynamic_cast<engine::GameObject*>(loaded)) {
            vars->resLoaded = OfObject(go);
        } else {
            throw InvalidCastException("'" + loaded->GetName() + "' has no " + engine::TypeOf<T>()->FullName());
        }
    }
    // resRef when set, else the loaded template's component (none before a
    // load and after the last freeRes).
    T* getResLoaded() {
        if (resRef) return resRef.Get();
        auto vars = std::dynamic_pointer_cast<LoadVarsOf>(FindLoadVars());
        return vars ? vars->resLoaded.Get() : nullptr;
    }

private:
    static T* OfObject(engine::GameObject* go) {
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, engine::Transform>)
            return go->transform();
        else
            return go->template GetComponent<T>();
    }
};
