#pragma once
// Types registered for the reflection tests.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Text.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace reflect_test {

enum class Colour : uint8_t { Red = 1, Green = 2, Blue = 250 };
void Reflect(engine::EnumBuilder<Colour>& e);

enum class Access : int32_t { None = 0, Read = 1, Write = 2, Execute = 4, ReadWrite = 3, Admin = -2147483648 };
void Reflect(engine::EnumBuilder<Access>& e);

// A plain value record.
struct Point {
    BD_REFLECT_RECORD(Point)
    int32_t x = 0;  // horizontal cell
    int32_t y = 0;  // vertical cell
};

// A record shared by identity, with a derived form.
class Item {
    BD_REFLECT_RECORD(Item)
    virtual ~Item() = default;
    std::string id = "item";  // item id
    int32_t count = 1;        // stack size
};

class Weapon : public Item {
    BD_REFLECT_RECORD(Weapon)
    float damage = 2.5f;  // hit points per hit
};

// Interfaces: IHittable extends IDamageable.
class IDamageable {
    BD_REFLECT_INTERFACE(IDamageable)
    virtual ~IDamageable() = default;
    virtual void Damage(int amount) = 0;
};

class IHittable : public IDamageable {
public:
    static void Reflect(engine::TypeBuilder<IHittable>& type);
};

class IOther {
    BD_REFLECT_INTERFACE(IOther)
    virtual ~IOther() = default;
};

// Engine objects: a base and a derived class with every field kind.
class Actor : public engine::Object {
    BD_REFLECT_OBJECT(Actor)
    int32_t m_Health = 100;    // hit points left
    std::string m_Log;         // calls received, for tests

    void Reset() { m_Log += "Reset;"; }
    void SetAlive(bool alive) { m_Log += alive ? "alive;" : "dead;"; }
    void Heal(int amount) { m_Health += amount; }
    void Heal() { m_Health += 1; }
    int Doubled() const { return m_Health * 2; }
};

class Robot : public Actor, public IHittable {
    BD_REFLECT_OBJECT(Robot)
    bool m_Flag = true;                         // any switch
    char16_t m_Letter = u'R';                   // a UTF-16 unit
    int8_t m_I8 = -8;
    uint8_t m_U8 = 8;
    int16_t m_I16 = -16;
    uint16_t m_U16 = 16;
    int64_t m_I64 = -64;
    uint32_t m_U32 = 32;
    uint64_t m_U64 = 64;
    float m_Speed = 1.5f;                       // units per second
    double m_Precise = 0.25;
    std::string m_Title = "bot";                // never null
    engine::Text m_Nick;                        // may be null
    Colour m_Colour = Colour::Green;
    Access m_Access = Access::Read;
    std::vector<int32_t> m_Scores;              // list of numbers
    std::array<float, 3> m_Triple{1, 2, 3};     // fixed array
    std::vector<Point> m_Path;                  // list of value records
    std::optional<std::vector<int32_t>> m_Maybe;  // list that may be null
    Point m_Home;                               // nested value record
    std::shared_ptr<Item> m_Held;               // shared record
    engine::Ref<Actor> m_Buddy;                 // object reference
    engine::Vector3 m_Position;                 // engine value type
    engine::Quaternion m_Turn;                  // engine value type
    engine::DateTime m_Born;                    // date-time
    static int32_t s_Built;                     // robots built so far

    void Damage(int amount) override { m_Health -= amount; }
    void Rename(const std::string& title) { m_Title = title; }
    void Boost(float factor) { m_Speed *= factor; }
    void Follow(Actor* buddy) { m_Buddy = buddy; }
    void Paint(Colour c) { m_Colour = c; }
    void Place(const engine::Vector3& p) { m_Position = p; }
    void Place(engine::Vector2 p) { m_Position = engine::Vector3(p.x, p.y, -1); }  // on the floor plane
    void GoHome(const Point& home) { m_Home = home; }

protected:
    int32_t m_Secret = 7;  // protected, serialized
private:
    int32_t m_Hidden = 9;  // private, not serialized
    friend struct RobotAccess;
};

// A base that sits at a non-zero offset inside its derived type (the
// derived type adds a virtual table in front of it).
struct Plain {
    BD_REFLECT_RECORD(Plain)
    int32_t a = 1;  // base value
};
struct Poly : Plain {
    BD_REFLECT_RECORD(Poly)
    virtual ~Poly() = default;
    int32_t b = 2;  // own value
};

// A class in a namespace other than the global one, engine and Zestrun.
struct Lonely {
    BD_REFLECT_RECORD(Lonely)
    int32_t value = 0;  // anything
};

}  // namespace reflect_test

namespace other_test {
// Same short name as one in reflect_test: finding "Twin" is ambiguous.
struct Twin {
    BD_REFLECT_RECORD(Twin)
};
}  // namespace other_test
namespace reflect_test {
struct Twin {
    BD_REFLECT_RECORD(Twin)
};
}  // namespace reflect_test

// Search order: engine, then global, then Zestrun.
struct ReflectProbe {
    BD_REFLECT_RECORD(ReflectProbe)
};
struct GlobalZestrunProbe {
    BD_REFLECT_RECORD(GlobalZestrunProbe)
};
namespace engine {
struct ReflectProbe {
    BD_REFLECT_RECORD(ReflectProbe)
};
struct EngineZestrunProbe {
    BD_REFLECT_RECORD(EngineZestrunProbe)
};
}  // namespace engine
namespace Zestrun {
struct ReflectProbe {
    BD_REFLECT_RECORD(ReflectProbe)
};
struct EngineZestrunProbe {
    BD_REFLECT_RECORD(EngineZestrunProbe)
};
struct GlobalZestrunProbe {
    BD_REFLECT_RECORD(GlobalZestrunProbe)
};
struct ZestrunOnlyProbe {
    BD_REFLECT_RECORD(ZestrunOnlyProbe)
};
}  // namespace Zestrun
