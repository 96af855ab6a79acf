#pragma once
// Components and records the content tests load.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/object/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace content_test {

// What the test components saw and were called with, in order.
std::vector<std::string>& Journal();

enum class Mood : int16_t { Calm = 0, Angry = 5, Sleepy = -3 };
void Reflect(engine::EnumBuilder<Mood>& e);

enum class Perk : uint32_t { None = 0, Fast = 1, Strong = 2, Lucky = 4 };
void Reflect(engine::EnumBuilder<Perk>& e);

class Probe;

struct Slot {
    BD_REFLECT_RECORD(Slot)
    int32_t n = 0;                 // any number
    engine::Ref<Probe> who;        // a reference inside a record
};

struct Loot {
    BD_REFLECT_RECORD(Loot)
    virtual ~Loot() = default;
    std::string id = "none";       // loot id
    engine::Ref<Probe> owner;      // a reference inside a shared record
};

struct RareLoot : Loot {
    BD_REFLECT_RECORD(RareLoot)
    int32_t stars = 1;             // rarity
};

class Probe : public engine::Component {
    BD_REFLECT_OBJECT(Probe)
    bool m_Flag = false;
    char16_t m_Letter = u'-';
    int8_t m_I8 = 0;
    uint8_t m_U8 = 0;
    int16_t m_I16 = 0;
    uint16_t m_U16 = 0;
    int32_t m_I32 = 0;
    uint32_t m_U32 = 0;
    int64_t m_I64 = 0;
    uint64_t m_U64 = 0;
    float m_Float = 0;
    double m_Double = 0;
    std::string m_Name = "default";
    engine::Text m_Nick = std::string("nick");
    engine::DateTime m_When;
    Mood m_Mood = Mood::Calm;
    Perk m_Perks = Perk::None;
    std::vector<int32_t> m_List{9, 9};
    std::array<float, 2> m_Pair{7, 7};
    engine::Vector3 m_Point;
    engine::Color m_Tint;
    Slot m_Slot;
    std::vector<Slot> m_Slots;
    std::shared_ptr<Loot> m_Loot;
    engine::Ref<Probe> m_Other;
    engine::Ref<engine::GameObject> m_Object;
    engine::Ref<engine::Transform> m_Transform;
    std::vector<engine::Ref<Probe>> m_Friends;
    std::optional<std::vector<int32_t>> m_Maybe = std::vector<int32_t>{1};  // a list that may be null
    std::optional<std::vector<Slot>> m_MaybeSlots;  // null until authored
    engine::BoundEvent<int> m_OnFire;
    int m_Untouched = 11;          // not serialized: keeps its default
    static int s_Count;            // static: not authored
    int m_Hits = 0;                // what Hit() added

    void OnCreated() override;
    void Hit(int amount) { m_Hits += amount; Journal().push_back(GetTag() + "Hit(" + std::to_string(amount) + ")"); }
    void Ping() { Journal().push_back(GetTag() + "Ping"); }
    void Say(const std::string& s) { Journal().push_back(GetTag() + "Say(" + s + ")"); }
    void Scale(float f) { Journal().push_back(GetTag() + "Scale(" + std::to_string(f) + ")"); }
    void Toggle(bool b) { Journal().push_back(GetTag() + (b ? "Toggle(on)" : "Toggle(off)")); }
    void Meet(engine::GameObject* go) { Journal().push_back(GetTag() + "Meet(" + (go ? go->GetName() : "null") + ")"); }
    void Greet(Probe* p) { Journal().push_back(GetTag() + "Greet(" + (p ? p->gameObject()->GetName() : "null") + ")"); }

private:
    std::string GetTag() const { return gameObject()->GetName() + "."; }
    int m_Private = 3;             // private without serialize-field
};

// A second component type, to pick components by type.
class Badge : public engine::Component {
    BD_REFLECT_OBJECT(Badge)
    int32_t m_Level = 1;  // badge level
    void OnCreated() override { Journal().push_back("created " + gameObject()->GetName() + ".Badge"); }
    void OnEnabled() override { Journal().push_back("enabled " + gameObject()->GetName() + ".Badge"); }
};

// Fields of the engine's remaining value types.
class Shapes : public engine::Component {
    BD_REFLECT_OBJECT(Shapes)
    engine::Matrix4x4 m_Matrix;      // any matrix
    engine::Bounds m_Box;            // any box
    engine::Rect m_Area;             // any rectangle
    engine::AnimationCurve m_Curve;  // any curve
    engine::Keyframe m_Key;          // one key
    engine::WrapMode m_Wrap = engine::WrapMode::Default;  // any wrap mode
    engine::LayerMask m_Mask;        // any layers
};

// A stick that reports its position, and a screen that follows it.
class Stick : public engine::Component {
    BD_REFLECT_OBJECT(Stick)
    engine::BoundEvent<engine::Vector2> m_OnValueChanged;  // raised with the stick's new position
};

class Screen : public engine::Component {
    BD_REFLECT_OBJECT(Screen)
    void OnJoystickValueChanged(engine::Vector2 v) { Journal().push_back("Changed" + v.ToString()); }
    void Look(const engine::Vector3& v) { Journal().push_back("Look" + v.ToString()); }
    void Look(engine::Vector2 v) { Journal().push_back("Look2" + v.ToString()); }
    void Face(const engine::Vector3& v) { Journal().push_back("Face" + v.ToString()); }
};

// An engine object that is not a component.
class Gadget : public engine::Object {
    BD_REFLECT_OBJECT(Gadget)
};

// An abstract component.
class Ghost : public engine::Component {
    BD_REFLECT_OBJECT(Ghost)
    virtual void Haunt() = 0;
};

}  // namespace content_test
