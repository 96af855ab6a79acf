#include "engine/core/internal/SceneState.h"

#include "engine/core/app/MainThread.h"

namespace engine::detail {

namespace {

// The scene table: a slot's generation moves on when its scene lets it go,
// so a handle matches only the scene it was made from. Slot 0 is never
// used, so a zero handle is none. Freed slots wait for reuse.
struct SceneSlot {
    SceneState* scene = nullptr;  // the scene in this slot, or null when free
    uint32_t generation = 1;      // current generation; handles with another one are stale
};

struct SceneTable {
    std::vector<SceneSlot> slots = std::vector<SceneSlot>(1);
    std::vector<uint32_t> freeSlots;
};

SceneTable& Table() {
    static SceneTable t;
    return t;
}

}  // namespace

SceneState::SceneState(std::string name) : m_Name(std::move(name)) {
    MainThread::Check("creating a scene");
    SceneTable& t = Table();
    if (!t.freeSlots.empty()) {
        m_Index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        m_Index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[m_Index].scene = this;
    m_Generation = t.slots[m_Index].generation;
}

SceneState::~SceneState() { ReleaseSlot(); }

void SceneState::ReleaseSlot() {
    SceneTable& t = Table();
    SceneSlot& slot = t.slots[m_Index];
    if (slot.scene != this || slot.generation != m_Generation) return;
    slot.scene = nullptr;
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 is never live
    t.freeSlots.push_back(m_Index);
}

SceneState* SceneState::Of(Scene scene) {
    const SceneTable& t = Table();
    if (scene.m_Index == 0 || scene.m_Index >= t.slots.size()) return nullptr;
    const SceneSlot& slot = t.slots[scene.m_Index];
    return slot.generation == scene.m_Generation ? slot.scene : nullptr;
}

}  // namespace engine::detail
