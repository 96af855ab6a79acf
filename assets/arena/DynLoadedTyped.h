#pragma once
// The typed component-form references: each fixes the kind of object a
// DynLoadedRes stands for, how a loaded asset object becomes that kind, and
// where the loaded object lives (its own record kind, nested as LoadVars).
//
// Component kinds take the wanted component of a loaded template (or of the
// object of a loaded component); a template without one still loads and
// the getter gives none. The text-asset reference takes only text assets.
// Every getter gives the direct object (resRef) of a restored reference.

#include <memory>
#include <typeindex>

#include "assets/arena/DynLoadedCommon.h"
#include "assets/arena/DynLoadedRes.h"
#include "assets/arena/HeldRef.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Zestrun {

class DynLoadedComponent : public DynLoadedRes {
public:
    class LoadVars : public DynLoadedRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return resComponentLoaded(); }
        virtual engine::Component* resComponentLoaded() const = 0;
    };

    const engine::Type* resType() const override { return engine::TypeOf<engine::Component>(); }
    engine::Object* getObjectLoaded() const override { return getComponentLoaded(); }
    virtual engine::Component* resComponentRef() const = 0;
    virtual engine::Component* getComponentLoaded() const = 0;
    const engine::Type* assetPathType() const override { return engine::TypeOf<engine::GameObject>(); }
    bool setResLoadedRecur(engine::Object* resDynLoaded) { return dynloaded::SetResLoadedRecur(*this, resDynLoaded); }
};

template <class T>
class DynLoadedComponentRequire : public DynLoadedComponent {
public:
    using TComponent = T;
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }
    engine::Object* getObjectLoaded() const override { return getTComponentLoaded(); }
    engine::Component* getComponentLoaded() const override { return getTComponentLoaded(); }
    virtual T* resTComponentRef() const = 0;
    virtual T* getTComponentLoaded() const = 0;
};

namespace dynloaded {

// The concrete part shared by the typed component references: the direct
// object, the record kind and the take-in rule. Stored is the record's kind.
template <class Base, class Stored>
class ComponentRef : public Base {
public:
    class LoadVars : public DynLoadedComponent::LoadVars {
    public:
        engine::Component* resComponentLoaded() const override { return resLoaded.Get(); }
        HeldRef<Stored> resLoaded;  // taken in by the last successful load
    };

    engine::Ref<Stored> resRef;  // the direct object; set, the reference stands for it

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    engine::Component* resComponentRef() const override { return resRef.Get(); }
    typename Base::TComponent* resTComponentRef() const override { return resRef.Get(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    IAssetBundleLoadable::LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    LoadVars& getLoadVars() const {
        auto* self = const_cast<ComponentRef*>(this);
        return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*self));
    }
    typename Base::TComponent* getTComponentLoaded() const override { return loaded(); }
    bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) override {
        return SetComponentLoaded<Stored>(*this, resDynLoaded, findChildren,
                                          [this](Stored* s) { getLoadVars().resLoaded.Set(s); });
    }
    void clearResLoaded() override { getLoadVars().resLoaded.Set(nullptr); }

protected:
    // The direct object of a restored or null reference, else the record's.
    Stored* loaded() const {
        if (this->isRestoredResRef() || this->isNullResRef()) return resRef.Get();
        return getLoadVars().resLoaded.Get();
    }
};

}  // namespace dynloaded

// A reference to a component of kind T; no subclass in the game.
template <class T>
class DynLoadedComponentImpl : public dynloaded::ComponentRef<DynLoadedComponentRequire<T>, T> {
public:
    T* getResLoaded() const { return this->loaded(); }
};

class DynLoadedAnimationRequire : public DynLoadedComponentRequire<engine::Animation>,
                                  public IAssetBundleLoadableT<engine::Animation> {
public:
    engine::Animation* getResLoaded() const override { return getAnimationLoaded(); }
    virtual engine::Animation* resAnimationRef() const = 0;
    virtual engine::Animation* getAnimationLoaded() const = 0;
};

class DynLoadedAnimation : public dynloaded::ComponentRef<DynLoadedAnimationRequire, engine::Animation> {
    BD_REFLECT_OBJECT(DynLoadedAnimation)
public:
    engine::Animation* resAnimationRef() const override { return resRef.Get(); }
    engine::Animation* getAnimationLoaded() const override { return loaded(); }
};

class DynLoadedAnimatorRequire : public DynLoadedComponentRequire<engine::Animator>,
                                 public IAssetBundleLoadableT<engine::Animator> {
public:
    engine::Animator* getResLoaded() const override { return getAnimatorLoaded(); }
    virtual engine::Animator* resAnimatorRef() const = 0;
    virtual engine::Animator* getAnimatorLoaded() const = 0;
};

