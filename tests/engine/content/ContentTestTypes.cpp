/*
 * Describes the test components and data types to the engine and holds the journal they write to.
 * The Reflect functions tie the names used in scene text to members and methods, and the
 * registrations at the end make the listed types known to the engine. When a scene is created,
 * Probe writes what it sees to the journal, which the tests then compare as a whole.
 */
#include "ContentTestTypes.h"

namespace content_test {

// The list is built on the first call and shared by every test in the process, which is why the
// fixture clears it in SetUp. Callers get a reference, so they can append to it and clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

int Probe::s_Count = 0;

void Reflect(engine::EnumBuilder<Mood>& e) {
    e.Value("Calm", Mood::Calm).Value("Angry", Mood::Angry).Value("Sleepy", Mood::Sleepy);
}

// Flags() lets a text name several values at once, as in "Fast, Lucky".
void Reflect(engine::EnumBuilder<Perk>& e) {
    e.Flags().Value("None", Perk::None).Value("Fast", Perk::Fast).Value("Strong", Perk::Strong).Value("Lucky", Perk::Lucky);
}

void Slot::Reflect(engine::TypeBuilder<Slot>& type) { type.Field("n", &Slot::n).Field("who", &Slot::who); }

void Loot::Reflect(engine::TypeBuilder<Loot>& type) { type.Field("id", &Loot::id).Field("owner", &Loot::owner); }

// Base<Loot> brings in the inherited fields, so a text for RareLoot can set id as well as stars.
void RareLoot::Reflect(engine::TypeBuilder<RareLoot>& type) { type.Base<Loot>().Field("stars", &RareLoot::stars); }

// Tests compare this line word for word, so a change of format has to be made in their expected
// lists too. An empty reference is written as "none".
void Probe::OnCreated() {
    // What the component sees at creation: fields set and references resolved.
    Journal().push_back("created " + gameObject()->GetName() + ".Probe other=" +
                        (m_Other ? m_Other->gameObject()->GetName() : std::string("none")) +
                        " i32=" + std::to_string(m_I32));
}

// Scene text and error pointers use these strings, so renaming one breaks the texts that use it.
// The options mark members that differ from ordinary fields: m_Untouched and m_Hits are
// NonSerialized, m_Private is Private. Only methods listed here by name are bound as listeners in
// the tests.
void Probe::Reflect(engine::TypeBuilder<Probe>& type) {
    type.Base<engine::Component>()
        .Field("m_Flag", &Probe::m_Flag)
        .Field("m_Letter", &Probe::m_Letter)
        .Field("m_I8", &Probe::m_I8)
        .Field("m_U8", &Probe::m_U8)
        .Field("m_I16", &Probe::m_I16)
        .Field("m_U16", &Probe::m_U16)
        .Field("m_I32", &Probe::m_I32)
        .Field("m_U32", &Probe::m_U32)
        .Field("m_I64", &Probe::m_I64)
        .Field("m_U64", &Probe::m_U64)
        .Field("m_Float", &Probe::m_Float)
        .Field("m_Double", &Probe::m_Double)
        .Field("m_Name", &Probe::m_Name)
        .Field("m_Nick", &Probe::m_Nick)
        .Field("m_When", &Probe::m_When)
        .Field("m_Mood", &Probe::m_Mood)
        .Field("m_Perks", &Probe::m_Perks)
        .Field("m_List", &Probe::m_List)
        .Field("m_Pair", &Probe::m_Pair)
        .Field("m_Point", &Probe::m_Point)
        .Field("m_Tint", &Probe::m_Tint)
        .Field("m_Slot", &Probe::m_Slot)
        .Field("m_Slots", &Probe::m_Slots)
        .Field("m_Loot", &Probe::m_Loot)
        .Field("m_Other", &Probe::m_Other)
        .Field("m_Object", &Probe::m_Object)
        .Field("m_Transform", &Probe::m_Transform)
        .Field("m_Friends", &Probe::m_Friends)
        .Field("m_OnFire", &Probe::m_OnFire)
        .Field("m_Untouched", &Probe::m_Untouched, engine::NonSerialized)
        .Field("s_Count", &Probe::s_Count)
        .Field("m_Hits", &Probe::m_Hits, engine::NonSerialized)
        .Field("m_Private", &Probe::m_Private, engine::Private)
        .Method("Hit", &Probe::Hit)
        .Method("Ping", &Probe::Ping)
        .Method("Say", &Probe::Say)
        .Method("Scale", &Probe::Scale)
        .Method("Toggle", &Probe::Toggle)
        .Method("Meet", &Probe::Meet)
        .Method("Greet", &Probe::Greet);
}

void Badge::Reflect(engine::TypeBuilder<Badge>& type) {
    type.Base<engine::Component>().Field("m_Level", &Badge::m_Level);
}

void Stick::Reflect(engine::TypeBuilder<Stick>& type) {
    type.Base<engine::Component>().Field("m_OnValueChanged", &Stick::m_OnValueChanged);
}

void Screen::Reflect(engine::TypeBuilder<Screen>& type) {
    // Look is overloaded, so its bare address is ambiguous and each cast picks one form. Both keep
    // the same name, leaving the choice to the argument in the text.
    type.Base<engine::Component>()
        .Method("OnJoystickValueChanged", &Screen::OnJoystickValueChanged)
        .Method("Look", static_cast<void (Screen::*)(const engine::Vector3&)>(&Screen::Look))
        .Method("Look", static_cast<void (Screen::*)(engine::Vector2)>(&Screen::Look))
        .Method("Face", &Screen::Face);
}

// Unlike the other components here, it declares neither a base nor a field.
void Gadget::Reflect(engine::TypeBuilder<Gadget>&) {}

void Ghost::Reflect(engine::TypeBuilder<Ghost>& type) { type.Base<engine::Component>(); }

}  // namespace content_test

// These stand outside the namespace, so the names are written in full. Slot and Loot are not
// listed; the tests reach them through the fields of Probe.
BD_REGISTER_TYPE(content_test::Probe)
BD_REGISTER_TYPE(content_test::Badge)
BD_REGISTER_TYPE(content_test::Gadget)
BD_REGISTER_TYPE(content_test::Stick)
BD_REGISTER_TYPE(content_test::Screen)
BD_REGISTER_TYPE(content_test::Ghost)
BD_REGISTER_TYPE(content_test::RareLoot)
