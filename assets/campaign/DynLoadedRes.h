#pragma once
// DynLoadedRes — a campaign asset reference: an engine component on the
// definition templates that names one heavy asset (a model, an attachment,
// a part mesh) loaded only while something holds it.
//
// One reference has one load record (LoadVars), shared by all of its
// holders, kept by the reference's instance id for the whole run. A load
// first takes its dependent parents (loading those not loaded), then loads
// its own asset from the resources folder or from a bundle stored there as
// a text asset. The last freeRes releases the asset, unloads the bundle with
// everything built from it and frees the parents once each. A failed
// reference stays failed for the run.
//
// Steps: INIT_STEP 0, LOAD_PARENTS_STEP 1, LOAD_SELF_STEP 2 (positive: a
// load runs), FAIL_STEP -1, SUCCESS_STATIC -2 (the object was set directly),
// SUCCESS_DYNAMIC -3 (loaded) (negative: finished).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/campaign/IStoreAssetPath.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Text.h"

class DynLoadedRes : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(DynLoadedRes)
public:
    enum class DynLoadMethod : int32_t {
        LOAD_RESOURCES = 0,     // from the application's resources
        LOAD_ASSET_BUNDLE = 1,  // a bundle stored as a text asset in the resources
    };

    // The load record of one reference, shared by its holders.
    class LoadVars {
    public:
        virtual ~LoadVars() = default;
        int32_t loadRefCount = 0;                   // references held by holders and child references
        int32_t loadResStep = 0;                    // the step (see above)
        int32_t loadingParent = 0;                  // parents taken so far while loading them
        engine::Ref<engine::AssetBundle> loadedAssetBundle;  // bundle kept open while loaded, or none
    };

    static constexpr int32_t INIT_STEP = 0;
    static constexpr int32_t LOAD_PARENTS_STEP = 1;
    static constexpr int32_t LOAD_SELF_STEP = 2;
    static constexpr int32_t FAIL_STEP = -1;
    static constexpr int32_t SUCCESS_STATIC = -2;
    static constexpr int32_t SUCCESS_DYNAMIC = -3;

    static constexpr const char* gameVersion = "1";
    static constexpr const char* runtimePlatformDirParam = "Android";
    static constexpr const char* resourcesLoadPathFormatStr = "{0}/{1}/{2}";
    // The development download address: the bundle server and project
    // folder, then the bundle's own parts (see wwwUrl).
    static constexpr const char* wwwUrlFormatStr = "{0}/{1}";

    // Records by reference (instance id); made on first request, kept for the run.
    static engine::Static<std::unordered_map<int32_t, std::shared_ptr<LoadVars>>> loadVarsDict;
    // Set on every failed load and every load of a failed reference.
    static engine::Static<bool> loadResErrorFlag;
    // The development bundle server and project folder that wwwUrl starts
    // with (a setting; nothing in the game downloads from it).
    static engine::Static<std::string> devBundleServer;

    engine::Text assetPath;                   // project path: "Assets/...", with its extension
    engine::Text assetName;                   // authored label; nothing reads it
    DynLoadMethod dynLoadMethod = DynLoadMethod::LOAD_RESOURCES;  // where the asset comes from
    int32_t bundleVersion = 0;                // authored; nothing reads it
    int32_t loadResStepDebug = 0;             // copy of the record's step, for inspection
    std::vector<engine::Ref<DynLoadedRes>> dependentParents;  // loaded before this one; acyclic

    // --- IStoreAssetPath -------------------------------------------------
    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() final;
    bool isLoadResFinish() final;
    bool isLoadResInProgress() final;

    // --- what each kind of reference supplies ----------------------------
    // The object set directly in content, if any.
    virtual engine::Object* resObjectRef() const = 0;
    // Sets it; an object of the wrong kind is an invalid-cast error.
    virtual void setResObjectRef(engine::Object* object) = 0;
    // The engine type the reference stands for.
    virtual const engine::Type* resType() const = 0;
    // This reference's record, made on first request.
    virtual std::shared_ptr<LoadVars> getLoadVars() = 0;
    // Hook after every successful loadRes.
    virtual void onLoadResSuccess() {}
    // Stores the loaded object, or clears it when given none.
    virtual void setResLoaded(engine::Object* loaded) = 0;

    // The development download address of the asset's bundle, escaped as
    // URL data.
    virtual std::string wwwUrl() const;
    // The path handed to the application's resources.
    virtual std::string resourcesLoadPath() const;
    // Whether testParent is a parent, or a parent's parent (direct parents
    // are compared before any is searched).
    bool isDependOn(const DynLoadedRes* testParent) const;

protected:
    // The step of the record, written to loadResStepDebug too.
    void SetStep(LoadVars& vars, int32_t step);
    // The record of this reference, when one exists.
    std::shared_ptr<LoadVars> FindLoadVars() const;

private:
    engine::Routine LoadResRoutine();
};

void Reflect(engine::EnumBuilder<DynLoadedRes::DynLoadMethod>& e);