class DynLoadedAnimator : public dynloaded::ComponentRef<DynLoadedAnimatorRequire, engine::Animator> {
    BD_REFLECT_OBJECT(DynLoadedAnimator)
public:
    engine::Animator* resAnimatorRef() const override { return resRef.Get(); }
    engine::Animator* getAnimatorLoaded() const override { return loaded(); }
};

class DynLoadedRendererRequire : public DynLoadedComponentRequire<engine::Renderer>,
                                 public IAssetBundleLoadableT<engine::Renderer> {
public:
    engine::Renderer* getResLoaded() const override { return getRendererLoaded(); }
    virtual engine::Renderer* resRendererRef() const = 0;
    virtual engine::Renderer* getRendererLoaded() const = 0;
};

class DynLoadedRenderer : public dynloaded::ComponentRef<DynLoadedRendererRequire, engine::Renderer> {
    BD_REFLECT_OBJECT(DynLoadedRenderer)
public:
    engine::Renderer* resRendererRef() const override { return resRef.Get(); }
    engine::Renderer* getRendererLoaded() const override { return loaded(); }
};

// Its T stays the renderer; its record and getters hold the skinned kind.
class DynLoadedSkinnedMeshRendererRequire : public DynLoadedRendererRequire {
public:
    engine::SkinnedMeshRenderer* getResLoaded() const override { return getSkinnedMeshRendererLoaded(); }
    const engine::Type* resType() const override { return engine::TypeOf<engine::SkinnedMeshRenderer>(); }
    virtual engine::SkinnedMeshRenderer* resSkinnedMeshRendererRef() const = 0;
    virtual engine::SkinnedMeshRenderer* getSkinnedMeshRendererLoaded() const = 0;
};

class DynLoadedSkinnedMeshRenderer
    : public dynloaded::ComponentRef<DynLoadedSkinnedMeshRendererRequire, engine::SkinnedMeshRenderer> {
    BD_REFLECT_OBJECT(DynLoadedSkinnedMeshRenderer)
public:
    engine::Renderer* resRendererRef() const override { return resRef.Get(); }
    engine::Renderer* getRendererLoaded() const override { return loaded(); }
    engine::SkinnedMeshRenderer* resSkinnedMeshRendererRef() const override { return resRef.Get(); }
    engine::SkinnedMeshRenderer* getSkinnedMeshRendererLoaded() const override { return loaded(); }
};

class DynLoadedTransformRequire : public DynLoadedComponentRequire<engine::Transform>,
                                  public IAssetBundleLoadableT<engine::Transform> {
public:
    engine::Transform* getResLoaded() const override { return getTransformLoaded(); }
    virtual engine::Transform* resTransformRef() const = 0;
    virtual engine::Transform* getTransformLoaded() const = 0;
};

class DynLoadedTransform : public dynloaded::ComponentRef<DynLoadedTransformRequire, engine::Transform> {
    BD_REFLECT_OBJECT(DynLoadedTransform)
public:
    engine::Transform* resTransformRef() const override { return resRef.Get(); }
    engine::Transform* getTransformLoaded() const override { return loaded(); }
};

// A text asset, asked of the resources or the bundle as any asset object.
class DynLoadedTextAsset : public DynLoadedRes {
    BD_REFLECT_OBJECT(DynLoadedTextAsset)
public:
    class LoadVars : public DynLoadedRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return resLoaded.Get(); }
        HeldRef<engine::TextAsset> resLoaded;  // taken in by the last successful load
    };

    engine::Ref<engine::TextAsset> resRef;  // the direct object

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<engine::TextAsset>(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    LoadVars& getLoadVars() const {
        return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*const_cast<DynLoadedTextAsset*>(this)));
    }
    bool setResLoaded(engine::Object* resDynLoaded, bool) override {
        return dynloaded::SetAssetLoaded<engine::TextAsset>(resDynLoaded,
                                                            [this](engine::TextAsset* t) { getLoadVars().resLoaded.Set(t); });
    }
    engine::Object* getObjectLoaded() const override { return getResLoaded(); }
    void clearResLoaded() override { getLoadVars().resLoaded.Set(nullptr); }
    engine::TextAsset* getResLoaded() const {
        if (isRestoredResRef() || isNullResRef()) return resRef.Get();
        return getLoadVars().resLoaded.Get();
    }
};

}  // namespace Zestrun
