#pragma once
// ResourcesLoadedInlineRes — a light reference to a small asset that always
// ships in the application's resources (an icon, a card graphic, a placed
// object's template), held by value inside a definition.
//
// It counts nothing: loadRes only checks, once per asset path, that the
// asset exists, and freeRes does nothing. Every reference with the same path
// shares one record (whatever its kind), kept for the whole run. The typed
// getter loads the object when asked. An empty path, and a path outside
// "Assets/Resources/", count as loaded and give no object.

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/campaign/IStoreAssetPath.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Text.h"

class ResourcesLoadedInlineRes : public IStoreAssetPath {
    BD_REFLECT_RECORD(ResourcesLoadedInlineRes)
    // What one asset path's check found.
    struct LoadVars {
        bool loadTried = false;         // a load was attempted for this path
        bool loadSuccess = false;       // the attempt counts as loaded
        std::string resourcesLoadPath;  // the path handed to the resources, or ""
    };

    // Records by asset path, shared by every reference of that path.
    static engine::Static<std::unordered_map<std::string, std::shared_ptr<LoadVars>>> loadVarsDict;

    engine::Text assetPath;  // project path, "Assets/Resources/..." with its extension
    engine::Text assetName;  // authored label; nothing reads it

    ResourcesLoadedInlineRes() = default;
    ResourcesLoadedInlineRes(const ResourcesLoadedInlineRes&) = default;
    ResourcesLoadedInlineRes& operator=(const ResourcesLoadedInlineRes&) = default;
    ~ResourcesLoadedInlineRes() override = default;

    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() override;
    bool isLoadResFinish() override;
    bool isLoadResInProgress() override { return false; }

    // The object set directly in content, if any.
    virtual engine::Object* resObjectRef() const = 0;
    // Sets it; an object of the wrong kind is an invalid-cast error.
    virtual void setResObjectRef(engine::Object* object) = 0;
    // The kind the asset is loaded as.
    virtual const engine::Type* resType() const = 0;

    // The record of this reference's path, made when missing.
    std::shared_ptr<LoadVars> getLoadVars();
    // "" unless assetPath begins with "Assets/Resources/" (any case); else the
    // rest, cut before its last ".".
    std::string resourcesLoadPath() const { return ResourcesLoadPathOf(assetPath); }
    // The same rule for any asset path (the component form shares it).
    static std::string ResourcesLoadPathOf(const engine::Text& assetPath);

protected:
    // The typed getter's steps for kind `kind`: the direct object, else a
    // load of the path (recorded as the path's first try when it is one).
    engine::Object* GetResLoadedAs(const engine::Type* kind);

private:
    static engine::Routine CheckOnce(std::shared_ptr<LoadVars> vars, bool hasDirect, std::string path,
                                     std::string loadPath, const engine::Type* kind);
};
