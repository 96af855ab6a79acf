#pragma once
// engine::ResourceRequest — a background load of Resources::LoadAsync.
//
// The file is read on a worker thread; the objects are built on the main
// thread at the start of the next frame (in simulated time that frame waits
// for the worker, so runs stay reproducible). A routine that yields the
// request resumes in that frame's routine phase. A loaded asset is held
// (Resources::Retain) for as long as the request lives, so an
// UnloadUnusedAssets queued behind the load cannot free it before its
// waiter has taken it. When the Application ends before that frame (or
// none lives), the request is done at once with the error "the
// application ended" and no asset.

#include <memory>
#include <string>

#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {

// An operation the engine finishes on a later frame (UnloadUnusedAssets),
// or with an error when its Application ends before that frame comes.
class EngineOperation : public AsyncOperation {
public:
    void Complete() { SetDone(); }
    // Done without its result; nothing once done.
    void Fail(std::string error) {
        if (isDone()) return;
        m_Error = std::move(error);
        SetDone();
    }
    // Why it ended without its result; empty when it ran.
    const std::string& error() const { return m_Error; }

private:
    std::string m_Error;  // set by Fail
};

// Held by the main-thread work that would complete an operation
// (captured by its closure): when that work is dropped unrun, because its
// Application ended first or none lives, the operation is done with the
// error "the application ended" instead of never.
class CompletesWithItsApplication {
public:
    explicit CompletesWithItsApplication(std::shared_ptr<EngineOperation> op) : m_Op(std::move(op)) {}
    CompletesWithItsApplication(const CompletesWithItsApplication&) = delete;
    CompletesWithItsApplication& operator=(const CompletesWithItsApplication&) = delete;
    ~CompletesWithItsApplication() {
        if (m_Op) m_Op->Fail("the application ended");
    }
    // A guard for the closure to capture.
    static std::shared_ptr<CompletesWithItsApplication> For(std::shared_ptr<EngineOperation> op) {
        return std::make_shared<CompletesWithItsApplication>(std::move(op));
    }

private:
    std::shared_ptr<EngineOperation> m_Op;  // failed unless done by then
};

class ResourceRequest : public EngineOperation {
public:
    ~ResourceRequest() override;
    // What was loaded, once done; null when nothing of the kind was found
    // (or the Application ended first: error() says so).
    Object* asset() const { return m_Asset.Get(); }

    // For the loader: the load is over.
    void Complete(Object* loaded);

private:
    Ref<Object> m_Asset;  // the loaded object; tests false once it is unloaded
    bool m_Held = false;  // m_Asset is an asset this request holds
};

}  // namespace engine
