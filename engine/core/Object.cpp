#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {
namespace {

// Living objects by instance id. Ids count up from 1 and are never reused.
struct ObjectTable {
    std::unordered_map<int32_t, Object*> alive;
    int32_t nextId = 1;
};

ObjectTable& Table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() : m_InstanceID(Table().nextId++) { Table().alive.emplace(m_InstanceID, this); }

Object::~Object() { Table().alive.erase(m_InstanceID); }

void Object::MarkDestroyed() {
    m_Alive = false;
    Table().alive.erase(m_InstanceID);
}

bool Object::IsAliveId(int32_t instanceId) { return Table().alive.count(instanceId) != 0; }

Object* Object::FindById(int32_t instanceId) {
    auto it = Table().alive.find(instanceId);
    return it == Table().alive.end() ? nullptr : it->second;
}

}  // namespace engine
