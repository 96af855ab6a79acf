#pragma once
// Zestrun::AssetBundleManager — the arena's download and cache manager for
// delivered bundles.
//
// One component (usually the facade's instance, AssetBundleManagerSingleton)
// keeps one counted load record per bundle name, one per URL prefix for that
// prefix's file-info table, one for "every prefix's table" and one for the
// asset path table. Every load follows one pattern:
//
// - Counted start: raise the record's count; LOADING: join (the record's
//   wait object); FAIL or SUCCESS: report at once (none); INIT: start the
//   record's routine on this component (its first step runs inside the
//   call) and return it, with a cancel handler that stops it.
// - Counted free: lower the count; only the fall from 1 to 0 acts: a
//   SUCCESS record is unloaded, a LOADING one cancelled, a FAIL bundle
//   record runs its unload handlers (so what it acquired, its dependencies,
//   is given back); then INIT unless FAIL. FAIL is final for the run.
// - Cancel and unload handlers run newest first, finish handlers oldest
//   first; every end state empties the cancel and finish lists.
//
// Checks on a delivered bundle, in order: the prefix's signed table lists
// it with the master table's hash; the cached request checks MD5 and CRC
// (bytes that fail are neither stored nor opened); an enclosed bundle's
// inner bytes must carry a valid signature. A flagged table is refused
// whole. A bundle on a dependency cycle of the master table fails with
// "dependency cycle" before any dependency is loaded.
//
// Failures reach callers only through the records (state FAIL and the
// error text); nothing is logged. Main thread only; everything runs in
// routines hosted by this component.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "assets/arena/StoreAssetPathLoader.h"
#include "assets/bundles/FileInfoTable.h"
#include "engine/assets/Hash128.h"
#include "engine/core/events/Event.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/Wait.h"

namespace engine {
class AssetBundle;
class HttpRequest;
class CachedBundleRequest;
}  // namespace engine

namespace Zestrun {

class AssetBundleManager : public engine::Component {
    BD_REFLECT_OBJECT(AssetBundleManager)
public:
    using Handler = engine::Event<>::Handler;

    enum class LoadState : int32_t { INIT = 0, LOADING = 1, FAIL = 2, SUCCESS = 3 };

    // A routine waiting on it stays suspended while its state is LOADING.
    class LoadStateYieldInstruction : public engine::AsyncOperation {
    public:
        LoadState loadState = LoadState::LOADING;  // copied from the record's end state
        bool isDone() const override { return loadState != LoadState::LOADING; }
    };

    // The pending retry question; waiters resume once it is replied.
    class WaitReplyYieldInstruction : public engine::AsyncOperation {
    public:
        bool replied = false;      // answered
        bool replyAnswer = false;  // set with replied; not consulted
        bool isDone() const override { return replied; }
    };

    class LoadRecBase {
    public:
        virtual ~LoadRecBase() = default;

        LoadState loadState = LoadState::INIT;  // INIT until a load starts
        int32_t referenceCount = 0;             // holders
        engine::Event<> loadFinishEvent;        // run once at SUCCESS or FAIL, oldest first
        std::shared_ptr<LoadStateYieldInstruction> loadStateYieldInstruction;  // joiners' wait object
        engine::Event<> m_loadCancelEvent;      // cancel handlers, newest first
        engine::Event<> m_unloadEvent;          // unload handlers, newest first
        std::optional<std::string> error;       // text of the last FAIL

        PrependingEvent loadCancelEvent() { return PrependingEvent(m_loadCancelEvent); }
        PrependingEvent unloadEvent() { return PrependingEvent(m_unloadEvent); }

        virtual void StartLoadingState();
        virtual void EndLoadingStateSuccess();
        virtual void EndLoadingStateFail(const std::string& errorText);
        virtual void EndLoadingStateCancel();
        virtual void Unload();

    protected:
        // The shared end: state, wait object, finish handlers (for SUCCESS
        // and FAIL), then the cancel and finish lists emptied.
        void End(LoadState state);
    };

    // The record of one bundle.
    class LoadRec : public LoadRecBase {
    public:
        std::string assetBundleName;                     // as the file-info table lists it
        std::optional<std::string> wwwUrl;               // URL of the latest download attempt
        std::function<int64_t()> bytesDownloadedFunc;    // live byte count of the running download
        int64_t bytesDownloadedFixed = 0;                // count frozen at the end of an attempt
        engine::Ref<engine::Object> assetBundle;         // the loaded bundle; none once unloaded

