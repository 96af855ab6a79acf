/*
 * Runs counted loads of bundles, file-info tables and the asset path table, with a record for each
 * holding its state, count, error and events. CountedStart is the shared way in: it takes a
 * reference, starts a routine only from INIT, and lets later callers join a running load or return
 * at once from an ended one. Routines close a record through its End methods, which tell waiters
 * and handlers. The frees undo the starts, and the fall of a count from 1 to 0 unloads or cancels.
 * Queries read the records without making any.
 */
#include "assets/bundles/AssetBundleManager.h"

#include "assets/bundles/AssetBundleManagerSingleton.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/ZestrunGameConfig.h"

BD_REGISTER_TYPE(Zestrun::AssetBundleManager)

namespace Zestrun {

using LoadState = AssetBundleManager::LoadState;

// --- records ----------------------------------------------------------------

void AssetBundleManager::LoadRecBase::StartLoadingState() { loadState = LoadState::LOADING; }

// Closes a load in any of its three outcomes. The state is written to the record and to the object
// joined callers wait on before handlers run, so a handler that queries the record sees the
// result. INIT means cancelled: finish handlers are dropped unrun and the cancel handlers, such as
// the one that stops the routine, run instead. SUCCESS and FAIL do the reverse, so no stop handler
// of an ended load is left for the next one.
void AssetBundleManager::LoadRecBase::End(LoadState state) {
    if (state != LoadState::FAIL) error.reset();
    loadState = state;
    if (loadStateYieldInstruction) loadStateYieldInstruction->loadState = state;
    if (state == LoadState::INIT) {
        loadFinishEvent.Clear();
        m_loadCancelEvent.TakeAndInvoke();
    } else {
        m_loadCancelEvent.Clear();
        loadFinishEvent.TakeAndInvoke();
    }
}

void AssetBundleManager::LoadRecBase::EndLoadingStateSuccess() { End(LoadState::SUCCESS); }

void AssetBundleManager::LoadRecBase::EndLoadingStateFail(const std::string& errorText) {
    // Stored before End, because finish handlers run inside it and may ask for the error.
    error = errorText;
    End(LoadState::FAIL);
}

void AssetBundleManager::LoadRecBase::EndLoadingStateCancel() { End(LoadState::INIT); }

// The event is emptied as it is run, so a second Unload releases nothing twice.
void AssetBundleManager::LoadRecBase::Unload() { m_unloadEvent.TakeAndInvoke(); }

engine::AssetBundle* AssetBundleManager::LoadRec::loadedBundle() const {
    return static_cast<engine::AssetBundle*>(assetBundle.Get());
}

// The live function is asked only while LOADING. Afterwards the fixed number answers, and an INIT
// record reports 0 even if a cancelled load had fetched something.
int64_t AssetBundleManager::LoadRec::bytesDownloaded() const {
    if (loadState == LoadState::INIT) return 0;
    if (loadState == LoadState::LOADING && bytesDownloadedFunc) return bytesDownloadedFunc();
    return bytesDownloadedFixed;
}

void AssetBundleManager::LoadRec::setBytesDownloaded(int64_t bytes) {
    bytesDownloadedFixed = bytes;
    bytesDownloadedFunc = nullptr;
}

// Takes a last reading before the function is dropped: if it gives 700 when the load fails, the
// failed record goes on reporting 700.
void AssetBundleManager::LoadRec::FreezeBytes() {
    if (bytesDownloadedFunc) bytesDownloadedFixed = bytesDownloadedFunc();
    bytesDownloadedFunc = nullptr;
}

void AssetBundleManager::LoadRec::StartLoadingState() {
    LoadRecBase::StartLoadingState();
    setBytesDownloaded(0);
}

void AssetBundleManager::LoadRec::EndLoadingStateSuccess() {
    LoadRecBase::EndLoadingStateSuccess();
    throw InvalidOperationException("should use another overload verion");
}

void AssetBundleManager::LoadRec::EndLoadingStateSuccess(engine::AssetBundle* bundle, const engine::Hash128&) {
    // The bundle must be in place before the base call, whose finish handlers may fetch it through
    // loadedBundle.
    assetBundle = bundle;
    LoadRecBase::EndLoadingStateSuccess();
    bytesDownloadedFunc = nullptr;
}

void AssetBundleManager::LoadRec::EndLoadingStateFail(const std::string& errorText) {
    // Frozen before the state turns to FAIL, since from then on bytesDownloaded returns the fixed
    // number, also to the finish handlers.
    FreezeBytes();
    LoadRecBase::EndLoadingStateFail(errorText);
}

void AssetBundleManager::LoadRec::EndLoadingStateFail(const std::string& errorText, int64_t bytes) {
    bytesDownloadedFixed = bytes;
    bytesDownloadedFunc = nullptr;
    LoadRecBase::EndLoadingStateFail(errorText);
}

void AssetBundleManager::LoadRec::EndLoadingStateCancel() {
    FreezeBytes();
    LoadRecBase::EndLoadingStateCancel();
}

void AssetBundleManager::LoadRec::Unload() {
    // The flag is true when nobody holds the bundle, as when FreeReferenceCount has just brought
    // the count to 0. It is false when OnDestroyed unloads a record that still has holders.
    if (engine::AssetBundle* bundle = loadedBundle()) bundle->Unload(referenceCount < 1);
    assetBundle = nullptr;
    LoadRecBase::Unload();
}

// The test sees the count before the decrement: going from 2 to 1 returns here, and going from 1
// to 0 carries on to release.
void AssetBundleManager::LoadRec::FreeReferenceCount() {
    if (referenceCount-- != 1) return;
    if (loadState == LoadState::SUCCESS) {
        Unload();
    } else if (loadState == LoadState::LOADING) {
        EndLoadingStateCancel();
    } else if (loadState == LoadState::FAIL) {
        // What a failed load acquired (its dependencies) is given back now,
        // not only when the manager goes; the record stays FAIL.
        Unload();
    }
    // Unload leaves the state at SUCCESS, so it is reset here to let the next start load again. A
    // FAIL record is kept as it is, and later starts end at once without a retry.
    if (loadState != LoadState::FAIL) loadState = LoadState::INIT;
}

void AssetBundleManager::FileInfoTableLoadRec::EndLoadingStateSuccess() {
    LoadRecBase::EndLoadingStateSuccess();
    throw InvalidOperationException("should use another overload verion");
}

void AssetBundleManager::FileInfoTableLoadRec::EndLoadingStateSuccess(std::shared_ptr<FileInfoTable> table) {
    // Stored first, so finish handlers run by the base call can already read the table.
    fileInfoTable = std::move(table);
    LoadRecBase::EndLoadingStateSuccess();
}

void AssetBundleManager::FileInfoTableLoadRec::Unload() {
    fileInfoTable.reset();
    LoadRecBase::Unload();
}

void AssetBundleManager::FileInfoTableLoadRec::FreeReferenceCount() {
    if (referenceCount-- != 1) return;
    if (loadState == LoadState::SUCCESS)
        Unload();
    else if (loadState == LoadState::LOADING)
        EndLoadingStateCancel();
    if (loadState != LoadState::FAIL) loadState = LoadState::INIT;
}

// --- the component ------------------------------------------------------------

AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

void AssetBundleManager::Reflect(engine::TypeBuilder<AssetBundleManager>& type) {
    type.Base<engine::Component>()
        .Field("wwwUrlPrefixes", &AssetBundleManager::wwwUrlPrefixes)
        .Field("masterUrlPrefixIndex", &AssetBundleManager::masterUrlPrefixIndex)
        .Field("fileInfoVersion", &AssetBundleManager::fileInfoVersion)
        .Field("wwwUrlFromGameConfig", &AssetBundleManager::wwwUrlFromGameConfig)
        .Field("takeSingleton", &AssetBundleManager::takeSingleton);
}

// A second manager that wants the singleton destroys its own object and returns before it reads
// the configuration. With takeSingleton off, the manager neither claims the singleton nor is made
// to survive scene changes.
void AssetBundleManager::OnCreated() {
    if (takeSingleton) {
        if (AssetBundleManagerSingleton::HasLiveInstance() && AssetBundleManagerSingleton::instance() != this) {
            engine::Object::Destroy(gameObject());
            return;
        }
        AssetBundleManagerSingleton::SetInstance(this);
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
    if (wwwUrlFromGameConfig) {
        wwwUrlPrefixes = GameConfig::AssetBundleUrls();
        masterUrlPrefixIndex = GameConfig::masterAssetBundleUrl();
    }
}

void AssetBundleManager::OnStarted() {
    // The flag stands for the one reference this manager holds on the load of all file-info
    // tables. InitializeMethod tests it too, so whichever runs first takes the reference, and
    // OnDestroyed gives it back.
    if (!myLoadAssetPathTable) {
        myLoadAssetPathTable = true;
        LoadAllFileInfoTableMethod();
    }
}

void AssetBundleManager::OnAppQuit() { isApplicationQuit = true; }

// Does nothing once the application is quitting. Otherwise the order matters: clean-up handlers go
// first, while bundle records and tables are still there for holders to free against, then the
// manager's own file-info reference, then whatever bundles remain.
void AssetBundleManager::OnDestroyed() {
    if (isApplicationQuit) return;
    // Lives to the end of the method, so it covers the handlers and the unloads below.
    const AssetBundleManagerSingleton::DestructionScope reachable(this);
    engine::Event<> cleanup;
    // Moved to a local, so a handler that adds to or removes from the member event does not alter
    // the list being run.
    std::swap(cleanup, m_cleanupEvent);
    try {
        cleanup.Invoke();
    } catch (...) {
        // A failing clean-up handler does not stop the destruction; the
        // handlers after it do not run.
    }
    if (myLoadAssetPathTable) {
        myLoadAssetPathTable = false;
        FreeAllFileInfoTableMethod();
    }
    // Unloads regardless of the count. A record can be reached twice, through a dependent's
    // release and through this loop; the second time it has no bundle and an empty event.
    for (auto& [name, rec] : loadRecTable) rec->Unload();
}

// --- records by name ------------------------------------------------------------

std::shared_ptr<AssetBundleManager::LoadRec> AssetBundleManager::GetLoadState(const std::string& bundleName) {
    // The lookup adds an empty slot for a new name, filled just below, so callers asking for one
    // name share one record. The queries and frees use find instead and leave the table unchanged.
    auto& rec = loadRecTable[bundleName];
    if (!rec) {
        rec = std::make_shared<LoadRec>();
        rec->assetBundleName = bundleName;
    }
    return rec;
}

std::shared_ptr<AssetBundleManager::FileInfoTableLoadRec> AssetBundleManager::GetUrlPrefixLoadState(int32_t index) {
    // Made on the first request and sized by the prefixes known then. With 2 prefixes, a later
    // request for index 3 grows the array to 4 slots; a negative index is taken as 0.
    if (!urlPrefixFileInfoTableLoadRec) urlPrefixFileInfoTableLoadRec.emplace(wwwUrlPrefixes.size());
    auto& slots = *urlPrefixFileInfoTableLoadRec;
    if (index < 0) index = 0;
    // Prefixes given later (InitializeMethod) than the array was made get
    // their slots when first asked.
    if (static_cast<size_t>(index) >= slots.size()) slots.resize(static_cast<size_t>(index) + 1);
    auto& rec = slots[static_cast<size_t>(index)];
    if (!rec) {
        rec = std::make_shared<FileInfoTableLoadRec>();
        rec->lockUrlPrefixIndex = index;
    }
    return rec;
}

// Gives null before the array exists, for an index outside it, and for a slot not yet requested.
// The status query reports that as INIT, and the lookups that go through fileInfoTable find
// nothing.
std::shared_ptr<AssetBundleManager::FileInfoTableLoadRec> AssetBundleManager::fileInfoTableLoadRec() const {
    if (!urlPrefixFileInfoTableLoadRec || masterUrlPrefixIndex < 0 ||
        static_cast<size_t>(masterUrlPrefixIndex) >= urlPrefixFileInfoTableLoadRec->size())
        return nullptr;
    return (*urlPrefixFileInfoTableLoadRec)[static_cast<size_t>(masterUrlPrefixIndex)];
}

std::shared_ptr<FileInfoTable> AssetBundleManager::fileInfoTable() const {
    auto rec = fileInfoTableLoadRec();
    return rec ? rec->fileInfoTable : nullptr;
}

// --- counted starts and frees -------------------------------------------------------

engine::Wait AssetBundleManager::CountedStart(const std::shared_ptr<LoadRecBase>& rec,
                                              const std::function<engine::Routine()>& routine, bool bundleLoad,
                                              const Handler& finish) {
    engine::Wait result;
    // Counted before the state is looked at, so a start that joins, or that meets a failed record,
    // also owes one free.
    ++rec->referenceCount;
    switch (rec->loadState) {
        case LoadState::LOADING:
            if (bundleLoad && finish) rec->loadFinishEvent += finish;
            // Made only when somebody joins. End writes the final state into it, which is how
            // those callers learn of the outcome.
            if (!rec->loadStateYieldInstruction) rec->loadStateYieldInstruction = std::make_shared<LoadStateYieldInstruction>();
            result.kind = engine::Wait::Kind::Async;
            result.operation = rec->loadStateYieldInstruction;
            return result;
        case LoadState::FAIL:
        case LoadState::SUCCESS:
            // The load is already over, so the handler is called before this method returns and
            // the caller gets an empty wait.
            if (bundleLoad && finish) finish();
            return result;
        case LoadState::INIT:
            break;
    }
    // Added before the routine starts, because the load can end inside StartRoutine and the
    // handler would then be missed.
    if (bundleLoad && finish) rec->loadFinishEvent += finish;
    // Drops the object of an earlier load, which still carries that load's final state and would
    // mislead callers who join this one.
    rec->loadStateYieldInstruction.reset();
    const engine::RoutineHandle handle = StartRoutine(routine());
    // A bundle load that has already ended needs no stop handler; added now, it would stay on the
    // record and be run by a later cancel.
    if (bundleLoad && rec->loadState != LoadState::LOADING) return result;
    // Held as a Ref and looked up again on cancel, since the record is shared and may outlive this
    // component.
    engine::Ref<engine::Component> host(this);
    rec->loadCancelEvent() += Handler([host, handle] {
        if (engine::Component* c = host.Get()) c->StopRoutine(handle);
    });
    result.kind = engine::Wait::Kind::Routine;
    result.routine = handle;
    return result;
}

engine::Wait AssetBundleManager::LoadAssetBundleMethod(const std::shared_ptr<LoadRec>& rec, Handler finish,
                                                       UniqueSet uniqueSet) {
    // A load called without a set begins its own; a caller that passes one shares it with this
    // load's routine.
    if (!uniqueSet) uniqueSet = std::make_shared<std::unordered_set<std::string>>();
    return CountedStart(rec, [this, rec, uniqueSet] { return LoadAssetBundleCoroutine(rec, uniqueSet); }, true, finish);
}

void AssetBundleManager::FreeAssetBundleMethod(const std::string& bundleName) {
    auto it = loadRecTable.find(bundleName);
    if (it != loadRecTable.end()) it->second->FreeReferenceCount();
}

void AssetBundleManager::FreeAssetBundleMethod(const std::shared_ptr<LoadRec>& rec) {
    if (rec) rec->FreeReferenceCount();
}

// Takes a reference without starting a load. A name with no record gets neither a record nor a
// reference.
void AssetBundleManager::AddLoadRefCountMethod(const std::string& bundleName) {
    auto it = loadRecTable.find(bundleName);
    if (it != loadRecTable.end()) ++it->second->referenceCount;
}

engine::Wait AssetBundleManager::LoadFileInfoTableMethod() { return LoadFileInfoTableMethod(masterUrlPrefixIndex); }

engine::Wait AssetBundleManager::LoadFileInfoTableMethod(int32_t prefixIndex) {
    return LoadFileInfoTableMethod(GetUrlPrefixLoadState(prefixIndex));
}

engine::Wait AssetBundleManager::LoadFileInfoTableMethod(const std::shared_ptr<FileInfoTableLoadRec>& rec) {
    return CountedStart(rec, [this, rec] { return LoadFileInfoTableCoroutine(rec); }, false, {});
}

void AssetBundleManager::FreeFileInfoTableMethod() { FreeFileInfoTableMethod(masterUrlPrefixIndex); }

void AssetBundleManager::FreeFileInfoTableMethod(int32_t prefixIndex) {
    // A free must not create slots, so an index outside the array is ignored rather than passed to
    // GetUrlPrefixLoadState.
    if (!urlPrefixFileInfoTableLoadRec || prefixIndex < 0 ||
        static_cast<size_t>(prefixIndex) >= urlPrefixFileInfoTableLoadRec->size())
        return;
    FreeFileInfoTableMethod((*urlPrefixFileInfoTableLoadRec)[static_cast<size_t>(prefixIndex)]);
}

void AssetBundleManager::FreeFileInfoTableMethod(const std::shared_ptr<FileInfoTableLoadRec>& rec) {
    if (rec) rec->FreeReferenceCount();
}

engine::Wait AssetBundleManager::LoadAllFileInfoTableMethod() {
    if (!allFileInfoTableLoadRec) allFileInfoTableLoadRec = std::make_shared<LoadRecBase>();
    auto rec = allFileInfoTableLoadRec;
    return CountedStart(rec, [this, rec] { return LoadAllFileInfoTableCoroutine(rec); }, false, {});
}

void AssetBundleManager::FreeAllFileInfoTableMethod() {
    auto rec = allFileInfoTableLoadRec;
    if (!rec) return;
    if (rec->referenceCount-- != 1) return;
    // The running routine is stopped first, so it cannot acquire anything more once Unload has
    // released what the load took. Unload then runs whatever the state was.
    if (rec->loadState == LoadState::LOADING) rec->EndLoadingStateCancel();
    rec->Unload();
    if (rec->loadState != LoadState::FAIL) rec->loadState = LoadState::INIT;
}

engine::Wait AssetBundleManager::LoadAssetPathTableMethod() {
    if (!assetPathTableLoadRec) assetPathTableLoadRec = std::make_shared<LoadRecBase>();
    auto rec = assetPathTableLoadRec;
    return CountedStart(rec, [this, rec] { return LoadAssetPathTableCoroutine(rec); }, false, {});
}

void AssetBundleManager::FreeAssetPathTableMethod() {
    auto rec = assetPathTableLoadRec;
    if (!rec) return;
    if (rec->referenceCount-- != 1) return;
    if (rec->loadState == LoadState::SUCCESS) {
        // The tables are members of the manager, not of the record, so the record's Unload does
        // not drop them.
        assetPathTable.reset();
        assetPathsInAssetBundle.reset();
    } else if (rec->loadState == LoadState::LOADING) {
        rec->EndLoadingStateCancel();
    }
    rec->Unload();
    if (rec->loadState != LoadState::FAIL) rec->loadState = LoadState::INIT;
}

// --- queries --------------------------------------------------------------------

LoadState AssetBundleManager::GetFileInfoTableStatusMethod() const {
    auto rec = fileInfoTableLoadRec();
    return rec ? rec->loadState : LoadState::INIT;
}

LoadState AssetBundleManager::GetFileInfoTableStatusMethod(int32_t prefixIndex) const {
    if (!urlPrefixFileInfoTableLoadRec || prefixIndex < 0 ||
        static_cast<size_t>(prefixIndex) >= urlPrefixFileInfoTableLoadRec->size())
        return LoadState::INIT;
    const auto& rec = (*urlPrefixFileInfoTableLoadRec)[static_cast<size_t>(prefixIndex)];
    return rec ? rec->loadState : LoadState::INIT;
}

LoadState AssetBundleManager::GetAllFileInfoTableStatusMethod() const {
    return allFileInfoTableLoadRec ? allFileInfoTableLoadRec->loadState : LoadState::INIT;
}

LoadState AssetBundleManager::GetAssetPathTableStatusMethod() const {
    return assetPathTableLoadRec ? assetPathTableLoadRec->loadState : LoadState::INIT;
}

LoadState AssetBundleManager::GetLoadStatusMethod(const std::string& bundleName) const {
    auto it = loadRecTable.find(bundleName);
    return it == loadRecTable.end() ? LoadState::INIT : it->second->loadState;
}

std::optional<std::string> AssetBundleManager::GetLoadErrorMethod(const std::string& bundleName) const {
    auto it = loadRecTable.find(bundleName);
    return it == loadRecTable.end() ? std::nullopt : it->second->error;
}

int64_t AssetBundleManager::GetLoadedBytesMethod(const std::string& bundleName) const {
    auto it = loadRecTable.find(bundleName);
    return it == loadRecTable.end() ? 0 : it->second->bytesDownloaded();
}

engine::AssetBundle* AssetBundleManager::GetLoadedResultMethod(const std::string& bundleName) const {
    auto it = loadRecTable.find(bundleName);
    return it == loadRecTable.end() ? nullptr : it->second->loadedBundle();
}

std::optional<std::string> AssetBundleManager::GetWWWUrlMethod(const std::string& bundleName) const {
    auto it = loadRecTable.find(bundleName);
    return it == loadRecTable.end() ? std::nullopt : it->second->wwwUrl;
}

// Answers from the file-info table of the master prefix. An empty list can mean no dependencies,
// no row for the bundle, or a table that is not loaded, so callers cannot tell these apart here.
std::vector<std::string> AssetBundleManager::GetDirectDependenciesMethod(const std::string& bundleName) const {
    auto table = fileInfoTable();
    auto row = table ? table->Find(bundleName) : nullptr;
    return row ? row->dependencyNames() : std::vector<std::string>{};
}

AssetBundleFileInfo::Ptr AssetBundleManager::GetAssetBundleFileInfoMethod(const std::string& bundleName) const {
    auto table = fileInfoTable();
    return table ? table->Find(bundleName) : nullptr;
}

// Gives nothing until the path table is loaded, the same answer as for a path it does not contain.
std::optional<std::string> AssetBundleManager::AssetPathToBundleNameMethod(const std::string& assetPath) const {
    if (!assetPathTable) return std::nullopt;
    auto it = assetPathTable->find(assetPath);
    if (it == assetPathTable->end()) return std::nullopt;
    return it->second;
}

engine::Wait AssetBundleManager::InitializeMethod(std::vector<std::string> prefixes, int32_t masterIndex,
                                                  int32_t version) {
    // Set before the load starts, because the slot array takes its size from the prefixes when
    // first made. Slots that are already loaded are not loaded again by this call.
    wwwUrlPrefixes = std::move(prefixes);
    masterUrlPrefixIndex = masterIndex;
    fileInfoVersion = version;
    if (!myLoadAssetPathTable) {
        myLoadAssetPathTable = true;
        return LoadAllFileInfoTableMethod();
    }
    engine::Wait result;
    if (!allFileInfoTableLoadRec) allFileInfoTableLoadRec = std::make_shared<LoadRecBase>();
    // The manager already holds its reference, so this only waits on a running load and does not
    // go through CountedStart. Counting again would make 2, and the single free in OnDestroyed
    // would leave 1 and release nothing. When no load is running the wait is empty.
    if (allFileInfoTableLoadRec->loadState == LoadState::LOADING) {
        if (!allFileInfoTableLoadRec->loadStateYieldInstruction)
            allFileInfoTableLoadRec->loadStateYieldInstruction = std::make_shared<LoadStateYieldInstruction>();
        result.kind = engine::Wait::Kind::Async;
        result.operation = allFileInfoTableLoadRec->loadStateYieldInstruction;
    }
    return result;
}

}  // namespace Zestrun
