/*
 * Gives engine objects their identity: an instance id and a slot in the table that handles are
 * tested against. Construction takes both; marking or deletion, whichever comes first, gives the
 * slot back once, and handles to it are stale from then on. The id map mirrors the occupied slots
 * and serves the lookups and the live count. Destroy requests go to the World while an Application
 * exists and otherwise only mark the target.
 */
#include "engine/core/object/Object.h"

#include <unordered_map>

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/ComponentStamp.h"

namespace engine {
namespace detail {

constinit std::vector<ObjectSlot> g_ObjectSlots;

}  // namespace detail

namespace {

// Instance ids of living objects, for lookups by id; slots of freed objects
// wait in the free list for reuse (with a new generation).
struct ObjectTable {
    std::unordered_map<int32_t, uint32_t> slotById;
    std::vector<uint32_t> freeSlots;
    int32_t nextId = 1;
};

ObjectTable& Table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() : m_InstanceID((MainThread::Check("creating an engine object"), Table().nextId++)) {
    auto& slots = detail::g_ObjectSlots;
    ObjectTable& t = Table();
    if (slots.empty()) slots.emplace_back();  // slot 0 stays unused
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    // A reused slot keeps the generation raised at its release: after slot 5 goes from generation
    // 1 to 2, the new handle is {5, 2} and an old {5, 1} stays stale.
    m_Handle = ObjectHandle{index, slots[index].generation};
    t.slotById.emplace(m_InstanceID, index);
}

Object::~Object() {
    MainThread::Check("destroying an engine object");
    ReleaseSlot();
}

namespace {
uint64_t g_ComponentClock = 0;  // see LastComponentStamp(); only grows
}  // namespace

uint64_t LastComponentStamp() { return g_ComponentClock; }
void MarkComponentsChanged() { ++g_ComponentClock; }

void Object::MarkDestroyed() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    // An object marked earlier comes here again from its destructor; its stale handle keeps the
    // slot from entering the free list twice.
    if (!m_Handle.IsLive()) return;
    MarkComponentsChanged();
    auto& slot = detail::g_ObjectSlots[m_Handle.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // generation 0 is never live
    ObjectTable& t = Table();
    t.freeSlots.push_back(m_Handle.index);
    t.slotById.erase(m_InstanceID);
}

bool Object::IsAliveId(int32_t instanceId) {
    MainThread::Check("Object::IsAliveId");
    return Table().slotById.count(instanceId) != 0;
}

Object* Object::FindById(int32_t instanceId) {
    MainThread::Check("Object::FindById");
    auto it = Table().slotById.find(instanceId);
    return it == Table().slotById.end() ? nullptr : detail::g_ObjectSlots[it->second].object;
}

void Object::Destroy(Object* target, float seconds) {
    MainThread::Check("Object::Destroy");
    if (!target) return;
    if (Application::Current()) Application::World().Destroy(target, seconds);
    else target->MarkDestroyed();
}

void Object::DestroyImmediate(Object* target) {
    MainThread::Check("Object::DestroyImmediate");
    if (!target) return;
    if (Application::Current()) Application::World().DestroyImmediate(target);
    else target->MarkDestroyed();
}

size_t Object::LiveCount() {
    MainThread::Check("Object::LiveCount");
    return Table().slotById.size();
}

// Slots and generations are kept, so handles from an earlier run stay stale although the ids
// repeat.
void Object::RestartIdsIfEmpty() {
    if (Table().slotById.empty()) Table().nextId = 1;
}

}  // namespace engine
