#pragma once
// The arena's resources-loaded references: light, uncounted references to
// small assets that always ship in the resources folder (icons, portraits,
// placed-object templates).
//
// Their load only checks, once per asset path (the plain form) or once per
// component (the component form), that the asset exists, and keeps the
// outcome for the run; free and count do nothing. The typed getter loads
// the object when asked. They log nothing (the campaign's twins warn): a
// missing asset reads as an unsuccessful load and an empty getter.

#include <string>
#include <unordered_map>

#include "assets/arena/IStoreAssetPath.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Rect.h"

namespace Zestrun {

// What a path's (or a component's) load found.
struct ResourcesLoadedLoadVars {
    bool loadTried = false;         // a load was attempted
    bool loadSuccess = false;       // it counts as loaded
    std::string resourcesLoadPath;  // the path handed to the resources, or ""
};

namespace resourcesloaded {
// "" unless the path begins with "Assets/Resources/" (ignoring case); else
// the rest, cut before its last ".".
std::string ResourcesLoadPath(const std::string& assetPath);
// The asset of the kind at a resources path, or none (nothing logged).
engine::Object* Load(const std::string& path, const engine::Type* kind);
}  // namespace resourcesloaded

class ResourcesLoadedInlineRes : public IStoreAssetPath {
    BD_REFLECT_RECORD(ResourcesLoadedInlineRes)
public:
    using LoadVars = ResourcesLoadedLoadVars;

    ResourcesLoadedInlineRes() = default;
    ResourcesLoadedInlineRes(const ResourcesLoadedInlineRes&) = default;
    ResourcesLoadedInlineRes& operator=(const ResourcesLoadedInlineRes&) = default;

    std::string assetPath;  // project path with extension, under "Assets/Resources/" when loadable
    std::string assetName;  // authored label; nothing reads it

    // One record per asset path, shared by every reference of any type.
    static std::unordered_map<std::string, LoadVars>& loadVarsDict();

    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() const override { return getLoadVars().loadSuccess; }
    bool isLoadResFinish() const override;
    bool isLoadResInProgress() const override { return false; }
    void collectLoadResProgress(ReportProgressResult&) override {}
    virtual engine::Object* resObjectRef() const = 0;
    // Throws InvalidCastException for an object of the wrong type.
    virtual void setResObjectRef(engine::Object* object) = 0;
    virtual const engine::Type* resType() const = 0;

    LoadVars& getLoadVars() const;
    std::string resourcesLoadPath() const { return resourcesloaded::ResourcesLoadPath(assetPath); }

protected:
    // The typed getter: the direct object, else the path's asset on demand.
    engine::Object* LoadOnDemand() const;
};

template <class T>
class ResourcesLoadedInline : public ResourcesLoadedInlineRes {
public:
    engine::Ref<T> resRef;  // the direct object, when authored

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override;
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }
    T* getResLoaded() const { return dynamic_cast<T*>(LoadOnDemand()); }
};

class ResourcesLoadedInlineGameObject : public ResourcesLoadedInline<engine::GameObject> {
    BD_REFLECT_RECORD(ResourcesLoadedInlineGameObject)
};

class ResourcesLoadedInlineSprite : public ResourcesLoadedInline<engine::Sprite> {
    BD_REFLECT_RECORD(ResourcesLoadedInlineSprite)
};

class ResourcesLoadedInlineTexture2D : public ResourcesLoadedInlineRes {
    BD_REFLECT_RECORD(ResourcesLoadedInlineTexture2D)
public:
    engine::Ref<engine::Texture2D> resRef;  // the direct object, when authored

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override;
    const engine::Type* resType() const override { return engine::TypeOf<engine::Texture2D>(); }
    engine::Texture2D* getResLoaded() const { return dynamic_cast<engine::Texture2D*>(LoadOnDemand()); }
};

class ResourcesLoadedInlineTexture2DWithUVRect : public ResourcesLoadedInlineTexture2D {
    BD_REFLECT_RECORD(ResourcesLoadedInlineTexture2DWithUVRect)
public:
    engine::Rect uvRect{0, 0, 1, 1};  // the part of the texture to show
};

// The component form: its record is the component's own.
class ResourcesLoadedRes : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(ResourcesLoadedRes)
public:
    using LoadVars = ResourcesLoadedLoadVars;

    std::string assetPath;  // project path with extension
    std::string assetName;  // authored label; nothing reads it

    // One record per component (by instance id).
    static std::unordered_map<int32_t, LoadVars>& loadVarsDict();

    // Tries once per component; the direct object plays no part.
    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() const override { return getLoadVars().loadSuccess; }
    bool isLoadResFinish() const override { return getLoadVars().loadTried; }
    bool isLoadResInProgress() const override { return false; }
    void collectLoadResProgress(ReportProgressResult&) override {}
    virtual engine::Object* resObjectRef() const = 0;
    virtual void setResObjectRef(engine::Object* object) = 0;
    virtual const engine::Type* resType() const = 0;

    LoadVars& getLoadVars() const;
    std::string resourcesLoadPath() const { return resourcesloaded::ResourcesLoadPath(assetPath); }
};

class ResourcesLoadedTexture2D : public ResourcesLoadedRes {
    BD_REFLECT_OBJECT(ResourcesLoadedTexture2D)
public:
    engine::Ref<engine::Texture2D> resRef;  // the direct object, when authored

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override;
    const engine::Type* resType() const override { return engine::TypeOf<engine::Texture2D>(); }
    engine::Texture2D* getResLoaded() const;
};

}  // namespace Zestrun
