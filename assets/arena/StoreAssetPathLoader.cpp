#include "assets/arena/StoreAssetPathLoader.h"

#include <functional>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"

namespace Zestrun {
namespace {

engine::Static<StoreAssetPathLoader::LoadVarsDict> s_LoadVarsDict;
engine::Static<bool> s_LoadResErrorFlag{false};
engine::Static<bool> s_RegisterClearLoadVarsDict{false};

}  // namespace

StoreAssetPathLoader::ResRefKey::ResRefKey(std::string path, int64_t fileId, std::type_index type)
    : assetPath(std::move(path)), assetFileID(fileId), loadVarsType(type) {
    // The three hashes summed with 32-bit wrap-around.
    const uint32_t sum = static_cast<uint32_t>(std::hash<std::string>{}(assetPath)) +
                         static_cast<uint32_t>(std::hash<int64_t>{}(assetFileID)) +
                         static_cast<uint32_t>(loadVarsType.hash_code());
    hashCode = static_cast<int32_t>(sum);
}

StoreAssetPathLoader::ResRefKey::ResRefKey(const IAssetBundleLoadable& reference)
    : ResRefKey(reference.getAssetPath(), reference.getAssetFileID(), reference.loadVarsType()) {}

StoreAssetPathLoader::LoadVarsDict& StoreAssetPathLoader::loadVarsDict() { return *s_LoadVarsDict; }
bool& StoreAssetPathLoader::loadResErrorFlag() { return *s_LoadResErrorFlag; }
bool& StoreAssetPathLoader::registerClearLoadVarsDict() { return *s_RegisterClearLoadVarsDict; }

StoreAssetPathLoader::LoadVars& StoreAssetPathLoader::getLoadVars(IAssetBundleLoadable& reference) {
    auto [it, made] = s_LoadVarsDict->try_emplace(ResRefKey(reference));
    if (made) it->second = reference.createLoadVars();
    return *it->second;
}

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
    std::shared_ptr<LoadVars> loadVars = s_LoadVarsDict->find(ResRefKey(reference))->second;
    if (loadVars->loadResStep == INIT_STEP) {
        // The first loader.
        ++loadVars->loadRefCount;
        if (reference.isRestoredResRef()) {
            SetStep(reference, *loadVars, SUCCESS_STATIC);
            reference.onLoadResSuccess();
            loadVars->InvokeFinishEvent();
        } else {
            FailWithoutManager(reference, *loadVars);
        }
        co_return;
    }
    if (!reference.isLoadResInProgress()) {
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
    auto cancelled = std::make_shared<bool>(false);
    loadVars->cancelLoadEvent() += engine::Event<>::Handler([cancelled] { *cancelled = true; });
    while (!*cancelled && reference.isLoadResInProgress()) co_yield engine::WaitNextFrame{};
    if (*cancelled) co_return;
    if (loadVars->loadResStep == SUCCESS_DYNAMIC)
        reference.onLoadResSuccess();
    else
        *s_LoadResErrorFlag = true;
}

void StoreAssetPathLoader::freeRes(IAssetBundleLoadable& reference) {
    LoadVars* loadVars = nullptr;
    if (!tryGetLoadVars(reference, loadVars)) return;
    if (loadVars->loadRefCount <= 0) {
        engine::Log::Error("StoreAssetPathLoader: \"" + reference.getAssetPath() +
                           "\" freed more often than it was loaded; the free is ignored");
        return;
    }
    if (--loadVars->loadRefCount != 0) return;
    if (reference.isLoadResSuccess()) {
        if (loadVars->loadResStep == SUCCESS_DYNAMIC) reference.clearResLoaded();
    } else if (reference.isLoadResInProgress()) {
        loadVars->ClearFinishEvent();
        loadVars->InvokeCancelLoadEvent();
        if (loadVars->loadingCoroutine)
            if (engine::Component* host = loadVars->loadingCoroutineHost.Get())
                host->StopRoutine(loadVars->loadingCoroutine);
        loadVars->loadingCoroutine = {};
        loadVars->loadingCoroutineHost = nullptr;
    }
    loadVars->InvokeUnloadEvent();
    if (loadVars->loadResStep != FAIL_STEP) SetStep(reference, *loadVars, INIT_STEP);
}

void StoreAssetPathLoader::addLoadResRefCount(IAssetBundleLoadable& reference) { ++getLoadVars(reference).loadRefCount; }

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
