#pragma once
// engine::ResourceRequest — a background load of Resources::LoadAsync.
//
// The file is read on a worker thread; the objects are built on the main
// thread at the start of the next frame (in simulated time that frame waits
// for the worker, so runs stay reproducible). A routine that yields the
// request resumes in that frame's routine phase. A loaded asset is held
// (Resources::Retain) for as long as the request lives, so an
// UnloadUnusedAssets queued behind the load cannot free it before its
// waiter has taken it.

#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {

class ResourceRequest : public AsyncOperation {
public:
    ~ResourceRequest() override;
    // What was loaded, once done; null when nothing of the kind was found.
    Object* asset() const { return m_Asset.Get(); }

    // For the loader: the load is over.
    void Complete(Object* loaded);

private:
    Ref<Object> m_Asset;  // the loaded object; tests false once it is unloaded
    bool m_Held = false;  // m_Asset is an asset this request holds
};

// An operation the engine finishes on a later frame (UnloadUnusedAssets).
class EngineOperation : public AsyncOperation {
public:
    void Complete() { SetDone(); }
};

}  // namespace engine