        engine::AssetBundle* loadedBundle() const;
        int64_t bytesDownloaded() const;
        void setBytesDownloaded(int64_t bytes);
        // Freezes the live count and drops the function.
        void FreezeBytes();

        void StartLoadingState() override;
        void EndLoadingStateSuccess() override;  // throws: use the overload
        void EndLoadingStateFail(const std::string& errorText) override;
        void EndLoadingStateCancel() override;
        void Unload() override;
        void EndLoadingStateSuccess(engine::AssetBundle* bundle, const engine::Hash128& hash);
        void EndLoadingStateFail(const std::string& errorText, int64_t bytes);
        void FreeReferenceCount();
    };

    // The record of one prefix's file-info table.
    class FileInfoTableLoadRec : public LoadRecBase {
    public:
        int32_t lockUrlPrefixIndex = -1;                // the prefix this table belongs to
        std::shared_ptr<FileInfoTable> fileInfoTable;   // the table once loaded

        void EndLoadingStateSuccess() override;  // throws: use the overload
        void Unload() override;
        void EndLoadingStateSuccess(std::shared_ptr<FileInfoTable> table);
        void FreeReferenceCount();
    };

    // One download attempt over one of the engine's request kinds.
    class IWebRequestWrapper {
    public:
        virtual ~IWebRequestWrapper() = default;
        virtual int64_t downloadedBytes() const = 0;
        virtual float progress() const = 0;
        virtual bool isError() const = 0;
        virtual std::string error() const = 0;
        virtual std::optional<std::string> text() const = 0;
        virtual std::vector<uint8_t> data() const = 0;
        virtual engine::AssetBundle* assetBundle() const = 0;
        virtual bool isAssetBundleQuick() const = 0;
        virtual engine::Wait WaitFinish() = 0;
        virtual void Cancel() = 0;
        virtual void Dispose() = 0;
    };

    AssetBundleManager();
    ~AssetBundleManager() override;

    // --- authored settings and state ---------------------------------------
    std::vector<std::string> wwwUrlPrefixes;   // each ends with "/"; tried in index order
    int32_t masterUrlPrefixIndex = 0;          // the prefix whose table is authoritative
    int32_t fileInfoVersion = 0;               // "v" query of http(s) table requests when not 0
    bool wwwUrlFromGameConfig = false;         // take the prefixes from GameConfig at creation
    bool takeSingleton = false;                // become the facade's instance, survive scene loads
    bool isApplicationQuit = false;            // set when the application quits
    bool myLoadAssetPathTable = false;         // this manager holds one reference on every table

    std::map<std::string, std::shared_ptr<LoadRec>> loadRecTable;  // per bundle name; never removed
    std::shared_ptr<LoadRecBase> assetPathTableLoadRec;             // the asset path table's record
    std::optional<std::unordered_map<std::string, std::string>> assetPathTable;  // asset path -> bundle
    std::optional<std::unordered_map<std::string, std::vector<std::string>>> assetPathsInAssetBundle;  // bundle -> paths
    std::optional<std::vector<std::shared_ptr<FileInfoTableLoadRec>>> urlPrefixFileInfoTableLoadRec;  // per prefix
    std::shared_ptr<LoadRecBase> allFileInfoTableLoadRec;           // every prefix's table
    engine::Event<> m_cleanupEvent;                                 // raised at destruction, newest first
    engine::Event<> RetryResponsersProperty;                        // the retry responders
    std::shared_ptr<WaitReplyYieldInstruction> retryResponse;       // the pending retry question

    // --- names and URLs -----------------------------------------------------
    static std::string FormatWWWUrl(const std::string& prefix, const std::string& fileName);
    static std::string FormatWWWUrlQuery(const std::string& url, const std::string& key, const std::string& value);
    static bool CanUseKilnWebRequest(const std::string& url);
    static std::string GetAssetBundleFileName(const std::string& bundleName);
    static std::string GetPerBundleManifestFileName(const std::string& bundleName);
    static std::string GetFileInfoFileName();
    // A text request (table, manifest) of the kind the URL needs, not sent.
    static std::shared_ptr<IWebRequestWrapper> MakeTextRequest(const std::string& url);
    // A cached bundle request of the kind the URL needs, not sent.
    static std::shared_ptr<IWebRequestWrapper> MakeBundleRequest(const std::string& url, const std::string& bundleName,
                                                                 const engine::Hash128& hash, uint32_t crc);
    void ResumeRetryMethod();

