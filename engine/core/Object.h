#pragma once
// engine::Object — base of every engine object: game objects, components,
// engine-managed data objects and assets.
//
// Each object has a 32-bit signed instance id, never 0 and never reused
// within an Application, and a name. Liveness is tracked in one table so
// that a Ref<T> can tell, without touching freed memory, whether the object
// it points at has been destroyed.

#include <cstdint>
#include <string>

namespace engine {

class Type;  // reflection registry entry (engine/core/Reflection.h)

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return m_InstanceID; }

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // False from the moment the object is marked destroyed.
    bool IsAlive() const { return m_Alive; }

    // The run-time type in the reflection registry; null for a type that
    // was never registered.
    virtual const Type* GetType() const { return nullptr; }

    // True while an object with this instance id exists and is not marked destroyed.
    static bool IsAliveId(int32_t instanceId);
    // The living object with this id, or null.
    static Object* FindById(int32_t instanceId);

protected:
    // Marks the object destroyed: every Ref to it tests false from now on.
    void MarkDestroyed();

private:
    int32_t m_InstanceID;  // unique within the Application, never 0
    std::string m_Name;    // object name (game objects and assets show it)
    bool m_Alive = true;   // false once marked destroyed
};

}  // namespace engine
