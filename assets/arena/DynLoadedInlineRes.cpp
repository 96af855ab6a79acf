/*
 * A plain asset reference that picks its loading road and hands the work on. Bundle loads go to
 * StoreAssetPathLoader, while resources loads finish inside the call; both keep their step and
 * count in the loader's variables for this reference. A reference that already has a live object,
 * or that names nothing, bypasses the loader in loading, counting, freeing and state queries
 * alike.
 */
#include "assets/arena/DynLoadedInlineRes.h"

#include "assets/arena/DynLoadedCommon.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace Zestrun {

void DynLoadedInlineRes::Reflect(engine::TypeBuilder<DynLoadedInlineRes>& type) {
    type.Field("assetPath", &DynLoadedInlineRes::assetPath)
        .Field("assetName", &DynLoadedInlineRes::assetName)
        .Field("assetFileID", &DynLoadedInlineRes::assetFileID)
        .Field("assetBundleName", &DynLoadedInlineRes::assetBundleName)
        .Field("loadResStepDebug", &DynLoadedInlineRes::loadResStepDebug);
}

void Reflect(engine::EnumBuilder<DynLoadedInlineRes::DynLoadMethod>& e) {
    e.Value("LOAD_RESOURCES", DynLoadedInlineRes::DynLoadMethod::LOAD_RESOURCES)
        .Value("LOAD_ASSET_BUNDLE", DynLoadedInlineRes::DynLoadMethod::LOAD_ASSET_BUNDLE);
}

DynLoadedInlineRes::DynLoadMethod DynLoadedInlineRes::actualDynLoadMethod() const {
    // With bundle mode off, "Assets/Resources/UI/a.png" loads from resources. The test is
    // case-sensitive, so "assets/resources/UI/a.png" still goes to a bundle, although
    // resourcesLoadPath would cut that prefix.
    if (!GameConfig::EnableAssetBundleMode && dynloaded::UnderResourcesExact(assetPath))
        return DynLoadMethod::LOAD_RESOURCES;
    return DynLoadMethod::LOAD_ASSET_BUNDLE;
}

bool DynLoadedInlineRes::isRestoredResRef() const { return dynloaded::Live(resObjectRef()) != nullptr; }

bool DynLoadedInlineRes::isNullResRef() const {
    // A reference with only a name, or only a path, is not null and does go through loading.
    return !dynloaded::Live(resObjectRef()) && assetPath.empty() && assetName.empty();
}

engine::Routine DynLoadedInlineRes::loadRes() {
    if (isRestoredResRef() || isNullResRef()) {
        // Success is reported before the call returns; the empty routine leaves the caller nothing
        // to wait for.
        onLoadResSuccess();
        return {};
    }
    if (actualDynLoadMethod() == DynLoadMethod::LOAD_ASSET_BUNDLE) return StoreAssetPathLoader::loadRes(*this);
    // A failure here shows only in the loader's step and error flag, as the returned routine is
    // empty either way.
    dynloaded::LoadFromResources(*this);
    return {};
}

void DynLoadedInlineRes::freeRes() {
    // These references took no count in loadRes, so there is none to give back.
    if (isRestoredResRef() || isNullResRef()) return;
    StoreAssetPathLoader::freeRes(*this);
}

void DynLoadedInlineRes::addLoadResRefCount() {
    if (isRestoredResRef() || isNullResRef()) return;
    StoreAssetPathLoader::addLoadResRefCount(*this);
}

bool DynLoadedInlineRes::isLoadResSuccess() const {
    // A null reference counts as loaded, so success does not promise an object.
    return isRestoredResRef() || isNullResRef() || StoreAssetPathLoader::isLoadResSuccess(*this);
}

bool DynLoadedInlineRes::isLoadResFinish() const {
    return isRestoredResRef() || isNullResRef() || StoreAssetPathLoader::isLoadResFinish(*this);
}

bool DynLoadedInlineRes::isLoadResInProgress() const {
    if (isRestoredResRef() || isNullResRef()) return false;
    return StoreAssetPathLoader::isLoadResInProgress(*this);
}

// Nothing for restored and null references; otherwise the loader's
// collection for this reference, whichever road it loads by.
void DynLoadedInlineRes::collectLoadResProgress(ReportProgressResult& result) {
    if (isRestoredResRef() || isNullResRef()) return;
    StoreAssetPathLoader::collectLoadResProgress(*this, result);
}

std::string DynLoadedInlineRes::resourcesLoadPath() const { return dynloaded::ResourcesLoadPath(assetPath); }

std::string DynLoadedInlineRes::assetNameInAssetBundle() const {
    return dynloaded::AssetNameInAssetBundle(assetPath);
}

bool DynLoadedInlineRes::assetNameSatisfy(const engine::Object* resDynLoaded) const {
    return dynloaded::AssetNameSatisfy(assetName, resDynLoaded);
}

bool DynLoadedInlineRes::setResLoadedRecur(engine::Object* resDynLoaded) {
    // The search calls setResLoaded with its child flag off, which keeps it from starting another
    // search.
    return dynloaded::SetResLoadedRecur(*this, resDynLoaded);
}

// With no fixed kind, the shared loads try an asset first and then a GameObject.
const engine::Type* DynLoadedInlineRes::assetPathType() const { return dynloaded::kAnyObject; }

bool DynLoadedInlineRes::setResLoadedFromResources(const std::string& resPath) {
    return dynloaded::SetResLoadedFromResources(*this, resPath);
}

// The unnamed string is ignored; the name looked up in the bundle comes from assetPath.
bool DynLoadedInlineRes::setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string&) {
    return dynloaded::SetResLoadedFromAssetBundle(*this, loadedAssetBundle);
}

engine::Routine DynLoadedInlineRes::setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                                     const std::string&,
                                                                     std::function<void(bool)> finishAction) {
    // The routine holds this object by reference across its yields, so the reference must outlive
    // it. finishAction gets true once an object is taken, and false on a null or lost bundle, a
    // cancel or no match.
    return dynloaded::SetResLoadedFromAssetBundleAsync(*this, loadedAssetBundle, std::move(finishAction));
}

}  // namespace Zestrun
