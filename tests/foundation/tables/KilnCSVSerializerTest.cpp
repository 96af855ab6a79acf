/*
 * Pins how a reflected record becomes tab-separated text and comes back. MakePlaced fills one
 * record; the tests write it into in-memory files, compare the text exactly, then read it into a
 * second record. Scalars and fixed-shape values share the main row, while the list and the curve
 * keys go to sub-tables tied to it by the id. The last two tests cover input that lacks columns
 * and the field rules that set this serializer apart from its base class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "foundation/tables/KilnCSVSerializer.h"
#include "tests/foundation/tables/CsvFiles.h"

namespace kilntest {

struct Placed {
    BD_REFLECT_RECORD(Placed)
    int32_t id = 0;                 // key
    engine::Vector3 pos;            // field by field
    engine::Rect area;              // column set x, y, width, height
    engine::Bounds box;             // column set m_Center, m_Extent
    engine::LayerMask mask;         // column set m_Bits
    engine::AnimationCurve curve;   // keys in a sub-table, wrap modes in the row
    std::vector<float> weights;     // a list
    int32_t secret = 0;             // private, marked serialize-field
    int32_t hidden = 0;             // private, not marked
    engine::DateTime when;          // not written by this serializer
};
// The columns in the expected header follow the order of these registrations, so moving a line
// here means changing the text in the write test. The flags on secret and hidden are what the
// field-rule test compares.
void Placed::Reflect(engine::TypeBuilder<Placed>& type) {
    type.Serializable()
        .Field("id", &Placed::id, engine::KeyColumn())
        .Field("pos", &Placed::pos)
        .Field("area", &Placed::area)
        .Field("box", &Placed::box)
        .Field("mask", &Placed::mask)
        .Field("curve", &Placed::curve)
        .Field("weights", &Placed::weights)
        .Field("secret", &Placed::secret, engine::Private | engine::SerializeField)
        .Field("hidden", &Placed::hidden, engine::Private)
        .Field("when", &Placed::when);
}

}  // namespace kilntest

namespace {

using kilntest::Placed;

// Gives every field except the date a value other than its default, so a value lost on the way out
// or back shows up in a comparison.
Placed MakePlaced() {
    Placed p;
    p.id = 7;
    p.pos = engine::Vector3(1, 2, 3);
    p.area = engine::Rect(4, 5, 6, 7);
    p.box.center = engine::Vector3(1, 1, 1);
    p.box.extents = engine::Vector3(0.5f, 2, 3);
    // 0x105 is 256 + 5, which is why the written row holds 261.
    p.mask = engine::LayerMask(0x105);
    // The second key sets just time and value; its tangents appear as 0 and 0 in the sub-table.
    p.curve = engine::AnimationCurve({engine::Keyframe(0, 1, 0.5f, -0.5f), engine::Keyframe(2, 3)});
    p.curve.preWrapMode = engine::WrapMode::Loop;
    p.curve.postWrapMode = engine::WrapMode::PingPong;
    p.weights = {0.5f};
    p.secret = 11;
    p.hidden = 12;
    return p;
}

TEST(KilnCSVSerializerTest, WritesEngineValuesThroughTheirColumnSets) {
    csvtest::MemoryFiles files;
    KilnCSVSerializer s;
    s.Serialize(MakePlaced());
    s.WriteAllFiles("", ".txt", files.Creator());
    // hidden and when have no column at all, and weights appears only in its own file. The curve
    // leaves just its two wrap modes here, Loop as 2 and PingPong as 4.
    EXPECT_EQ(files.files.at("Placed.txt"),
              "id\tpos.x\tpos.y\tpos.z\tarea.x\tarea.y\tarea.width\tarea.height\t"
              "box.m_Center.x\tbox.m_Center.y\tbox.m_Center.z\tbox.m_Extent.x\tbox.m_Extent.y\tbox.m_Extent.z\t"
              "mask.m_Bits\tcurve.preWrap\tcurve.postWrap\tsecret\n"
              "7\t1\t2\t3\t4\t5\t6\t7\t1\t1\t1\t0.5\t2\t3\t261\t2\t4\t11\n");
    // Each key of the curve is one row, and both start with the owner's id 7, which links them to
    // the main row.
    EXPECT_EQ(files.files.at("Placed-curve-keys.txt"), "id\ttime\tvalue\tin\tout\tmode\n7\t0\t1\t0.5\t-0.5\t0\n7\t2\t3\t0\t0\t0\n");
    EXPECT_EQ(files.files.at("Placed-weights.txt"), "id\titem\n7\t0.5\n");
}

TEST(KilnCSVSerializerTest, ReadsEngineValuesBack) {
    csvtest::MemoryFiles files;
    {
        // The writer lives in its own scope, so the reader below shares nothing with it but the
        // file contents.
        KilnCSVSerializer s;
        s.Serialize(MakePlaced());
        s.WriteAllFiles("", ".txt", files.Creator());
    }
    KilnCSVSerializer s;
    s.SetReadFileSource("", ".txt", files.Opener());
    Placed p;
    // Only the key is set before the update, so the other values checked below must have come from
    // the files.
    p.id = 7;
    s.DeserializeUpdate(p);
    const Placed e = MakePlaced();
    EXPECT_TRUE(p.pos.Equals(e.pos));
    EXPECT_EQ(p.area.x, 4);
    EXPECT_EQ(p.area.height, 7);
    EXPECT_TRUE(p.box.center.Equals(e.box.center));
    EXPECT_TRUE(p.box.extents.Equals(e.box.extents));
    EXPECT_EQ(p.mask.value, 0x105);
    ASSERT_EQ(p.curve.length(), 2);
    EXPECT_EQ(p.curve.keys()[0], e.curve.keys()[0]);
    EXPECT_EQ(p.curve.keys()[1], e.curve.keys()[1]);
    EXPECT_EQ(p.curve.preWrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(p.curve.postWrapMode, engine::WrapMode::PingPong);
    EXPECT_EQ(p.secret, 11);
    // The source record held 12, so 0 shows that the unmarked private field did not travel.
    EXPECT_EQ(p.hidden, 0);
}

TEST(KilnCSVSerializerTest, AMissingColumnOfAColumnSetKeepsTheDefault) {
    csvtest::MemoryFiles files;
    files.files["Placed.txt"] = "id\tarea.x\tarea.y\tarea.width\n7\t1\t2\t3\n";
    // A header without rows is a valid sub-table and stands for no keys, hence the curve length of
    // 0 below.
    files.files["Placed-curve-keys.txt"] = "id\ttime\n";
    files.files["Placed-weights.txt"] = "id\titem\n";
    KilnCSVSerializer s;
    s.SetReadFileSource("", ".txt", files.Opener());
    // Starts from a filled record on purpose: its area height is 7 and its curve has two keys. The
    // results show that such values are rebuilt from fresh ones, not patched over the old
    // contents.
    Placed p = MakePlaced();
    s.DeserializeUpdate(p);
    EXPECT_EQ(p.area.width, 3);
    EXPECT_EQ(p.area.height, 0);  // a fresh rectangle: its default height
    EXPECT_EQ(p.curve.length(), 0);
    EXPECT_EQ(p.curve.preWrapMode, engine::AnimationCurve().preWrapMode);
}

TEST(KilnCSVSerializerTest, FieldRulesDifferFromTheBase) {
    struct Case {
        const char* field;
        bool kiln, base;
    } cases[] = {
        {"secret", true, false},   // private with the serialize mark
        {"hidden", false, false},  // private without
        {"when", false, true},     // a date-time
        {"pos", true, true},       // Vector3 is marked serializable
        {"area", true, true},      // the base writes it field by field
        {"weights", true, true},
    };
    KilnCSVSerializer kiln;
    CSVSerializer base;
    const engine::Type* t = engine::TypeOf<Placed>();
    for (const Case& c : cases) {
        const engine::Field* f = t->FindField(c.field);
        // Stops the test before the null pointer would be dereferenced two lines down.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(kiln.IsSerializableField(*f), c.kiln) << c.field;
        EXPECT_EQ(base.IsSerializableField(*f), c.base) << c.field;
    }
    // Rect needs a column set of its own, while Vector3 goes through the ordinary field-by-field
    // path.
    EXPECT_TRUE(kiln.IsCustomSerializeStruct(*engine::TypeOf<engine::Rect>()));
    EXPECT_FALSE(kiln.IsCustomSerializeStruct(*engine::TypeOf<engine::Vector3>()));
    // Pins the size of the type list, so adding or removing a supported type must be matched here.
    EXPECT_EQ(KilnCSVSerializer::kilnSerializableType().size(), 12u);
}

}  // namespace
