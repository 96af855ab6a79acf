/*
 * Checks the field side of the type registry: finding fields by name, their kinds, access and
 * markers, and reading or writing values whose type is not known at compile time. Most tests
 * follow one path: TypeOf gives a type, FindField a field, and Address with FieldType its storage
 * and how to treat it; a type-erased call then changes the object, and the ordinary C++ member
 * shows the result. Lists, fixed arrays, nullable lists, shared records and object references have
 * tests of their own. A macro-built record of 200 fields repeats lookup and access at a larger
 * size.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/errors/Exceptions.h"

namespace {

using engine::Field;
using engine::Type;
using engine::TypeKind;
using engine::TypeOf;
using namespace reflect_test;

// Keeps the order of the fields, so comparing the result with a list checks names and order at
// once.
std::vector<std::string> Names(const std::vector<Field>& fields) {
    std::vector<std::string> out;
    for (const Field& f : fields) out.push_back(f.Name());
    return out;
}

TEST(ReflectionFields, InheritedFieldsComeFirstInDeclarationOrder) {
    const Type* robot = TypeOf<Robot>();
    const std::vector<std::string> all = Names(robot->AllFields());
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "m_Health");
    EXPECT_EQ(all[1], "m_Log");
    EXPECT_EQ(all[2], "m_Flag");
    EXPECT_EQ(all.back(), "m_Hidden");
    // The sum shows that no inherited field is dropped or listed twice.
    EXPECT_EQ(all.size(), robot->Fields().size() + TypeOf<Actor>()->Fields().size());
    EXPECT_EQ(Names(TypeOf<Weapon>()->AllFields()), (std::vector<std::string>{"id", "count", "damage"}));
    // A field found through the derived type still names the class that declared it.
    EXPECT_EQ(robot->FindField("m_Health")->DeclaringType(), TypeOf<Actor>());
    EXPECT_EQ(robot->FindField("nothing"), nullptr);
}

// The kind tells how a value is stored, not what it holds: m_Scores and m_Path are both List
// although one holds integers and the other records. A nullable list has a kind of its own, apart
// from List.
TEST(ReflectionFields, KindsOfEveryFieldType) {
    struct Case {
        const char* field;
        TypeKind kind;
    };
    const Case cases[] = {
        {"m_Flag", TypeKind::Bool},       {"m_Letter", TypeKind::Char16},   {"m_I8", TypeKind::Int8},
        {"m_U8", TypeKind::UInt8},        {"m_I16", TypeKind::Int16},       {"m_U16", TypeKind::UInt16},
        {"m_Health", TypeKind::Int32},    {"m_U32", TypeKind::UInt32},      {"m_I64", TypeKind::Int64},
        {"m_U64", TypeKind::UInt64},      {"m_Speed", TypeKind::Float},     {"m_Precise", TypeKind::Double},
        {"m_Title", TypeKind::String},    {"m_Nick", TypeKind::Text},       {"m_Colour", TypeKind::Enum},
        {"m_Scores", TypeKind::List},     {"m_Triple", TypeKind::Array},    {"m_Path", TypeKind::List},
        {"m_Home", TypeKind::Record},     {"m_Held", TypeKind::SharedRecord}, {"m_Buddy", TypeKind::ObjectRef},
        {"m_Position", TypeKind::EngineValue}, {"m_Turn", TypeKind::EngineValue}, {"m_Born", TypeKind::DateTime},
        {"m_Maybe", TypeKind::NullableList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Field* f = TypeOf<Robot>()->FindField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FieldType()->Kind(), c.kind);
    }
}

// Lookup by name also finds protected, private and static fields. Markers are bits and are
// compared as a whole, so an extra marker fails a row just as a missing one does. The column name
// is empty unless one was given: damage is a table column without a name of its own, while id is
// stored as itemId.
TEST(ReflectionFields, AccessStaticAndMarkers) {
    struct Case {
        const Type* type;
        const char* field;
        engine::FieldAccess access;
        bool isStatic;
        uint32_t markers;
        const char* column;
    };
    const Case cases[] = {
        {TypeOf<Robot>(), "m_Speed", engine::FieldAccess::Public, false, engine::NoMarkers, ""},
        {TypeOf<Robot>(), "s_Built", engine::FieldAccess::Public, true, engine::NoMarkers, ""},
        {TypeOf<Robot>(), "m_Secret", engine::FieldAccess::Protected, false, engine::SerializeFieldMarker, ""},
        {TypeOf<Robot>(), "m_Hidden", engine::FieldAccess::Private, false, engine::NoMarkers, ""},
        {TypeOf<Robot>(), "m_Log", engine::FieldAccess::Public, false, engine::NonSerializedMarker, ""},
        {TypeOf<Item>(), "id", engine::FieldAccess::Public, false,
         engine::KeyColumnMarker | engine::TableColumnMarker, "itemId"},
        {TypeOf<Weapon>(), "damage", engine::FieldAccess::Public, false, engine::TableColumnMarker, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Field* f = c.type->FindField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Access(), c.access);
        EXPECT_EQ(f->IsStatic(), c.isStatic);
        EXPECT_EQ(f->Markers(), c.markers);
        EXPECT_EQ(f->ColumnName(), c.column);
    }
}

TEST(ReflectionFields, TypeErasedGetAndSet) {
    Robot robot;
    const Type* t = TypeOf<Robot>();
    // The any must hold exactly the field's type, hence the explicit engine::Text and int32_t
    // here; Set does no conversion.
    t->FindField("m_Nick")->Set(&robot, std::any(engine::Text("Rusty")));
    EXPECT_EQ(robot.m_Nick, engine::Text("Rusty"));
    t->FindField("m_Health")->Set(&robot, std::any(int32_t{42}));
    EXPECT_EQ(robot.m_Health, 42);
    // any_cast throws on a type mismatch, so this line checks the type that Get returns as well as
    // the value.
    EXPECT_EQ(std::any_cast<float>(t->FindField("m_Speed")->Get(&robot)), 1.5f);
    EXPECT_EQ(std::any_cast<Point>(t->FindField("m_Home")->Get(&robot)).y, 0);
    // Another type than the field's is refused and the value is kept.
    EXPECT_THROW(t->FindField("m_Health")->Set(&robot, std::any(42.0)), InvalidCastException);
    // A std::string is refused for a Text field too, though both hold text.
    EXPECT_THROW(t->FindField("m_Nick")->Set(&robot, std::any(std::string("x"))), InvalidCastException);
    EXPECT_EQ(robot.m_Health, 42);
    EXPECT_EQ(robot.m_Nick, engine::Text("Rusty"));
}

TEST(ReflectionFields, InheritedFieldsAreReachedThroughTheDerivedInstance) {
    Poly poly;
    const Field* a = TypeOf<Poly>()->FindField("a");
    ASSERT_NE(a, nullptr);
    // The instance is passed as an untyped pointer, so the compiler cannot shift it to the Plain
    // part; the field entry has to do that. Comparing with the static_cast address holds wherever
    // Plain lies inside Poly.
    EXPECT_EQ(a->Address(&poly), static_cast<void*>(&static_cast<Plain&>(poly).a));
    a->Set(&poly, std::any(int32_t{77}));
    EXPECT_EQ(poly.a, 77);
    // The neighbour b keeps its 2, so the write to a stayed within its own member.
    EXPECT_EQ(poly.b, 2);
    Robot robot;
    TypeOf<Robot>()->FindField("m_Health")->Set(&robot, std::any(int32_t{5}));
    EXPECT_EQ(robot.m_Health, 5);
}

TEST(ReflectionFields, EngineValueTypesListTheirComponents) {
    Robot robot;
    const Type* v = TypeOf<engine::Vector3>();
    EXPECT_EQ(v->FullName(), "engine::Vector3");
    EXPECT_EQ(Names(v->AllFields()), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Names(TypeOf<engine::Quaternion>()->AllFields()), (std::vector<std::string>{"x", "y", "z", "w"}));
    // The instance for a component is the vector itself, not the Robot that holds it.
    v->FindField("z")->Set(&robot.m_Position, std::any(4.0f));
    EXPECT_EQ(robot.m_Position.z, 4.0f);
    // The short name without the namespace leads to the same entry as TypeOf.
    EXPECT_EQ(engine::Reflection::FindType("Vector3"), v);
    const Type* born = TypeOf<Robot>()->FindField("m_Born")->FieldType();
    // FromAny works on the storage of a value directly and needs no field entry.
    born->FromAny(&robot.m_Born, std::any(engine::DateTime(2020, 2, 29)));
    EXPECT_EQ(robot.m_Born, engine::DateTime(2020, 2, 29));
}

TEST(ReflectionFields, EveryEngineValueTypeIsRegistered) {
    struct Case {
        const char* name;                // short name it is found by
        const Type* type;                // its registry entry
        std::vector<std::string> fields;  // its fields in order
    };
    // The order of the names is part of the check. Matrix4x4 lists its elements column by column:
    // m00, m10, m20, m30, and then m01.
    const Case cases[] = {
        {"Matrix4x4", TypeOf<engine::Matrix4x4>(),
         {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03", "m13", "m23",
          "m33"}},
        {"Bounds", TypeOf<engine::Bounds>(), {"center", "extents"}},
        {"Rect", TypeOf<engine::Rect>(), {"x", "y", "width", "height"}},
        {"LayerMask", TypeOf<engine::LayerMask>(), {"value"}},
        {"Keyframe", TypeOf<engine::Keyframe>(), {"time", "value", "inTangent", "outTangent"}},
        {"AnimationCurve", TypeOf<engine::AnimationCurve>(), {"keys", "preWrapMode", "postWrapMode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Reflection::FindType(c.name), c.type);
        EXPECT_EQ(c.type->Kind(), TypeKind::EngineValue);
        EXPECT_TRUE(c.type->IsSerializable());
        EXPECT_EQ(Names(c.type->AllFields()), c.fields);
    }
    // Fields reach the value's own members.
    engine::Matrix4x4 m;
    TypeOf<engine::Matrix4x4>()->FindField("m13")->Set(&m, std::any(6.0f));
    EXPECT_EQ(m.m13, 6.0f);
    engine::AnimationCurve curve{engine::Keyframe(0, 1), engine::Keyframe(1, 2)};
    const Field* keys = TypeOf<engine::AnimationCurve>()->FindField("keys");
    EXPECT_EQ(keys->FieldType(), TypeOf<std::vector<engine::Keyframe>>());
    // The address equals that of the vector behind keys(), so reflection works on the curve's own
    // keys and not on a copy.
    EXPECT_EQ(keys->Address(&curve), static_cast<const void*>(&curve.keys()));
    const Type* wrap = engine::Reflection::FindType("WrapMode");
    ASSERT_EQ(wrap, TypeOf<engine::WrapMode>());
    int64_t v = 0;
    // WrapMode's values have gaps (Clamp is 1, PingPong 4, ClampForever 8), so a position in the
    // list would give wrong results here.
    EXPECT_TRUE(wrap->ParseEnum("PingPong", v));
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(wrap->ParseEnum("Clamp", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(wrap->EnumName(8), "ClampForever");
}

TEST(ReflectionFields, StaticFieldsIgnoreTheInstance) {
    Robot a, b;
    const Field* f = TypeOf<Robot>()->FindField("s_Built");
    // A static field has one address for the whole program, so the instance passed in makes no
    // difference.
    EXPECT_EQ(f->Address(&a), f->Address(&b));
    f->Set(&a, std::any(int32_t{3}));
    EXPECT_EQ(Robot::s_Built, 3);
    // The static outlives this test; without the reset a later test in the same process would
    // start from 3.
    Robot::s_Built = 0;
}

// A write keeps the low bits that fit, and a read takes them with the field's own sign. For m_U8,
// 300 - 256 = 44; for m_I8, 200 - 256 = -56; for m_I16, -40000 + 65536 = 25536; for m_U16, 70000 -
// 65536 = 4464.
TEST(ReflectionFields, IntegerAccessTruncatesToTheWidth) {
    struct Case {
        const char* field;
        int64_t written;
        int64_t read;
    };
    const Case cases[] = {
        {"m_U8", 300, 44},        {"m_I8", 200, -56},       {"m_I16", -40000, 25536},
        {"m_U16", 70000, 4464},   {"m_I64", -5, -5},        {"m_Flag", 1, 1},
        {"m_Letter", 0x4e2d, 0x4e2d}, {"m_Colour", 250, 250},
    };
    Robot robot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Field* f = TypeOf<Robot>()->FindField(c.field);
        f->FieldType()->WriteInteger(f->Address(&robot), c.written);
        EXPECT_EQ(f->FieldType()->ReadInteger(f->Address(&robot)), c.read);
    }
    // The last row wrote 250 through the integer path, which the enum member reads as Blue.
    EXPECT_EQ(robot.m_Colour, Colour::Blue);
    EXPECT_FALSE(TypeOf<float>()->IsIntegerLike());
    // A float is refused with an exception instead of being rounded or having its bits read as an
    // integer.
    EXPECT_THROW(TypeOf<float>()->ReadInteger(&robot.m_Speed), NotSupportedException);
}

TEST(ReflectionFields, ListOperations) {
    Robot robot;
    const Field* f = TypeOf<Robot>()->FindField("m_Scores");
    const Type* list = f->FieldType();
    void* scores = f->Address(&robot);
    robot.m_Scores = {9, 9};
    // The old content is replaced, not resized: neither 9 survives, and all three elements are
    // zero.
    list->CreateWithLength(scores, 3);
    EXPECT_EQ(robot.m_Scores, (std::vector<int32_t>{0, 0, 0}));
    const int32_t five = 5, seven = 7;
    // Elements are passed by address without their type, so the pointer must lead to a value of
    // the list's element type, here int32_t.
    list->SetElement(scores, 1, &five);
    list->Add(scores, &seven);
    EXPECT_EQ(robot.m_Scores, (std::vector<int32_t>{0, 5, 0, 7}));
    EXPECT_EQ(list->Count(scores), 4u);
    int64_t sum = 0;
    list->ForEach(scores, [&](const void* e) { sum += *static_cast<const int32_t*>(e); });
    EXPECT_EQ(sum, 12);
    // With four elements the last valid index is 3, so 4 is the first one refused.
    EXPECT_THROW(list->Element(scores, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(list->SetElement(scores, 9, &five), ArgumentOutOfRangeException);

    // A list of records: elements are filled field by field.
    const Type* path = TypeOf<Robot>()->FindField("m_Path")->FieldType();
    // AddDefault returns the address of the new element inside the list, so setting y through it
    // changes m_Path[0] directly.
    void* p = path->AddDefault(&robot.m_Path);
    path->ElementType()->FindField("y")->Set(p, std::any(int32_t{4}));
    ASSERT_EQ(robot.m_Path.size(), 1u);
    EXPECT_EQ(robot.m_Path[0].y, 4);
}

TEST(ReflectionFields, NullableListsTellNullFromEmpty) {
    Robot robot;
    const Type* list = TypeOf<Robot>()->FindField("m_Maybe")->FieldType();
    EXPECT_EQ(list->ElementType(), TypeOf<int32_t>());
    void* maybe = &robot.m_Maybe;
    EXPECT_TRUE(list->IsNull(maybe));
    // A null list counts as 0 elements, just like an empty one; only IsNull tells the two apart.
    EXPECT_EQ(list->Count(maybe), 0u);
    EXPECT_THROW(list->Element(maybe, 0), ArgumentOutOfRangeException);
    list->CreateWithLength(maybe, 0);  // empty, not null
    ASSERT_TRUE(robot.m_Maybe.has_value());
    EXPECT_FALSE(list->IsNull(maybe));
    EXPECT_TRUE(robot.m_Maybe->empty());
    robot.m_Maybe = std::vector<int32_t>{4, 4};
    // On a list that already has a value this replaces the content: both 4s are gone.
    list->CreateWithLength(maybe, 3);
    EXPECT_EQ(robot.m_Maybe, (std::vector<int32_t>{0, 0, 0}));
    const int32_t five = 5;
    list->SetElement(maybe, 2, &five);
    EXPECT_EQ(robot.m_Maybe, (std::vector<int32_t>{0, 0, 5}));
    int64_t sum = 0;
    list->ForEach(maybe, [&](const void* e) { sum += *static_cast<const int32_t*>(e); });
    EXPECT_EQ(sum, 5);
    list->SetNull(maybe);
    EXPECT_FALSE(robot.m_Maybe.has_value());
    // Adding to a null list makes a list of that one element.
    list->Add(maybe, &five);
    EXPECT_EQ(robot.m_Maybe, (std::vector<int32_t>{5}));
    // Copies keep null as null.
    Robot other;
    other.m_Maybe = std::vector<int32_t>{1};
    robot.m_Maybe.reset();
    // The destination comes first. It held one element before, so the copy has to clear it and not
    // just skip a null source.
    list->Copy(&other.m_Maybe, maybe);
    EXPECT_FALSE(other.m_Maybe.has_value());
    // Other kinds are never null and cannot be made null.
    EXPECT_FALSE(TypeOf<std::vector<int32_t>>()->IsNull(&robot.m_Scores));
    // A plain vector has no null state to go to, so the call throws and does not empty the list
    // instead.
    EXPECT_THROW(TypeOf<std::vector<int32_t>>()->SetNull(&robot.m_Scores), NotSupportedException);
}

TEST(ReflectionFields, FixedArraysKeepTheirLength) {
    Robot robot;
    const Type* arr = TypeOf<Robot>()->FindField("m_Triple")->FieldType();
    EXPECT_EQ(arr->Count(&robot.m_Triple), 3u);
    // For a fixed array only its own length is accepted. A wrong length is a bad argument, while
    // adding an element is an operation the kind does not have, hence the two different
    // exceptions.
    EXPECT_THROW(arr->CreateWithLength(&robot.m_Triple, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(arr->AddDefault(&robot.m_Triple), NotSupportedException);
    // The matching length is allowed and sets the elements to zero.
    arr->CreateWithLength(&robot.m_Triple, 3);
    EXPECT_EQ(robot.m_Triple, (std::array<float, 3>{0, 0, 0}));
    const float v = 8;
    arr->SetElement(&robot.m_Triple, 2, &v);
    EXPECT_EQ(robot.m_Triple[2], 8);
}

TEST(ReflectionFields, SharedRecords) {
    Robot robot;
    const Type* held = TypeOf<Robot>()->FindField("m_Held")->FieldType();
    // An empty pointer yields null for both the record and its type, so callers have to test
    // before they go on.
    EXPECT_EQ(held->Pointee(&robot.m_Held), nullptr);
    EXPECT_EQ(held->PointeeType(&robot.m_Held), nullptr);
    // Creates a record of the declared type, Item, and returns its address, ready for filling
    // field by field.
    void* item = held->ResetToNew(&robot.m_Held);
    ASSERT_NE(robot.m_Held, nullptr);
    EXPECT_EQ(item, robot.m_Held.get());
    EXPECT_EQ(held->PointeeType(&robot.m_Held), TypeOf<Item>());
    // A derived record held through the base pointer reports its own type.
    held->SetShared(&robot.m_Held, TypeOf<Weapon>()->CreateShared());
    // The type comes from the object held and not from the declared pointer type, so fields that
    // only Weapon has can be found.
    EXPECT_EQ(held->PointeeType(&robot.m_Held), TypeOf<Weapon>());
    EXPECT_NE(dynamic_cast<Weapon*>(robot.m_Held.get()), nullptr);
    // DynamicPointee gives the start of the Weapon object, the address to use with Weapon's
    // fields, since the Item part need not begin there.
    EXPECT_EQ(held->DynamicPointee(&robot.m_Held), static_cast<void*>(dynamic_cast<Weapon*>(robot.m_Held.get())));
    // Sharing keeps identity.
    std::shared_ptr<Item> other;
    // GetShared passes on ownership of the same record, so both pointers lead to one object and no
    // copy is made.
    held->SetShared(&other, held->GetShared(&robot.m_Held));
    EXPECT_EQ(other.get(), robot.m_Held.get());
}

TEST(ReflectionFields, ObjectReferences) {
    Robot robot;
    // Held by a unique_ptr so that the test can destroy the object while the reference still
    // exists.
    auto buddy = std::make_unique<Actor>();
    const Type* ref = TypeOf<Robot>()->FindField("m_Buddy")->FieldType();
    EXPECT_TRUE(ref->SetReference(&robot.m_Buddy, buddy.get()));
    EXPECT_EQ(ref->GetReference(&robot.m_Buddy), buddy.get());
    // An engine::Object but not an Actor, so only a check of the object's real type can refuse it.
    struct Stranger : engine::Object {};
    Stranger stranger;
    EXPECT_FALSE(ref->SetReference(&robot.m_Buddy, &stranger));   // not an Actor: unchanged
    EXPECT_EQ(robot.m_Buddy.Get(), buddy.get());
    buddy.reset();
    EXPECT_EQ(ref->GetReference(&robot.m_Buddy), nullptr);        // destroyed: reads as none
    // Clearing a reference counts as success; false is kept for an object of the wrong type.
    EXPECT_TRUE(ref->SetReference(&robot.m_Buddy, nullptr));
}

// A record of 200 fields, spelled out by a macro: "f000".."f199".
#define BD_TEST_TEN(X, P) X(P##0) X(P##1) X(P##2) X(P##3) X(P##4) X(P##5) X(P##6) X(P##7) X(P##8) X(P##9)
// Applies X to f000 up to f199 in order. The members, their registration and the address table
// below all expand this one list, so index i means the same field in each.
#define BD_TEST_WIDE_FIELDS(X)                                                                          \
    BD_TEST_TEN(X, f00) BD_TEST_TEN(X, f01) BD_TEST_TEN(X, f02) BD_TEST_TEN(X, f03) BD_TEST_TEN(X, f04) \
    BD_TEST_TEN(X, f05) BD_TEST_TEN(X, f06) BD_TEST_TEN(X, f07) BD_TEST_TEN(X, f08) BD_TEST_TEN(X, f09) \
    BD_TEST_TEN(X, f10) BD_TEST_TEN(X, f11) BD_TEST_TEN(X, f12) BD_TEST_TEN(X, f13) BD_TEST_TEN(X, f14) \
    BD_TEST_TEN(X, f15) BD_TEST_TEN(X, f16) BD_TEST_TEN(X, f17) BD_TEST_TEN(X, f18) BD_TEST_TEN(X, f19)

struct WideRecord {
    BD_REFLECT_RECORD(WideRecord)
#define BD_TEST_MEMBER(N) int32_t N = 0;  // one of many plain fields
    BD_TEST_WIDE_FIELDS(BD_TEST_MEMBER)
#undef BD_TEST_MEMBER
};

void WideRecord::Reflect(engine::TypeBuilder<WideRecord>& type) {
// The text and the member pointer come from the same N, so a name cannot be tied to another
// field's member.
#define BD_TEST_FIELD(N) type.Field(#N, &WideRecord::N);
    BD_TEST_WIDE_FIELDS(BD_TEST_FIELD)
#undef BD_TEST_FIELD
}

TEST(ReflectionFields, ARecordOf200FieldsListsAndReachesEachOne) {
    WideRecord record;
#define BD_TEST_ADDRESS(N) &record.N,
    // Addresses taken by plain C++ give a reference to compare with that does not depend on
    // reflection.
    int32_t* const members[] = {BD_TEST_WIDE_FIELDS(BD_TEST_ADDRESS)};
#undef BD_TEST_ADDRESS
    const Type* t = TypeOf<WideRecord>();
    const auto& fields = t->AllFields();
    ASSERT_EQ(fields.size(), 200u);
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        std::string digits = std::to_string(i);
        const std::string name = "f" + std::string(3 - digits.size(), '0') + digits;
        EXPECT_EQ(fields[i].Name(), name);
        // Lookup by name returns the very entry in the AllFields list, not an equal copy.
        EXPECT_EQ(t->FindField(name), &fields[i]);
        EXPECT_EQ(fields[i].Address(&record), members[i]);
        // Each field gets its own value, from 1 for f000 to 1394 for f199. None is 0, the default,
        // so a missed or misplaced write shows up.
        fields[i].Set(&record, std::any(static_cast<int32_t>(i * 7 + 1)));
    }
    // Reads back in a second pass, after all the writes, so a later write that landed on an
    // earlier field would be caught.
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(*members[i], static_cast<int32_t>(i * 7 + 1)) << i;
        EXPECT_EQ(std::any_cast<int32_t>(fields[i].Get(&record)), static_cast<int32_t>(i * 7 + 1)) << i;
    }
}

}  // namespace
