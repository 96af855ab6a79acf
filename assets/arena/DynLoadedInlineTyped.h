/*
 * Gives typed access to objects loaded for inline references, on top of the untyped base. A load
 * ends in setResLoaded, which puts the object into resLoaded of the shared record; getResLoaded
 * reads it from there, and clearResLoaded empties it for every reference sharing that record. The
 * record is found through loadVarsType and createLoadVars, which must name the same nested
 * LoadVars, because getLoadVars casts to that type without a check. A concrete class therefore
 * declares its own LoadVars and overrides both methods together.
 */
#pragma once
// The typed plain-form references (fields of other components, such as the
// arena's table references): a component of a template, a whole template
// object, or a plain asset (text, texture). Each concrete class has a record
// kind of its own (nested LoadVars), so two classes naming one path keep
// two records. Every getter gives the direct object (resRef) of a restored
// reference.

#include <memory>
#include <typeindex>

#include "assets/arena/DynLoadedCommon.h"
#include "assets/arena/DynLoadedInlineRes.h"
#include "assets/arena/HeldRef.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Rect.h"

namespace Zestrun {

// Lets code handle a component reference without knowing its kind: the untyped getters here, on
// the reference and on its record, forward to one component getter that the template below fills
// in.
class DynLoadedInlineComponent : public DynLoadedInlineRes {
public:
    class LoadVars : public DynLoadedInlineRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return resComponentLoaded(); }
        virtual engine::Component* resComponentLoaded() const = 0;
    };

    const engine::Type* resType() const override { return engine::TypeOf<engine::Component>(); }
    // The path leads to a template object and not to the component itself, so the type at the path
    // is GameObject while resType names the component wanted from it.
    const engine::Type* assetPathType() const override { return engine::TypeOf<engine::GameObject>(); }
    engine::Object* getObjectLoaded() const override { return getComponentLoaded(); }
    virtual engine::Component* getComponentLoaded() const = 0;
};

// A component of kind T on a loaded template.
template <class T>
class DynLoadedInlineComponentImpl : public DynLoadedInlineComponent, public IAssetBundleLoadableT<T> {
public:
    class LoadVars : public DynLoadedInlineComponent::LoadVars {
    public:
        engine::Component* resComponentLoaded() const override { return resLoaded.Get(); }
        T* resTComponentLoaded() const { return resLoaded.Get(); }
        // The record holds the object and the reference does not, so copying a reference copies
        // its key fields and resRef but takes no hold on the loaded object.
        HeldRef<T> resLoaded;  // taken in by the last successful load
    };

    engine::Ref<T> resRef;  // the direct object

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }
    // LoadVars is looked up in the scope of this class, so a subclass with its own LoadVars still
    // reports this type until it overrides the method. That is why the concrete classes repeat
    // these two short overrides.
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    IAssetBundleLoadable::LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    // Hides the base method of the same name to return the exact record type. The loader takes a
    // non-const reference, hence the const_cast that lets const getters reach the record. The
    // static_cast holds as long as createLoadVars of the concrete class makes this LoadVars or one
    // derived from it.
    LoadVars& getLoadVars() const {
        auto* self = const_cast<DynLoadedInlineComponentImpl*>(this);
        return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*self));
    }
    bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) override {
        // The helper receives a setter instead of the record, so the record is looked up only when
        // the setter is called with a T.
        return dynloaded::SetComponentLoaded<T>(*this, resDynLoaded, findChildren,
                                                [this](T* t) { getLoadVars().resLoaded.Set(t); });
    }
    void clearResLoaded() override { getLoadVars().resLoaded.Set(nullptr); }
    T* getResLoaded() const override {
        // Restored and null references are answered from resRef before the record is touched.
        // Asking for the record would create one, and these references count nothing and need
        // none.
        if (isRestoredResRef() || isNullResRef()) return resRef.Get();
        return getLoadVars().resLoaded.Get();
    }
    virtual T* getTComponentLoaded() const { return getResLoaded(); }
    engine::Component* getComponentLoaded() const override { return getResLoaded(); }
};

class DynLoadedInlineTransform : public DynLoadedInlineComponentImpl<engine::Transform> {
    BD_REFLECT_RECORD(DynLoadedInlineTransform)
public:
    // Adds no members; the separate type is the point, since its typeid sets these records apart
    // from those of other classes built on the same template.
    class LoadVars : public DynLoadedInlineComponentImpl<engine::Transform>::LoadVars {};
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    engine::Transform* getTransformLoaded() const { return getResLoaded(); }
};

