#pragma once
// DynLoadedResFreer — a persistent queue of campaign references meant to be
// released a few frames later. Its frame pass switches it off while the
// queue is short and frees nothing; no code of the game queues to it.

#include <vector>

#include "assets/campaign/DynLoadedRes.h"

class DynLoadedResFreer : public engine::Component {
    BD_REFLECT_OBJECT(DynLoadedResFreer)
public:
    static constexpr int DELAY_FRAME = 3;  // frames a queued reference was meant to wait
    static engine::Static<engine::Ref<DynLoadedResFreer>> anyInstance;  // the one freer, or none

    std::vector<engine::Ref<DynLoadedRes>> freeQueue;  // queued references; entries may be empty

    // The freer, made on an object "DynLoadedResFreer" that survives scene
    // loads when there is none.
    static DynLoadedResFreer* getInstance();
    static DynLoadedResFreer* getExistingInstance();
    // Queues a reference once (same object) and switches the freer on.
    void Add(DynLoadedRes* reference);
    // Removes the first entry of that reference; false when absent.
    bool Remove(DynLoadedRes* reference);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;
};
