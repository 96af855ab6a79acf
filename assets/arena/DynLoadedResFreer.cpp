/*
 * Queues references and frees them in one pass at the end of the frame. The first hand-over starts
 * the pass and later ones join its queue; the state field tells Add whether to queue, to start a
 * pass or to free at once. The queue holds plain pointers, so a queued reference must stay alive
 * until it is freed or taken out with Remove.
 */
#include "assets/arena/DynLoadedResFreer.h"

#include <exception>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"

BD_REGISTER_TYPE(Zestrun::DynLoadedResFreer)

namespace Zestrun {
namespace {

// Held as a Ref, so a destroyed freer reads as none and the next getInstance makes a new one.
engine::Static<engine::Ref<DynLoadedResFreer>> s_Instance;

}  // namespace

void DynLoadedResFreer::Reflect(engine::TypeBuilder<DynLoadedResFreer>& type) { type.Base<engine::Component>(); }

void Reflect(engine::EnumBuilder<DynLoadedResFreer::CoroutineState>& e) {
    e.Value("NONE", DynLoadedResFreer::CoroutineState::NONE)
        .Value("SCEDULED", DynLoadedResFreer::CoroutineState::SCEDULED)
        .Value("EXECUTING", DynLoadedResFreer::CoroutineState::EXECUTING);
}

DynLoadedResFreer* DynLoadedResFreer::getInstance() {
    if (!s_Instance->Get()) {
        engine::GameObject* go = engine::GameObject::Create("DynLoadedResFreer");
        *s_Instance = go->AddComponent<DynLoadedResFreer>();
        engine::GameObject::DontDestroyOnLoad(go);
    }
    return s_Instance->Get();
}

DynLoadedResFreer* DynLoadedResFreer::getExistingInstance() { return s_Instance->Get(); }

void DynLoadedResFreer::Add(IStoreAssetPath* dynLoadRes) {
    if (!dynLoadRes) return;
    if (freeCoroutineState == CoroutineState::EXECUTING) {
        dynLoadRes->freeRes();
        return;
    }
    if (!freeItems) freeItems.emplace();
    // Duplicates are kept on purpose of the count: a reference handed over twice is freed twice,
    // matching two loads.
    freeItems->push_back(dynLoadRes);
    // With three hand-overs in one frame, the first moves the state from NONE to SCEDULED and
    // starts the pass; the other two only queue.
    if (freeCoroutineState == CoroutineState::NONE) {
        freeCoroutineState = CoroutineState::SCEDULED;
        StartRoutine(FreePass());
    }
}

bool DynLoadedResFreer::Remove(IStoreAssetPath* dynLoadRes) {
    if (!dynLoadRes || !freeItems) return false;
    for (size_t i = freeItems->size(); i-- > 0;) {
        if ((*freeItems)[i] == dynLoadRes) {
            freeItems->erase(freeItems->begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void DynLoadedResFreer::freeAllImmediately() {
    if (!freeItems) return;
    while (!freeItems->empty()) {
        IStoreAssetPath* item = freeItems->back();
        // Taken off before the free runs, so a free that throws is not tried again and one that
        // changes the queue cannot disturb this item. Items queued meanwhile are picked up by the
        // loop.
        freeItems->pop_back();
        try {
            item->freeRes();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("DynLoadedResFreer: a free failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("DynLoadedResFreer: a free failed");
        }
    }
}

engine::Routine DynLoadedResFreer::FreePass() {
    // The state stays SCEDULED during this wait, which lets further hand-overs join the same pass.
    co_yield engine::WaitForEndOfFrame{};
    freeCoroutineState = CoroutineState::EXECUTING;
    freeAllImmediately();
    freeCoroutineState = CoroutineState::NONE;
}

void DynLoadedResFreer::OnDestroyed() {
    // Never set back, so a reference handed to this freer after its destruction is freed at once
    // instead of waiting for a pass.
    freeCoroutineState = CoroutineState::EXECUTING;
    freeAllImmediately();
    // A different live freer in the slot is left in place.
    if (s_Instance->Get() == this || s_Instance->Get() == nullptr) {
        // The Ref already reads none once this freer is marked destroyed.
        *s_Instance = nullptr;
    }
}

}  // namespace Zestrun
