/*
 * Carries out loading, freeing, counting and state queries for component references. Restored and
 * null references are answered first, without a record. The others take the bundle road, where the
 * loader does the work, or the resources road, where the count is kept here in the same kind of
 * shared record. The road is worked out anew on each call, so path, method and bundle mode must
 * stay unchanged between a load and its free, or the two would take different roads.
 */
#include "assets/arena/DynLoadedRes.h"

#include "assets/arena/DynLoadedCommon.h"
#include "engine/core/app/Log.h"
#include "foundation/config/ZestrunGameConfig.h"

BD_REGISTER_TYPE(Zestrun::DynLoadedRes)

namespace Zestrun {

void DynLoadedRes::Reflect(engine::TypeBuilder<DynLoadedRes>& type) {
    type.Base<engine::Component>()
        .Field("assetPath", &DynLoadedRes::assetPath)
        .Field("assetName", &DynLoadedRes::assetName)
        .Field("assetBundleName", &DynLoadedRes::assetBundleName)
        .Field("assetFileID", &DynLoadedRes::assetFileID)
        .Field("dynLoadMethod", &DynLoadedRes::dynLoadMethod)
        .Field("loadResStepDebug", &DynLoadedRes::loadResStepDebug)
        .Field("dependentParents", &DynLoadedRes::dependentParents);
}

void Reflect(engine::EnumBuilder<DynLoadedRes::DynLoadMethod>& e) {
    e.Value("LOAD_RESOURCES", DynLoadedRes::DynLoadMethod::LOAD_RESOURCES)
        .Value("LOAD_ASSET_BUNDLE", DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE);
}

// Unset or destroyed parents are left out and the order is kept. The result always holds a list,
// empty when there are no parents, whereas the inline form returns no list at all.
std::optional<std::vector<IAssetBundleLoadable*>> DynLoadedRes::getDependentParents() const {
    std::vector<IAssetBundleLoadable*> out;
    for (const auto& parent : dependentParents)
        if (DynLoadedRes* p = parent.Get()) out.push_back(p);
    return out;
}

// With bundle mode off, "Assets/Resources/a.txt" gives LOAD_RESOURCES even when the field says
// LOAD_ASSET_BUNDLE. With bundle mode on, or for a path outside that folder, the field decides.
DynLoadedRes::DynLoadMethod DynLoadedRes::actualDynLoadMethod() const {
    if (!GameConfig::EnableAssetBundleMode && dynloaded::UnderResourcesExact(assetPath))
        return DynLoadMethod::LOAD_RESOURCES;
    return dynLoadMethod;
}

bool DynLoadedRes::isRestoredResRef() const { return dynloaded::Live(resObjectRef()) != nullptr; }

// Only object, path and name count: a reference with just a bundle name or a file id is still null
// and loads nothing.
bool DynLoadedRes::isNullResRef() const {
    return !dynloaded::Live(resObjectRef()) && assetPath.empty() && assetName.empty();
}

engine::Routine DynLoadedRes::loadRes() {
    if (isRestoredResRef() || isNullResRef()) {
        // The success hook also runs for references that load nothing, on each loadRes call, so
        // subclasses can rely on it without a record existing.
        onLoadResSuccess();
        return {};
    }
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_ASSET_BUNDLE) return StoreAssetPathLoader::loadRes(*this);
    dynloaded::LoadFromResources(*this);
    return {};
}

void DynLoadedRes::freeRes() {
    if (isRestoredResRef() || isNullResRef()) return;
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_ASSET_BUNDLE) {
        StoreAssetPathLoader::freeRes(*this);
        return;
    }
    LoadVars& loadVars = getLoadVars();
    if (loadVars.loadRefCount <= 0) {
        // More frees than loads: refused, so the count never goes below zero.
        engine::Log::Error("DynLoadedRes: \"" + assetPath + "\" freed more often than it was loaded; the free is ignored");
        return;
    }
    // Only the last free releases the object: with a count of 2 the first free leaves 1 and
    // returns, the second reaches 0 and goes on to clear the record.
    if (--loadVars.loadRefCount != 0) return;
    clearResLoaded();
    // A failed record keeps its failed step after the last free; any other step goes back to the
    // initial one, since the object it described is gone.
    if (loadVars.loadResStep != StoreAssetPathLoader::FAIL_STEP)
        StoreAssetPathLoader::SetStep(*this, loadVars, StoreAssetPathLoader::INIT_STEP);
}

// Adds one holder without loading. On the resources road each added count needs its own freeRes
// before the object is let go.
void DynLoadedRes::addLoadResRefCount() {
    if (isRestoredResRef() || isNullResRef()) return;
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_ASSET_BUNDLE) {
        StoreAssetPathLoader::addLoadResRefCount(*this);
        return;
    }
    ++getLoadVars().loadRefCount;
}

bool DynLoadedRes::isLoadResSuccess() const {
    // No split by road is needed, because the resources road keeps its step in the loader's
    // records too.
    return isRestoredResRef() || isNullResRef() || StoreAssetPathLoader::isLoadResSuccess(*this);
}

bool DynLoadedRes::isLoadResFinish() const {
    return isRestoredResRef() || isNullResRef() || StoreAssetPathLoader::isLoadResFinish(*this);
}

bool DynLoadedRes::isLoadResInProgress() const {
    if (isRestoredResRef() || isNullResRef()) return false;
    // A resources load ends inside loadRes, so a caller can never find it half done.
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_RESOURCES) return false;
    return StoreAssetPathLoader::isLoadResInProgress(*this);
}

// Nothing for restored and null references or on the resources road;
// otherwise the loader's collection for this reference.
void DynLoadedRes::collectLoadResProgress(ReportProgressResult& result) {
    if (isRestoredResRef() || isNullResRef()) return;
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_RESOURCES) return;
    StoreAssetPathLoader::collectLoadResProgress(*this, result);
}

std::string DynLoadedRes::resourcesLoadPath() const { return dynloaded::ResourcesLoadPath(assetPath); }

std::string DynLoadedRes::assetNameInAssetBundle() const { return dynloaded::AssetNameInAssetBundle(assetPath); }

bool DynLoadedRes::assetNameSatisfy(const engine::Object* resDynLoaded) const {
    return dynloaded::AssetNameSatisfy(assetName, resDynLoaded);
}

const engine::Type* DynLoadedRes::assetPathType() const { return dynloaded::kAnyObject; }

bool DynLoadedRes::setResLoadedFromResources(const std::string& resPath) {
    return dynloaded::SetResLoadedFromResources(*this, resPath);
}

// The bundle's URL is not used; the helper works from the reference and the loaded bundle alone.
bool DynLoadedRes::setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string&) {
    return dynloaded::SetResLoadedFromAssetBundle(*this, loadedAssetBundle);
}

engine::Routine DynLoadedRes::setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                               const std::string&,
                                                               std::function<void(bool)> finishAction) {
    return dynloaded::SetResLoadedFromAssetBundleAsync(*this, loadedAssetBundle, std::move(finishAction));
}

// Checks the direct parents first and only then climbs through each of them. If A has parent B and
// B has parent C, A.isDependOn(C) finds no match among A's parents, asks B and returns true. A
// null testParent gives false, since unset parents never match.
bool DynLoadedRes::isDependOn(const DynLoadedRes* testParent) const {
    for (const auto& parent : dependentParents)
        if (parent.Get() && parent.Get() == testParent) return true;
    for (const auto& parent : dependentParents)
        if (DynLoadedRes* p = parent.Get(); p && p->isDependOn(testParent)) return true;
    return false;
}

}  // namespace Zestrun
