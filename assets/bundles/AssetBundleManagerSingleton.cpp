/*
 * Forwards static calls to the one live asset-bundle manager, looked up at call time. Live picks
 * that manager: first the one whose destruction is under way, then the stored one if it still
 * exists. Calls that can't do without it go through Required and throw, while the others check the
 * pointer and fall back to a default or do nothing. SetInstance fills the stored reference and the
 * identity address together, and DestructionScope compares against that address to keep a dying
 * manager reachable while the scope lives.
 */
#include "assets/bundles/AssetBundleManagerSingleton.h"

#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"

namespace Zestrun {

namespace {

// The stored field. Held by a Ref, so a destroyed manager stays in it and
// reads as none instead of as freed memory.
engine::Static<engine::Ref<engine::Component>> s_Live;

const char kNotInitialized[] = "AssetBundleManager not initialized";

// The instance while its own OnDestroyed runs: its clean-up handlers still
// reach it (the releases they run free its records).
engine::Static<AssetBundleManager*> s_Destroying{nullptr};
// The stored instance's address, for identity only.
engine::Static<const AssetBundleManager*> s_Identity{nullptr};

AssetBundleManager* Live() {
    // Asked first because the stored Ref may already read as none at this point, which would hide
    // the manager from its own handlers.
    if (*s_Destroying != nullptr) return *s_Destroying;
    // The downcast needs no check: s_Live is written only by SetInstance, which takes an
    // AssetBundleManager.
    return static_cast<AssetBundleManager*>(s_Live->Get());
}

AssetBundleManager& Required() {
    AssetBundleManager* m = Live();
    if (m == nullptr) throw InvalidOperationException(kNotInitialized);
    return *m;
}

}  // namespace

AssetBundleManager* AssetBundleManagerSingleton::instance() { return Live(); }

AssetBundleManagerSingleton::DestructionScope::DestructionScope(AssetBundleManager* manager) {
    // Compared, never dereferenced: only the stored instance takes the role.
    m_Active = *s_Identity == manager && *s_Destroying == nullptr;
    if (m_Active) *s_Destroying = manager;
}

// Only the scope that set the pointer clears it. A second scope opened meanwhile has m_Active
// false, so its end leaves the outer scope's manager reachable.
AssetBundleManagerSingleton::DestructionScope::~DestructionScope() {
    if (m_Active) *s_Destroying = nullptr;
}
bool AssetBundleManagerSingleton::HasLiveInstance() { return Live() != nullptr; }

// Both fields must change together: with a stale identity, DestructionScope would refuse the role
// to the manager that is really stored.
void AssetBundleManagerSingleton::SetInstance(AssetBundleManager* manager) {
    *s_Live = engine::Ref<engine::Component>(static_cast<engine::Component*>(manager));
    *s_Identity = manager;
}

// Hands out the stored Ref without asking Live, so inside a DestructionScope it may read as none
// while the other calls still reach the manager.
engine::Ref<engine::Component> AssetBundleManagerSingleton::CoroutineHost() { return *s_Live; }

// With no live manager the handler is dropped, not kept for a later one, so the caller has to
// subscribe again once a manager exists.
void AssetBundleManagerSingleton::AddCleanUpEvent(const Handler& handler) {
    if (auto* m = Live()) m->m_cleanupEvent.AddFirst(handler);
}
void AssetBundleManagerSingleton::RemoveCleanUpEvent(const Handler& handler) {
    if (auto* m = Live()) m->m_cleanupEvent.Remove(handler);
}
void AssetBundleManagerSingleton::AddRetryResponsers(const Handler& handler) {
    if (auto* m = Live()) m->RetryResponsersProperty.Add(handler);
}
void AssetBundleManagerSingleton::RemoveRetryResponsers(const Handler& handler) {
    if (auto* m = Live()) m->RetryResponsersProperty.Remove(handler);
}

// Creates a manager only when none is live, so a repeated call runs InitializeMethod again on the
// same instance with the new arguments.
engine::Wait AssetBundleManagerSingleton::Initialize(std::vector<std::string> prefixes, int32_t masterIndex,
                                                     int32_t fileInfoVersion) {
    if (!Live()) {
        engine::GameObject* object = engine::GameObject::Create("AssetBundleManager");
        AssetBundleManager* manager = object->AddComponent<AssetBundleManager>();
        // Must come before the Live call below, which finds the new manager through the stored
        // Ref.
        SetInstance(manager);
        engine::GameObject::DontDestroyOnLoad(object);
    }
    return Live()->InitializeMethod(std::move(prefixes), masterIndex, fileInfoVersion);
}

// Required runs in the call itself, not inside the returned Wait, so a missing manager throws here
// at once and finish is not handed on.
engine::Wait AssetBundleManagerSingleton::LoadAssetBundle(const std::string& bundleName, Handler finish) {
    AssetBundleManager& m = Required();
    return m.LoadAssetBundleMethod(m.GetLoadState(bundleName), std::move(finish));
}
void AssetBundleManagerSingleton::FreeAssetBundle(const std::string& bundleName) {
    if (auto* m = Live()) m->FreeAssetBundleMethod(bundleName);
}
// Throws where FreeAssetBundle stays quiet: a count silently not taken would leave the caller
// believing it holds a reference.
void AssetBundleManagerSingleton::AddLoadRefCount(const std::string& bundleName) {
    Required().AddLoadRefCountMethod(bundleName);
}
// INIT may mean only that no manager is live. GetLoadError tells, as it then returns the
// not-initialized text.
AssetBundleManager::LoadState AssetBundleManagerSingleton::GetLoadStatus(const std::string& bundleName) {
    auto* m = Live();
    return m ? m->GetLoadStatusMethod(bundleName) : LoadState::INIT;
}
std::optional<std::string> AssetBundleManagerSingleton::GetLoadError(const std::string& bundleName) {
    auto* m = Live();
    return m ? m->GetLoadErrorMethod(bundleName) : std::optional<std::string>(kNotInitialized);
}
engine::AssetBundle* AssetBundleManagerSingleton::GetLoadedResult(const std::string& bundleName) {
    auto* m = Live();
    return m ? m->GetLoadedResultMethod(bundleName) : nullptr;
}
int64_t AssetBundleManagerSingleton::GetLoadedBytes(const std::string& bundleName) {
    auto* m = Live();
    return m ? m->GetLoadedBytesMethod(bundleName) : 0;
}
std::optional<std::string> AssetBundleManagerSingleton::GetWWWUrl(const std::string& bundleName) {
    return Required().GetWWWUrlMethod(bundleName);
}
std::vector<std::string> AssetBundleManagerSingleton::GetDirectDependencies(const std::string& bundleName) {
    return Required().GetDirectDependenciesMethod(bundleName);
}
// A row made by ReadFileInfoTable shares ownership of its table's record block, so it stays
// readable after the table is gone. The table's destructor clears the row's dependency links but
// first caches their names.
AssetBundleFileInfo::Ptr AssetBundleManagerSingleton::GetAssetBundleFileInfo(const std::string& bundleName) {
    auto* m = Live();
    return m ? m->GetAssetBundleFileInfoMethod(bundleName) : nullptr;
}
engine::Wait AssetBundleManagerSingleton::LoadAssetPathTable() { return Required().LoadAssetPathTableMethod(); }
void AssetBundleManagerSingleton::FreeAssetPathTable() {
    if (auto* m = Live()) m->FreeAssetPathTableMethod();
}
AssetBundleManager::LoadState AssetBundleManagerSingleton::GetAssetPathTableStatus() {
    auto* m = Live();
    return m ? m->GetAssetPathTableStatusMethod() : LoadState::INIT;
}
std::optional<std::string> AssetBundleManagerSingleton::AssetPathToBundleName(const std::string& assetPath) {
    auto* m = Live();
    return m ? m->AssetPathToBundleNameMethod(assetPath) : std::nullopt;
}
engine::Wait AssetBundleManagerSingleton::LoadFileInfoTable() { return Required().LoadFileInfoTableMethod(); }
void AssetBundleManagerSingleton::FreeFileInfoTable() {
    if (auto* m = Live()) m->FreeFileInfoTableMethod();
}
AssetBundleManager::LoadState AssetBundleManagerSingleton::GetFileInfoTableStatus() {
    auto* m = Live();
    return m ? m->GetFileInfoTableStatusMethod() : LoadState::INIT;
}
AssetBundleManager::LoadState AssetBundleManagerSingleton::GetFileInfoTableStatus(int32_t prefixIndex) {
    auto* m = Live();
    return m ? m->GetFileInfoTableStatusMethod(prefixIndex) : LoadState::INIT;
}
engine::Wait AssetBundleManagerSingleton::LoadAllFileInfoTable() { return Required().LoadAllFileInfoTableMethod(); }
// Goes through Required, so unlike FreeFileInfoTable it throws when no manager is live.
void AssetBundleManagerSingleton::FreeAllFileInfoTable() { Required().FreeAllFileInfoTableMethod(); }
void AssetBundleManagerSingleton::ResumeRetry() {
    if (auto* m = Live()) m->ResumeRetryMethod();
}

}  // namespace Zestrun
