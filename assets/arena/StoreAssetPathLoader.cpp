/*
 * Loads assets out of bundles for references that share one counted record per asset path, file id
 * and record type. The first loadRes runs LoadAssetBundleCoroutine on the bundle manager's host;
 * later callers join the running load or take its outcome, and each adds one to the count. freeRes
 * takes one off, and the last free cancels a running load and fires the unload event, which gives
 * back parents and bundle. The sign of loadResStep tells the state: above zero running, below zero
 * finished.
 */
#include "assets/arena/StoreAssetPathLoader.h"

#include <functional>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "assets/bundles/AssetBundleManagerSingleton.h"

namespace Zestrun {
namespace {

engine::Static<StoreAssetPathLoader::LoadVarsDict> s_LoadVarsDict;
engine::Static<bool> s_LoadResErrorFlag{false};
// Keeps the clean-up handler from being added twice; the handler lowers it again when it runs.
engine::Static<bool> s_RegisterClearLoadVarsDict{false};

}  // namespace

StoreAssetPathLoader::ResRefKey::ResRefKey(std::string path, int64_t fileId, std::type_index type)
    : assetPath(std::move(path)), assetFileID(fileId), loadVarsType(type) {
    // The three hashes summed with 32-bit wrap-around.
    const uint32_t sum = static_cast<uint32_t>(std::hash<std::string>{}(assetPath)) +
                         static_cast<uint32_t>(std::hash<int64_t>{}(assetFileID)) +
                         static_cast<uint32_t>(loadVarsType.hash_code());
    // Adding as unsigned keeps overflow defined: 0xFFFFFFFF + 2 + 3 gives 4.
    hashCode = static_cast<int32_t>(sum);
}

StoreAssetPathLoader::ResRefKey::ResRefKey(const IAssetBundleLoadable& reference)
    : ResRefKey(reference.getAssetPath(), reference.getAssetFileID(), reference.loadVarsType()) {}

StoreAssetPathLoader::LoadVarsDict& StoreAssetPathLoader::loadVarsDict() { return *s_LoadVarsDict; }
bool& StoreAssetPathLoader::loadResErrorFlag() { return *s_LoadResErrorFlag; }
bool& StoreAssetPathLoader::registerClearLoadVarsDict() { return *s_RegisterClearLoadVarsDict; }

// try_emplace leaves an existing record alone, so createLoadVars runs only for a new key.
StoreAssetPathLoader::LoadVars& StoreAssetPathLoader::getLoadVars(IAssetBundleLoadable& reference) {
    auto [it, made] = s_LoadVarsDict->try_emplace(ResRefKey(reference));
    if (made) it->second = reference.createLoadVars();
    return *it->second;
}

// Looks without creating, so state queries leave the table as it is. The pointer carries no
// ownership and must not be kept across a clean-up.
bool StoreAssetPathLoader::tryGetLoadVars(const IAssetBundleLoadable& reference, LoadVars*& loadVars) {
    auto it = s_LoadVarsDict->find(ResRefKey(reference));
    if (it == s_LoadVarsDict->end()) {
        loadVars = nullptr;
        return false;
    }
    loadVars = it->second.get();
    return true;
}

void StoreAssetPathLoader::SetStep(IAssetBundleLoadable& reference, LoadVars& loadVars, int32_t step) {
    loadVars.loadResStep = step;
    reference.setLoadResStepDebug(step);
}

// loadRes has already counted the caller, so the failed record still expects its freeRes. The step
// is set before the finish event, so that handlers see a finished load.
void StoreAssetPathLoader::FailWithoutManager(IAssetBundleLoadable& reference, LoadVars& loadVars) {
    engine::Log::Error("StoreAssetPathLoader: no asset bundle manager to load \"" + reference.getAssetPath() +
                       "\" from a bundle");
    SetStep(reference, loadVars, FAIL_STEP);
    *s_LoadResErrorFlag = true;
    loadVars.InvokeFinishEvent();
    loadVars.ClearCancelLoadEvent();
}

// A routine: like every load of the contract it takes its reference when it
// is stepped, not when it is made.
engine::Routine StoreAssetPathLoader::loadRes(IAssetBundleLoadable& reference) {
    // The record is shared so that it outlives a clean-up of the table
    // while a joiner waits.
    getLoadVars(reference);
    // getLoadVars returns a plain reference, so the entry it has just ensured is looked up again
    // for its shared pointer.
    std::shared_ptr<LoadVars> loadVars = s_LoadVarsDict->find(ResRefKey(reference))->second;
    if (loadVars->loadResStep == INIT_STEP) {
        // The first loader.
        ++loadVars->loadRefCount;
        // The reference already has its object, so no bundle is involved. The separate success
        // step makes freeRes leave that object in place.
        if (reference.isRestoredResRef()) {
            SetStep(reference, *loadVars, SUCCESS_STATIC);
            reference.onLoadResSuccess();
            loadVars->InvokeFinishEvent();
            co_return;
        }
        const engine::Ref<engine::Component> host = AssetBundleManagerSingleton::CoroutineHost();
        if (!host.Get()) {
            FailWithoutManager(reference, *loadVars);
            co_return;
        }
        loadVars->loadingCoroutineHost = host;
        const engine::RoutineHandle handle = host.Get()->StartRoutine(LoadAssetBundleCoroutine(reference, loadVars));
        loadVars->loadingCoroutine = handle;
        // A load that ended inside StartRoutine costs no wait.
        if (handle.IsRunning()) co_yield handle;
        loadVars->loadingCoroutine = {};
        loadVars->loadingCoroutineHost = nullptr;
        co_return;
    }
    if (!reference.isLoadResInProgress()) {
        // The record is shared but the references are not, so onLoadResSuccess is called for this
        // one as well.
        if (reference.isLoadResSuccess()) {
            reference.addLoadResRefCount();
            reference.onLoadResSuccess();
        } else {
            // A failed record is not retried.
            ++loadVars->loadRefCount;
            *s_LoadResErrorFlag = true;
        }
        co_return;
    }
    // A load is running: join it, asking once per frame.
    ++loadVars->loadRefCount;
    // The flag is shared because the handler can outlive this routine. A flag is needed since
    // freeRes sets the step back to INIT_STEP, which would otherwise look like a failure below.
    auto cancelled = std::make_shared<bool>(false);
    loadVars->cancelLoadEvent() += engine::Event<>::Handler([cancelled] { *cancelled = true; });
    while (!*cancelled && reference.isLoadResInProgress()) co_yield engine::WaitNextFrame{};
    if (*cancelled) co_return;
    // Only the dynamic success can follow a wait; the static one is set without passing through a
    // running step.
    if (loadVars->loadResStep == SUCCESS_DYNAMIC)
        reference.onLoadResSuccess();
    else
        *s_LoadResErrorFlag = true;
}

// A reference without a record, for instance after a clean-up, has nothing to give back.
void StoreAssetPathLoader::freeRes(IAssetBundleLoadable& reference) {
    LoadVars* loadVars = nullptr;
    if (!tryGetLoadVars(reference, loadVars)) return;
    if (loadVars->loadRefCount <= 0) {
        engine::Log::Error("StoreAssetPathLoader: \"" + reference.getAssetPath() +
                           "\" freed more often than it was loaded; the free is ignored");
        return;
    }
    // With a loader and one joiner the count is 2: the first free leaves 1 and the load goes on,
    // the second reaches 0 and releases everything.
    if (--loadVars->loadRefCount != 0) return;
    if (reference.isLoadResSuccess()) {
        if (loadVars->loadResStep == SUCCESS_DYNAMIC) reference.clearResLoaded();
    } else if (reference.isLoadResInProgress()) {
        // Finish handlers are dropped first, because a cancelled load does not finish. The cancel
        // event then tells joiners and the routine, before the routine is stopped on the host that
        // runs it.
        loadVars->ClearFinishEvent();
        loadVars->InvokeCancelLoadEvent();
        if (loadVars->loadingCoroutine)
            if (engine::Component* host = loadVars->loadingCoroutineHost.Get())
                host->StopRoutine(loadVars->loadingCoroutine);
        loadVars->loadingCoroutine = {};
        loadVars->loadingCoroutineHost = nullptr;
    }
    // Runs for failed loads too, since they may hold parents and a bundle. A failed step is kept,
    // so later loads are refused without a retry; others return to INIT_STEP and can load afresh.
    loadVars->InvokeUnloadEvent();
    if (loadVars->loadResStep != FAIL_STEP) SetStep(reference, *loadVars, INIT_STEP);
}

// Goes through parents, bundle name, bundle and asset; a failure skips the remaining phases and
// reaches the common ending. A cancel leaves right after the wait it interrupted and fires
// nothing, because the canceller also runs the unload event. The reference is not owned and must
// stay alive while this runs, and its parents until the unload event has fired.
engine::Routine StoreAssetPathLoader::LoadAssetBundleCoroutine(IAssetBundleLoadable& reference,
                                                               std::shared_ptr<LoadVars> loadVars) {
    using Handler = engine::Event<>::Handler;
    auto cancelled = std::make_shared<bool>(false);
    bool failed = false;
    loadVars->cancelLoadEvent() += Handler([cancelled] { *cancelled = true; });

    SetStep(reference, *loadVars, LOAD_PARENTS_STEP);
    loadVars->loadingParent = 0;
    if (auto parents = reference.getDependentParents()) {
        for (IAssetBundleLoadable* parent : *parents) {
            if (!parent) continue;
            // Freed on unload even when its load fails.
            loadVars->unloadEvent() += Handler([parent] { parent->freeRes(); });
            // The parent's load is stepped by hand so that a cancel is noticed between steps. Its
            // free is registered beforehand, so a cancel during the wait still gives the parent
            // back.
            engine::Routine load = parent->loadRes();
            while (!*cancelled && load.MoveNext()) co_yield load.Current();
            if (*cancelled) co_return;
            // If the second of three parents fails, the third is not loaded and the first two are
            // freed on unload.
            if (parent->isLoadResSuccess()) {
                ++loadVars->loadingParent;
            } else {
                failed = true;
                break;
            }
        }
    }

    if (!failed) {
        SetStep(reference, *loadVars, BUNDLE_NAME_STEP);
        loadVars->loadingParent = 0;
        // The name stays in the record, so a load after a full free skips this lookup.
        if (loadVars->assetBundleName.empty()) {
            if (!reference.getAssetBundleName().empty()) {
                loadVars->assetBundleName = reference.getAssetBundleName();
            } else {
                // The path table is borrowed for one lookup, and a cancel during the wait must
                // return it.
                const Handler freeTable(&AssetBundleManagerSingleton::FreeAssetPathTable);
                loadVars->cancelLoadEvent() += freeTable;
                const engine::Wait wait = AssetBundleManagerSingleton::LoadAssetPathTable();
                if (wait.kind != engine::Wait::Kind::None) co_yield wait;
                if (*cancelled) co_return;
                loadVars->assetBundleName =
                    AssetBundleManagerSingleton::AssetPathToBundleName(reference.getAssetPath()).value_or("");
                if (loadVars->assetBundleName.empty()) failed = true;
                // Removed before the table is freed; otherwise a cancel in the later bundle wait
                // would free it a second time.
                loadVars->cancelLoadEvent() -= freeTable;
                AssetBundleManagerSingleton::FreeAssetPathTable();
            }
        }
    }
    const std::string bundleName = loadVars->assetBundleName;

    engine::AssetBundle* bundle = nullptr;
    if (!failed) {
        SetStep(reference, *loadVars, LOAD_BUNDLE_STEP);
        loadVars->loadingParent = 0;
        if (!*s_RegisterClearLoadVarsDict) {
            AssetBundleManagerSingleton::AddCleanUpEvent(Handler(&StoreAssetPathLoader::onClearLoadVarsDict));
            *s_RegisterClearLoadVarsDict = true;
        }
        // Registered before the bundle is requested, so a cancelled or failed load gives it back
        // as well.
        loadVars->unloadEvent() += Handler([bundleName] { AssetBundleManagerSingleton::FreeAssetBundle(bundleName); });
        const engine::Wait wait = AssetBundleManagerSingleton::LoadAssetBundle(bundleName);
        if (wait.kind != engine::Wait::Kind::None) co_yield wait;
        if (*cancelled) co_return;
        SetStep(reference, *loadVars, BUNDLE_RESULT_STEP);
        if (AssetBundleManagerSingleton::GetLoadStatus(bundleName) == AssetBundleManager::LoadState::SUCCESS)
            bundle = AssetBundleManagerSingleton::GetLoadedResult(bundleName);
        else
            failed = true;
    }
    if (!failed) {
        loadVars->loadResStep = MY_LAST_STEP;
        // A refusal by the reference fails the load although the bundle itself arrived.
        if (!reference.setResLoadedFromAssetBundle(bundle, bundleName)) failed = true;
    }
    if (failed) {
        // Parents and bundle stay held after a failure until the last freeRes or a clean-up.
        SetStep(reference, *loadVars, FAIL_STEP);
        *s_LoadResErrorFlag = true;
    } else {
        SetStep(reference, *loadVars, SUCCESS_DYNAMIC);
        reference.onLoadResSuccess();
    }
    // The step is final by now. Joiners have their cancel handlers removed with their flags still
    // false, so they go on to read that step.
    loadVars->InvokeFinishEvent();
    loadVars->ClearCancelLoadEvent();
}

void StoreAssetPathLoader::onClearLoadVarsDict() {
    // Taken first: a handler may make new records.
    LoadVarsDict taken;
    taken.swap(*s_LoadVarsDict);
    for (auto& [key, loadVars] : taken) {
        // Records with no holders have already been released by freeRes.
        if (loadVars->loadRefCount < 1) continue;
        // A running load only gets its flag raised here and leaves when it next resumes; its
        // shared pointer keeps the record alive until then.
        if (loadVars->loadResStep > 0) loadVars->InvokeCancelLoadEvent();
        loadVars->InvokeUnloadEvent();
    }
    *s_RegisterClearLoadVarsDict = false;
}

// A bundle already in the result ends the walk, so one shared by two parents is counted once and a
// cycle cannot recurse forever.
void StoreAssetPathLoader::collectLoadResProgress(IAssetBundleLoadable& reference, ReportProgressResult& result) {
    if (!result.Add(std::make_shared<ReportProgress>(reference.getAssetBundleName()))) return;
    if (auto parents = reference.getDependentParents())
        for (IAssetBundleLoadable* parent : *parents)
            if (parent) collectLoadResProgress(*parent, result);
    collectDependenciesReportProgress(reference.getAssetBundleName(), result);
}

void StoreAssetPathLoader::collectDependenciesReportProgress(const std::string& assetBundleName,
                                                              ReportProgressResult& result) {
    // No live manager: no table to ask, no dependencies to add.
    if (!AssetBundleManagerSingleton::HasLiveInstance()) return;
    // Add comes before the descent, so each bundle's dependencies are followed once.
    for (const std::string& name : AssetBundleManagerSingleton::GetDirectDependencies(assetBundleName))
        if (result.Add(std::make_shared<ReportProgress>(name))) collectDependenciesReportProgress(name, result);
}

int64_t StoreAssetPathLoader::ReportProgress::progress() const {
    return AssetBundleManagerSingleton::GetLoadedBytes(assetBundleName);
}

AssetBundleFileInfo::Ptr StoreAssetPathLoader::ReportProgress::fileInfo() const {
    // Only a found row is cached; a missing one is asked for again next time.
    if (!m_CachedFileInfo) m_CachedFileInfo = AssetBundleManagerSingleton::GetAssetBundleFileInfo(assetBundleName);
    return m_CachedFileInfo;
}

int64_t StoreAssetPathLoader::ReportProgress::fileSize() const {
    auto row = fileInfo();
    // Without a row the item adds 0 to the total size.
    return row ? row->fileLength : 0;
}

// Equality by bundle name is what lets a fresh item stand for one already collected.
bool StoreAssetPathLoader::ReportProgress::Equals(const IReportProgress& other) const {
    auto* o = dynamic_cast<const ReportProgress*>(&other);
    return o != nullptr && o->assetBundleName == assetBundleName;
}

// Creates the record if needed and counts without starting a load.
void StoreAssetPathLoader::addLoadResRefCount(IAssetBundleLoadable& reference) { ++getLoadVars(reference).loadRefCount; }

// A reference with no record is neither successful, finished nor in progress.
bool StoreAssetPathLoader::isLoadResSuccess(const IAssetBundleLoadable& reference) {
    LoadVars* v = nullptr;
    return tryGetLoadVars(reference, v) && (v->loadResStep == SUCCESS_STATIC || v->loadResStep == SUCCESS_DYNAMIC);
}

bool StoreAssetPathLoader::isLoadResFinish(const IAssetBundleLoadable& reference) {
    LoadVars* v = nullptr;
    return tryGetLoadVars(reference, v) && v->loadResStep < 0;
}

bool StoreAssetPathLoader::isLoadResInProgress(const IAssetBundleLoadable& reference) {
    LoadVars* v = nullptr;
    return tryGetLoadVars(reference, v) && v->loadResStep > 0;
}

}  // namespace Zestrun
