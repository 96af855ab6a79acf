#pragma once
// ResourcesLoadedRes — the component form of a resources-loaded reference.
// Unlike the record form, each component keeps its own record (by instance
// id) and checks once per component; an empty or outside path is an error
// and leaves it unsuccessful; the direct object plays no part in loadRes.

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/ResourcesLoadedInlineRes.h"
#include "engine/core/object/Component.h"

class ResourcesLoadedRes : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(ResourcesLoadedRes)
public:
    using LoadVars = ResourcesLoadedInlineRes::LoadVars;

    // Records by component (instance id), kept for the run.
    static engine::Static<std::unordered_map<int32_t, std::shared_ptr<LoadVars>>> loadVarsDict;

    engine::Text assetPath;  // project path, "Assets/Resources/..." with its extension
    engine::Text assetName;  // authored label; nothing reads it

    engine::Routine loadRes() override;
    void freeRes() override {}
    void addLoadResRefCount() override {}
    bool isLoadResSuccess() override { return getLoadVars()->loadSuccess; }
    bool isLoadResFinish() override { return getLoadVars()->loadTried; }
    bool isLoadResInProgress() override { return false; }

    virtual engine::Object* resObjectRef() const = 0;
    virtual void setResObjectRef(engine::Object* object) = 0;
    virtual const engine::Type* resType() const = 0;

    std::shared_ptr<LoadVars> getLoadVars();
    std::string resourcesLoadPath() const;
};
