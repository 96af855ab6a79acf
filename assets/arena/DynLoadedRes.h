#pragma once
// Zestrun::DynLoadedRes — the component form of the arena's asset
// reference: placed on a template or scene object, it names an asset (path,
// wanted object name, bundle, file id), a load method and the references to
// load first.
//
// A reference keeps no state of its own: count, step and loaded object
// live in the shared record of StoreAssetPathLoader found by its key, so
// every reference of one class naming one asset shares one loaded object.
// On the resources road (bundle mode off and an exact-case path under
// "Assets/Resources/", or the configured method) loadRes loads inside the
// call and returns a routine without steps; the bundle road hands over to
// the loader's routine. A restored reference (its direct object set) and a
// null reference (no object, path or name) succeed at once and count
// nothing. Subclasses (DynLoadedTyped.h) fix the object kind.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/arena/IAssetBundleLoadable.h"
#include "assets/arena/StoreAssetPathLoader.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class DynLoadedRes : public engine::Component, public virtual IAssetBundleLoadable {
    BD_REFLECT_OBJECT(DynLoadedRes)
public:
    enum class DynLoadMethod : int32_t { LOAD_RESOURCES = 0, LOAD_ASSET_BUNDLE = 1 };

    // The record kinds of this form hold the loaded object.
    class LoadVars : public StoreAssetPathLoader::LoadVars {
    public:
        virtual engine::Object* resObjectLoaded() const = 0;
    };

    std::string assetPath;                 // project path, e.g. under "Assets/Resources/"; part of the key
    std::string assetName;                 // name the loaded object must have; "" takes any
    std::string assetBundleName;           // bundle holding the asset; "" lets the loader find it
    int64_t assetFileID = 0;               // id of the object in its file; part of the key
    DynLoadMethod dynLoadMethod = DynLoadMethod::LOAD_RESOURCES;  // used unless the path forces resources
    int32_t loadResStepDebug = 0;          // copy of the shared record's step, for inspection
    std::vector<engine::Ref<DynLoadedRes>> dependentParents;      // loaded, in order, before this one

    // --- IAssetBundleLoadable -------------------------------------------------
    const std::string& getAssetPath() const override { return assetPath; }
    const std::string& getAssetBundleName() const override { return assetBundleName; }
    int64_t getAssetFileID() const override { return assetFileID; }
    void setLoadResStepDebug(int32_t step) override { loadResStepDebug = step; }
    std::optional<std::vector<IAssetBundleLoadable*>> getDependentParents() const override;
    bool isLoadResSuccess() const override;
    bool isLoadResFinish() const override;
    bool isLoadResInProgress() const override;
    void collectLoadResProgress(ReportProgressResult& result) override;

    // --- own virtuals, in slot order ------------------------------------------
    virtual engine::Object* resObjectRef() const = 0;  // the direct object
    virtual const engine::Type* resType() const = 0;   // what the reference stands for
    bool isRestoredResRef() const override;            // the direct object is present
    bool isNullResRef() const override;                // no object, no path, no name
    // loadVarsType and createLoadVars stay abstract (IAssetBundleLoadable).
    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    void onLoadResSuccess() override {}
    virtual bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) = 0;
    bool setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string& assetBundleUrl) override;
    engine::Routine setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                     const std::string& assetBundleUrl,
                                                     std::function<void(bool)> finishAction) override;
    virtual std::string assetNameInAssetBundle() const;
    virtual const engine::Type* assetPathType() const;  // any object; narrowed by subclasses
    virtual std::string resourcesLoadPath() const;
    virtual bool setResLoadedFromResources(const std::string& resPath);
    virtual engine::Object* getObjectLoaded() const = 0;
    // clearResLoaded stays abstract (IAssetBundleLoadable).

    // --- the rest -------------------------------------------------------------
    DynLoadMethod actualDynLoadMethod() const;
    bool assetNameSatisfy(const engine::Object* resDynLoaded) const;
    // testParent is a parent, or a parent's parent, and so on.
    bool isDependOn(const DynLoadedRes* testParent) const;
    // The shared record (made on the first request).
    LoadVars& getLoadVars() { return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*this)); }
};

void Reflect(engine::EnumBuilder<DynLoadedRes::DynLoadMethod>& e);

}  // namespace Zestrun