// A whole template object.
class DynLoadedInlineGameObject : public DynLoadedInlineRes, public IAssetBundleLoadableT<engine::GameObject> {
    BD_REFLECT_RECORD(DynLoadedInlineGameObject)
public:
    class LoadVars : public DynLoadedInlineRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return resLoaded.Get(); }
        // Typed as GameObject, so setResLoaded has to turn a component into its owning object
        // before storing it here.
        HeldRef<engine::GameObject> resLoaded;  // taken in by the last successful load
    };

    engine::Ref<engine::GameObject> resRef;  // the direct object

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<engine::GameObject>(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    // Same cast rule as in the component template: createLoadVars above must make this LoadVars or
    // a derived one.
    LoadVars& getLoadVars() const {
        return static_cast<LoadVars&>(
            StoreAssetPathLoader::getLoadVars(*const_cast<DynLoadedInlineGameObject*>(this)));
    }
    bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) override;
    engine::Object* getObjectLoaded() const override { return getResLoaded(); }
    void clearResLoaded() override { getLoadVars().resLoaded.Set(nullptr); }
    engine::GameObject* getResLoaded() const override {
        // Answers without creating a record; a null reference gives null here because its direct
        // object is not live.
        if (isRestoredResRef() || isNullResRef()) return resRef.Get();
        return getLoadVars().resLoaded.Get();
    }
    engine::GameObject* getGameObjectLoaded() const { return getResLoaded(); }
};

// A plain asset of kind T, asked as any asset object unless narrowed.
template <class T>
class DynLoadedInlineImpl : public DynLoadedInlineRes, public IAssetBundleLoadableT<T> {
public:
    class LoadVars : public DynLoadedInlineRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return resLoaded.Get(); }
        HeldRef<T> resLoaded;  // taken in by the last successful load (held against unused-asset sweeps)
    };

    engine::Ref<T> resRef;  // the direct object

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    IAssetBundleLoadable::LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    LoadVars& getLoadVars() const {
        auto* self = const_cast<DynLoadedInlineImpl*>(this);
        return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*self));
    }
    // The findChildren flag is left unnamed and unused, because a plain asset has no child objects
    // to search.
    bool setResLoaded(engine::Object* resDynLoaded, bool) override {
        return dynloaded::SetAssetLoaded<T>(resDynLoaded, [this](T* t) { getLoadVars().resLoaded.Set(t); });
    }
    engine::Object* getObjectLoaded() const override { return getResLoaded(); }
    // Empties the shared record and leaves resRef alone, so a restored reference still returns its
    // object afterwards.
    void clearResLoaded() override { getLoadVars().resLoaded.Set(nullptr); }
    T* getResLoaded() const override {
        if (isRestoredResRef() || isNullResRef()) return resRef.Get();
        return getLoadVars().resLoaded.Get();
    }
};

class DynLoadedInlineTextAsset : public DynLoadedInlineImpl<engine::TextAsset> {
    BD_REFLECT_RECORD(DynLoadedInlineTextAsset)
public:
    // An empty type of its own, needed so that typeid differs from that of the template's
    // LoadVars.
    class LoadVars : public DynLoadedInlineImpl<engine::TextAsset>::LoadVars {};
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    // Narrows the type at the path to the asset kind itself; here it equals resType, unlike in the
    // component references.
    const engine::Type* assetPathType() const override { return engine::TypeOf<engine::TextAsset>(); }
};

class DynLoadedInlineTexture2D : public DynLoadedInlineImpl<engine::Texture2D> {
    BD_REFLECT_RECORD(DynLoadedInlineTexture2D)
public:
    class LoadVars : public DynLoadedInlineImpl<engine::Texture2D>::LoadVars {};
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    const engine::Type* assetPathType() const override { return engine::TypeOf<engine::Texture2D>(); }
};

class DynLoadedInlineTexture2DWithUVRect : public DynLoadedInlineTexture2D {
    BD_REFLECT_RECORD(DynLoadedInlineTexture2DWithUVRect)
public:
    // Keeps these records apart from those of the base class: a plain texture reference and one
    // with a rectangle on the same path have separate counts, and freeing one does not clear the
    // other.
    class LoadVars : public DynLoadedInlineTexture2D::LoadVars {};
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }

    // Belongs to the reference and not to the record, so two references sharing one texture can
    // each mean a different part. The default covers the whole texture.
    engine::Rect uvRect{0, 0, 1, 1};  // the part of the texture meant, in texture coordinates
};

}  // namespace Zestrun
