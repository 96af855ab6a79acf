#pragma once
// Zestrun::DynLoadedInlineRes — the plain form of the arena's asset
// reference: a record embedded as a field of another component (the arena
// table references), with no load method and no parents.
//
// It behaves as the component form (DynLoadedRes.h) except that the source
// is forced: the resources road while bundle mode is off and the path lies
// under "Assets/Resources/" (exact case), else the bundle road; and free and
// count always go through the shared loader. Typed subclasses are in
// DynLoadedInlineTyped.h.

#include <cstdint>
#include <functional>
#include <string>

#include "assets/arena/IAssetBundleLoadable.h"
#include "assets/arena/StoreAssetPathLoader.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class DynLoadedInlineRes : public virtual IAssetBundleLoadable {
    BD_REFLECT_RECORD(DynLoadedInlineRes)
public:
    enum class DynLoadMethod : int32_t { LOAD_RESOURCES = 0, LOAD_ASSET_BUNDLE = 1 };

    class LoadVars : public StoreAssetPathLoader::LoadVars {
    public:
        virtual engine::Object* resObjectLoaded() const = 0;
    };

    DynLoadedInlineRes() = default;
    DynLoadedInlineRes(const DynLoadedInlineRes&) = default;
    DynLoadedInlineRes& operator=(const DynLoadedInlineRes&) = default;
    ~DynLoadedInlineRes() override = default;

    std::string assetPath;         // project path; part of the key
    std::string assetName;         // name the loaded object must have; "" takes any
    int64_t assetFileID = 0;       // id of the object in its file; part of the key
    std::string assetBundleName;   // bundle holding the asset; "" lets the loader find it
    int32_t loadResStepDebug = 0;  // copy of the shared record's step, for inspection

    // --- IAssetBundleLoadable -------------------------------------------------
    const std::string& getAssetPath() const override { return assetPath; }
    const std::string& getAssetBundleName() const override { return assetBundleName; }
    int64_t getAssetFileID() const override { return assetFileID; }
    void setLoadResStepDebug(int32_t step) override { loadResStepDebug = step; }
    std::optional<std::vector<IAssetBundleLoadable*>> getDependentParents() const override { return std::nullopt; }
    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() const override;
    bool isLoadResFinish() const override;
    bool isLoadResInProgress() const override;
    void collectLoadResProgress(ReportProgressResult& result) override;

    // --- own virtuals, in slot order ------------------------------------------
    virtual engine::Object* resObjectRef() const = 0;
    virtual const engine::Type* resType() const = 0;
    bool isRestoredResRef() const override;
    bool isNullResRef() const override;
    void onLoadResSuccess() override {}
    virtual bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) = 0;
    bool setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string& assetBundleUrl) override;
    engine::Routine setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                     const std::string& assetBundleUrl,
                                                     std::function<void(bool)> finishAction) override;
    virtual std::string assetNameInAssetBundle() const;
    virtual const engine::Type* assetPathType() const;
    virtual std::string resourcesLoadPath() const;
    virtual bool setResLoadedFromResources(const std::string& resPath);
    virtual engine::Object* getObjectLoaded() const = 0;

    // --- the rest -------------------------------------------------------------
    DynLoadMethod actualDynLoadMethod() const;
    bool assetNameSatisfy(const engine::Object* resDynLoaded) const;
    // The child search of the typed references (one level of children).
    bool setResLoadedRecur(engine::Object* resDynLoaded);
    LoadVars& getLoadVars() { return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*this)); }
};

void Reflect(engine::EnumBuilder<DynLoadedInlineRes::DynLoadMethod>& e);

}  // namespace Zestrun
