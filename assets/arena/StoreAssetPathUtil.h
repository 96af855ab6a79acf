#pragma once
// Zestrun::StoreAssetPathUtil — loads any arena item (IStoreAssetPath) on
// behalf of a component under a key text, through the AsyncLoadManager.
//
// The item's loadRes is called inside AsyncLoad (a resources-road item
// takes its reference then; a bundle-road item when the manager steps its
// routine). The item's freeRes is the job's put-off release: a started job
// holds its reference until the end of the frame in which it was unloaded
// or replaced, so a new job for the same asset in that frame finds it held.

#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/arena/AsyncLoadManager.h"
#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/reflect/Text.h"

namespace Zestrun {

class StoreAssetPathUtil {
public:
    StoreAssetPathUtil() = delete;
    using Handler = AsyncLoadManager::Handler;

    // (component instance id, key text); equal ids and texts are one key.
    class AsyncLoadReferenceKey : public IRoutineKey {
    public:
        AsyncLoadReferenceKey(int32_t targetComponentId, engine::Text referenceKeyString);

        int32_t targetComponentId;         // the component's instance id
        engine::Text referenceKeyString;   // the key text (absent equals absent)
        int32_t hashCode;                  // id + hash of the text, 32-bit wrap-around

        bool Equals(const IRoutineKey& other) const override;
        size_t Hash() const override { return static_cast<uint32_t>(hashCode); }
    };

    // Loads the item under the key (component, text); no item unloads the
    // key's job with the release put off. Gives what a caller can wait on.
    static engine::Wait AsyncLoad(engine::Component* target, const engine::Text& key, IStoreAssetPath* item,
                                  Handler finish = {}, Handler cancel = {}, Handler unload = {},
                                  Handler delayedUnload = {});
    static void Unload(engine::Component* target, const engine::Text& key);
    static void Unload(engine::Component* target, const engine::Text& key, bool delayUnloadAction);

    static RoutineKey MakeKey(engine::Component* target, const engine::Text& key);
};

}  // namespace Zestrun
