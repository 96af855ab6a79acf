#pragma once
// Zestrun::DynLoadedResFreer — frees handed-over references at the end of
// the frame.
//
// A holder hands a reference over instead of calling its freeRes; one pass
// per frame, after the frame is drawn, frees the queue last in, first out.
// While a pass (or the destruction) is freeing, a reference handed over is
// freed at once. A free that throws is logged and the pass goes on with the
// rest of the queue, so one broken reference cannot strand the others
// until some later hand-over. The freer lives on its own persistent object.

#include <cstdint>
#include <optional>
#include <vector>

#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class DynLoadedResFreer : public engine::Component {
    BD_REFLECT_OBJECT(DynLoadedResFreer)
public:
    enum class CoroutineState : int32_t { NONE = 0, SCEDULED = 1, EXECUTING = 2 };

    std::optional<std::vector<IStoreAssetPath*>> freeItems;  // waiting to be freed, in hand-over order
    CoroutineState freeCoroutineState = CoroutineState::NONE; // state of the end-of-frame pass

    // The freer, made on first use (object "DynLoadedResFreer", kept across scene loads).
    static DynLoadedResFreer* getInstance();
    // The freer or none; makes nothing.
    static DynLoadedResFreer* getExistingInstance();

    void Add(IStoreAssetPath* dynLoadRes);
    // Takes the last queued occurrence out without freeing it.
    bool Remove(IStoreAssetPath* dynLoadRes);
    void freeAllImmediately();

    void OnDestroyed() override;

private:
    engine::Routine FreePass();
};

void Reflect(engine::EnumBuilder<DynLoadedResFreer::CoroutineState>& e);

}  // namespace Zestrun