    // --- records and counted starts ---------------------------------------
    std::shared_ptr<LoadRec> GetLoadState(const std::string& bundleName);
    std::shared_ptr<FileInfoTableLoadRec> GetUrlPrefixLoadState(int32_t prefixIndex);
    std::shared_ptr<FileInfoTableLoadRec> fileInfoTableLoadRec() const;
    std::shared_ptr<FileInfoTable> fileInfoTable() const;

    using UniqueSet = std::shared_ptr<std::unordered_set<std::string>>;
    engine::Wait LoadAssetBundleMethod(const std::shared_ptr<LoadRec>& rec, Handler finish = {},
                                       UniqueSet uniqueSet = nullptr);
    void FreeAssetBundleMethod(const std::string& bundleName);
    void FreeAssetBundleMethod(const std::shared_ptr<LoadRec>& rec);
    void AddLoadRefCountMethod(const std::string& bundleName);
    engine::Wait LoadFileInfoTableMethod();
    engine::Wait LoadFileInfoTableMethod(int32_t prefixIndex);
    engine::Wait LoadFileInfoTableMethod(const std::shared_ptr<FileInfoTableLoadRec>& rec);
    void FreeFileInfoTableMethod();
    void FreeFileInfoTableMethod(int32_t prefixIndex);
    void FreeFileInfoTableMethod(const std::shared_ptr<FileInfoTableLoadRec>& rec);
    engine::Wait LoadAllFileInfoTableMethod();
    void FreeAllFileInfoTableMethod();
    engine::Wait LoadAssetPathTableMethod();
    void FreeAssetPathTableMethod();

    LoadState GetFileInfoTableStatusMethod() const;
    LoadState GetFileInfoTableStatusMethod(int32_t prefixIndex) const;
    LoadState GetAllFileInfoTableStatusMethod() const;
    LoadState GetAssetPathTableStatusMethod() const;
    LoadState GetLoadStatusMethod(const std::string& bundleName) const;
    std::optional<std::string> GetLoadErrorMethod(const std::string& bundleName) const;
    int64_t GetLoadedBytesMethod(const std::string& bundleName) const;
    engine::AssetBundle* GetLoadedResultMethod(const std::string& bundleName) const;
    std::optional<std::string> GetWWWUrlMethod(const std::string& bundleName) const;
    std::vector<std::string> GetDirectDependenciesMethod(const std::string& bundleName) const;
    AssetBundleFileInfo::Ptr GetAssetBundleFileInfoMethod(const std::string& bundleName) const;
    std::optional<std::string> AssetPathToBundleNameMethod(const std::string& assetPath) const;

    engine::Wait InitializeMethod(std::vector<std::string> prefixes, int32_t masterIndex, int32_t version);

    // --- the routines -------------------------------------------------------
    engine::Routine LoadFileInfoTableCoroutine(std::shared_ptr<FileInfoTableLoadRec> rec);
    engine::Routine LoadAllFileInfoTableCoroutine(std::shared_ptr<LoadRecBase> rec);
    engine::Routine LoadAssetBundleCoroutine(std::shared_ptr<LoadRec> rec, UniqueSet uniqueSet);
    engine::Routine LoadAssetPathTableCoroutine(std::shared_ptr<LoadRecBase> rec);

    void OnCreated() override;
    void OnStarted() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    // The counted start shared by every load.
    engine::Wait CountedStart(const std::shared_ptr<LoadRecBase>& rec, const std::function<engine::Routine()>& routine,
                              bool bundleLoad, const Handler& finish);
    // Creates the retry question when none is pending, asks the responders
    // and returns the question to wait on.
    std::shared_ptr<WaitReplyYieldInstruction> AskRetry();
    // Opens an enclosed bundle from a finished envelope request (waits for
    // the inner bundle's open); leaves the bundle or none in `out`.
    engine::Routine OpenEnclosedAssetBundle(std::shared_ptr<LoadRec> rec, std::shared_ptr<IWebRequestWrapper> request,
                                            int32_t encloseVersion, std::shared_ptr<engine::Ref<engine::Object>> out,
                                            std::shared_ptr<std::string> lastError, std::shared_ptr<bool> cancelled);
};

}  // namespace Zestrun
