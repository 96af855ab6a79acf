#pragma once
// Zestrun::AssetBundleManagerSingleton — the static facade over the one
// asset-bundle manager.
//
// The instance is set by a manager that takes the role at creation, or by
// Initialize, and is never cleared: a destroyed manager stays in the field
// and counts as absent. Without a live manager the operations that start
// something or need the tables throw InvalidOperationException
// "AssetBundleManager not initialized"; frees and queries answer quietly
// with defaults (GetLoadError with that same text). The field is one
// Application's state: each Application starts without an instance.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/bundles/AssetBundleManager.h"

namespace Zestrun {

class AssetBundleManagerSingleton {
public:
    AssetBundleManagerSingleton() = delete;
    using LoadState = AssetBundleManager::LoadState;
    using Handler = AssetBundleManager::Handler;

    static AssetBundleManager* instance();       // the live instance, or none
    static bool HasLiveInstance();
    static void SetInstance(AssetBundleManager* manager);
    // Held by the manager's OnDestroyed: while it lives, the facade still
    // reaches that manager (when it is the instance), so the clean-up
    // handlers' releases free its records.
    class DestructionScope {
    public:
        explicit DestructionScope(AssetBundleManager* manager);
        ~DestructionScope();
        DestructionScope(const DestructionScope&) = delete;
        DestructionScope& operator=(const DestructionScope&) = delete;

    private:
        bool m_Active = false;  // this scope made the manager reachable
    };

    // The stored field: the manager's component, as a Ref that reads none
    // once that manager is destroyed.
    static engine::Ref<engine::Component> CoroutineHost();
    static void AddCleanUpEvent(const Handler& handler);
    static void RemoveCleanUpEvent(const Handler& handler);
    static void AddRetryResponsers(const Handler& handler);
    static void RemoveRetryResponsers(const Handler& handler);

    static engine::Wait Initialize(std::vector<std::string> prefixes, int32_t masterIndex, int32_t fileInfoVersion);
    static engine::Wait LoadAssetBundle(const std::string& bundleName, Handler finish = {});
    static void FreeAssetBundle(const std::string& bundleName);
    static void AddLoadRefCount(const std::string& bundleName);
    static LoadState GetLoadStatus(const std::string& bundleName);
    static std::optional<std::string> GetLoadError(const std::string& bundleName);
    static engine::AssetBundle* GetLoadedResult(const std::string& bundleName);
    static int64_t GetLoadedBytes(const std::string& bundleName);
    static std::optional<std::string> GetWWWUrl(const std::string& bundleName);
    static std::vector<std::string> GetDirectDependencies(const std::string& bundleName);
    static AssetBundleFileInfo::Ptr GetAssetBundleFileInfo(const std::string& bundleName);
    static engine::Wait LoadAssetPathTable();
    static void FreeAssetPathTable();
    static LoadState GetAssetPathTableStatus();
    static std::optional<std::string> AssetPathToBundleName(const std::string& assetPath);
    static engine::Wait LoadFileInfoTable();
    static void FreeFileInfoTable();
    static LoadState GetFileInfoTableStatus();
    static LoadState GetFileInfoTableStatus(int32_t prefixIndex);
    static engine::Wait LoadAllFileInfoTable();
    static void FreeAllFileInfoTable();
    static void ResumeRetry();
};

}  // namespace Zestrun
