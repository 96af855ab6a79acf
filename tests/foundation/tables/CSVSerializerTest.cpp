/*
 * Checks CSVSerializer, which spreads a record over tab-separated tables: a row in a root table
 * named after the type, and sub-tables for list fields, whose rows repeat the keys of their
 * owners. Serialize collects rows in memory and WriteAllFiles puts them out. For reading,
 * SetReadFileSource must come first; DeserializeUpdate then takes the key already set in the
 * record and fills the other fields from the matching row. The records at the top supply the
 * cases, and MemoryFiles stands in for the disk, so one serializer can read what another wrote.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "foundation/tables/CSVSerializer.h"
#include "tests/foundation/tables/CsvFiles.h"

namespace csvtest {

// Cells hold the number and not the name: Blue is written as 7.
enum class Tint : int16_t { Red = 1, Blue = 7 };
void Reflect(engine::EnumBuilder<Tint>& e) { e.Value("Red", Tint::Red).Value("Blue", Tint::Blue); }

// Element of Rec::parts. Its own list needs a table one level deeper, Rec-parts-counts, whose rows
// carry both the ID of the Rec and the partId.
struct Part {
    BD_REFLECT_RECORD(Part)
    int32_t partId = 0;             // key of a part within its owner
    std::string label;              // shown name
    std::vector<int32_t> counts;    // a list inside a list element
};
// label is registered before partId, yet the table starts with ID, partId, label: key columns are
// moved to the front.
void Part::Reflect(engine::TypeBuilder<Part>& type) {
    type.Serializable()
        .Field("label", &Part::label)
        .Field("partId", &Part::partId, engine::KeyColumn())
        .Field("counts", &Part::counts);
}

struct Inner {
    BD_REFLECT_RECORD(Inner)
    float w = 0.5f;   // a weight
    int32_t key = 0;  // a key field of a nested record: an ordinary column
};
void Inner::Reflect(engine::TypeBuilder<Inner>& type) {
    type.Serializable().Field("w", &Inner::w).Field("key", &Inner::key, engine::KeyColumn());
}

struct BaseRec {
    BD_REFLECT_RECORD(BaseRec)
    int32_t baseValue = 0;  // written before the derived fields
    int32_t hidden = 0;     // private: never written
    int32_t prot = 0;       // protected: written
};
// Access is what is stated here, not what C++ says: all three members are public in the struct,
// and the Private mark alone keeps hidden out of the table.
void BaseRec::Reflect(engine::TypeBuilder<BaseRec>& type) {
    type.Serializable()
        .Field("baseValue", &BaseRec::baseValue)
        .Field("hidden", &BaseRec::hidden, engine::Private)
        .Field("prot", &BaseRec::prot, engine::Protected);
}

// Brings together the ways a field can be stored. A root row has eight cells, ID, baseValue, prot,
// title, tint, inner.key, inner.w and when; the lists go to tables of their own, and grid, scratch
// and hidden go nowhere.
struct Rec : BaseRec {
    BD_REFLECT_RECORD(Rec)
    engine::Text name;                        // column "title"
    int32_t id = 0;                           // key column "ID"
    Tint tint = Tint::Red;                    // written as its number
    Inner inner;                              // flattened as inner.w, inner.key
    std::vector<Part> parts;                  // sub-table Rec-parts
    std::vector<float> values;                // sub-table Rec-values
    std::optional<std::vector<int32_t>> maybe;  // absent: no sub-table
    std::vector<std::vector<int32_t>> grid;   // a list of lists: never written
    int32_t scratch = 0;                      // not serialized
    engine::DateTime when;                    // written by the base serializer
};
// Registration order sets the column order, with the base's fields first and the key moved to the
// front: id is registered after name, yet ID opens the header. Reordering these calls changes the
// header text the tests expect.
void Rec::Reflect(engine::TypeBuilder<Rec>& type) {
    type.Serializable()
        .Base<BaseRec>()
        .Field("name", &Rec::name, engine::Column("title"))
        .Field("id", &Rec::id, engine::KeyColumn("ID"))
        .Field("tint", &Rec::tint)
        .Field("inner", &Rec::inner)
        .Field("parts", &Rec::parts)
        .Field("values", &Rec::values)
        .Field("maybe", &Rec::maybe)
        .Field("grid", &Rec::grid)
        .Field("scratch", &Rec::scratch, engine::NonSerialized)
        .Field("when", &Rec::when);
}

// A record type holding itself through a list, and one through a shared record.
struct SelfList {
    BD_REFLECT_RECORD(SelfList)
    int32_t id = 0;
    // Even an empty list leads back to SelfList, because the headers of its table are built from
    // the element type.
    std::vector<SelfList> kids;
};
void SelfList::Reflect(engine::TypeBuilder<SelfList>& type) {
    type.Serializable().Field("id", &SelfList::id, engine::KeyColumn()).Field("kids", &SelfList::kids);
}
struct SelfShared {
    BD_REFLECT_RECORD(SelfShared)
    int32_t id = 0;
    // Reading leads back to SelfShared through the declared type, even while the pointer is null.
    std::shared_ptr<SelfShared> next;
};
void SelfShared::Reflect(engine::TypeBuilder<SelfShared>& type) {
    type.Serializable().Field("id", &SelfShared::id, engine::KeyColumn()).Field("next", &SelfShared::next);
}

// The virtual destructor makes the type polymorphic, which the dynamic_cast in the shared record
// test needs.
struct Shape {
    BD_REFLECT_RECORD(Shape)
    virtual ~Shape() = default;
    int32_t sides = 0;
};
void Shape::Reflect(engine::TypeBuilder<Shape>& type) { type.Serializable().Field("sides", &Shape::sides); }
struct Star : Shape {
    BD_REFLECT_RECORD(Star)
    int32_t points = 0;
};
void Star::Reflect(engine::TypeBuilder<Star>& type) {
    type.Serializable().Base<Shape>().Field("points", &Star::points);
}
struct Holder {
    BD_REFLECT_RECORD(Holder)
    int32_t id = 0;
    // May point to a derived record. Writing follows the object's own type, reading the declared
    // one, and a null pointer cannot be written.
    std::shared_ptr<Shape> shape;
};
void Holder::Reflect(engine::TypeBuilder<Holder>& type) {
    type.Serializable().Field("id", &Holder::id, engine::KeyColumn()).Field("shape", &Holder::shape);
}

// The smallest record with a sub-table: a root table holding only the key, and Tags-words with one
// row per word.
struct Tags {
    BD_REFLECT_RECORD(Tags)
    int32_t id = 0;
    std::vector<std::string> words;
};
void Tags::Reflect(engine::TypeBuilder<Tags>& type) {
    type.Serializable().Field("id", &Tags::id, engine::KeyColumn()).Field("words", &Tags::words);
}

}  // namespace csvtest

// No reflected field is declared as Star; the serializer meets it behind a shared_ptr<Shape>, so
// the type is registered here on its own.
BD_REGISTER_TYPE(csvtest::Star)

namespace {

using namespace csvtest;

// Derives its values from id, so a second call with the same id gives the expected record for a
// comparison. For id 2 the name is n2, baseValue is 102 and the parts have the keys 20 and 21. The
// second part has no counts, so it must leave no row in the counts table.
Rec MakeRec(int32_t id) {
    Rec r;
    r.id = id;
    r.name = "n" + std::to_string(id);
    r.baseValue = 100 + id;
    r.hidden = 5;
    r.prot = 6;
    r.tint = Tint::Blue;
    r.inner.w = 2.5f;
    r.inner.key = 9;
    r.parts = {Part{10 * id, "bolt", {1, 2}}, Part{10 * id + 1, "nut", {}}};
    r.values = {0.25f, -1.0f};
    r.grid = {{1}};
    r.scratch = 77;
    r.when = engine::DateTime(2020, 3, 4, 5, 6, 7);
    return r;
}

class CSVSerializerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no file is carried from one test to
    // the next.
    MemoryFiles m_Files;
};

TEST_F(CSVSerializerTest, WritesRootAndSubTablesWithOwnerKeys) {
    CSVSerializer s;
    s.Serialize(MakeRec(1));
    s.Serialize(MakeRec(2));
    // A file name is the prefix, the table name and the extension joined: p, Rec-parts and .txt
    // give pRec-parts.txt.
    s.WriteAllFiles("p", ".txt", m_Files.Creator());
    const auto& f = m_Files.files;
    // Rec, parts, counts and values. The absent maybe and the list of lists add no file.
    EXPECT_EQ(f.size(), 4u);
    EXPECT_EQ(f.at("pRec.txt"),
              "ID\tbaseValue\tprot\ttitle\ttint\tinner.key\tinner.w\twhen\n"  // a record's keys come first
              "1\t101\t6\tn1\t7\t9\t2.5\t03/04/2020 05:06:07\n"
              "2\t102\t6\tn2\t7\t9\t2.5\t03/04/2020 05:06:07\n");
    EXPECT_EQ(f.at("pRec-parts.txt"),
              "ID\tpartId\tlabel\n1\t10\tbolt\n1\t11\tnut\n2\t20\tbolt\n2\t21\tnut\n");
    // Two keys lead each row, as a part's key is unique within its owner only. Parts 11 and 21
    // have empty counts and do not appear.
    EXPECT_EQ(f.at("pRec-parts-counts.txt"), "ID\tpartId\titem\n1\t10\t1\n1\t10\t2\n2\t20\t1\n2\t20\t2\n");
    EXPECT_EQ(f.at("pRec-values.txt"), "ID\titem\n1\t0.25\n1\t-1\n2\t0.25\n2\t-1\n");
}

TEST_F(CSVSerializerTest, ReadsARecordBackByItsKey) {
    {
        // The writer lives in a scope of its own, so the read below has nothing but the files to
        // go by.
        CSVSerializer s;
        s.Serialize(MakeRec(1));
        Rec two = MakeRec(2);
        // Present for this record, so the maybe table gets written and can be read back.
        two.maybe = std::vector<int32_t>{4};
        s.Serialize(two);
        s.WriteAllFiles("p", ".txt", m_Files.Creator());
    }
    CSVSerializer s;
    s.SetReadFileSource("p", ".txt", m_Files.Opener());
    Rec r;
    // The key is the input of the read: it must be set before DeserializeUpdate, which looks for
    // the row whose ID is 2.
    r.id = 2;
    // This and the next two values differ from those of MakeRec, so a read that touched the fields
    // would show.
    r.hidden = 1;
    r.scratch = 3;
    r.grid = {{8, 8}};
    s.DeserializeUpdate(r);
    const Rec expected = MakeRec(2);
    EXPECT_EQ(r.name, expected.name);
    EXPECT_EQ(r.baseValue, 102);
    EXPECT_EQ(r.prot, 6);
    EXPECT_EQ(r.hidden, 1);   // private: untouched
    EXPECT_EQ(r.scratch, 3);  // not serialized: untouched
    EXPECT_EQ(r.grid, (std::vector<std::vector<int32_t>>{{8, 8}}));
    EXPECT_EQ(r.tint, Tint::Blue);
    EXPECT_EQ(r.inner.w, 2.5f);
    EXPECT_EQ(r.inner.key, 9);
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].partId, 20);
    EXPECT_EQ(r.parts[0].label, "bolt");
    EXPECT_EQ(r.parts[0].counts, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(r.parts[1].counts.empty());
    EXPECT_EQ(r.values, expected.values);
    EXPECT_EQ(r.maybe, (std::optional<std::vector<int32_t>>{{4}}));
    EXPECT_EQ(r.when, expected.when);
    // A second read is answered from the tables in memory.
    const int opened = m_Files.opened;
    Rec one;
    one.id = 1;
    s.DeserializeUpdate(one);
    EXPECT_EQ(one.name, "n1");
    // Record 1 was not asked for before, yet no file is opened: the first read loaded whole tables
    // and not single rows.
    EXPECT_EQ(m_Files.opened, opened);
}

TEST_F(CSVSerializerTest, EmptyAndAbsentCollections) {
    CSVSerializer s;
    // parts and values are empty lists here, while maybe holds no list at all.
    Rec r;
    r.id = 3;
    s.Serialize(r);
    s.WriteAllFiles("", ".csv", m_Files.Creator());
    // An empty list still writes its table's header, and its element's sub-tables; an absent one none.
    EXPECT_EQ(m_Files.files.at("Rec-parts.csv"), "ID\tpartId\tlabel\n");
    EXPECT_EQ(m_Files.files.at("Rec-parts-counts.csv"), "ID\tpartId\titem\n");
    EXPECT_EQ(m_Files.files.at("Rec-values.csv"), "ID\titem\n");
    EXPECT_EQ(m_Files.files.count("Rec-maybe.csv"), 0u);
}

TEST_F(CSVSerializerTest, MissingColumnsKeepTheFieldsButNestedRecordsAreFresh) {
    // Two rows share the key 4, and columns such as baseValue and inner.w are left out.
    m_Files.files["Rec.txt"] = "ID\ttitle\tinner.key\n4\tfour\t12\n4\tlater\t13\n";
    m_Files.files["Rec-parts.txt"] = "ID\tpartId\n";
    m_Files.files["Rec-parts-counts.txt"] = "ID\tpartId\titem\n";
    m_Files.files["Rec-values.txt"] = "ID\titem\n4\t1.5\n";
    m_Files.files["Rec-maybe.txt"] = "ID\titem\n";
    CSVSerializer s;
    s.SetReadFileSource("", ".txt", m_Files.Opener());
    // Starts with every list but maybe filled, baseValue 104 and inner.w 2.5, which shows what the
    // read replaces, empties or keeps.
    Rec r = MakeRec(4);
    s.DeserializeUpdate(r);
    EXPECT_EQ(r.name, "four");  // the first of two rows with the key
    EXPECT_EQ(r.baseValue, 104);
    EXPECT_EQ(r.inner.key, 12);
    // The 2.5 set by MakeRec is gone because the nested record is built anew before its columns
    // are read, unlike the top record, which is updated in place.
    EXPECT_EQ(r.inner.w, 0.5f);  // a fresh Inner: its default weight
    EXPECT_TRUE(r.parts.empty());
    EXPECT_EQ(r.values, (std::vector<float>{1.5f}));
}

TEST_F(CSVSerializerTest, ReadFailuresNameTheFile) {
    CSVSerializer none;
    Rec r;
    try {
        none.DeserializeUpdate(r);
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "call SetReadFileSource before call");
    }
    // The root table has no ID column, so the search fails before any row is compared.
    m_Files.files["Rec.txt"] = "title\nx\n";
    m_Files.files["Rec-values.txt"] = "item\n1\n";
    CSVSerializer s;
    s.SetReadFileSource("", ".txt", m_Files.Opener());
    r.id = 1;
    try {
        s.DeserializeUpdate(r);
        FAIL();
    } catch (const KeyNotFoundException& e) {
        // The message names the table with .csv, although the source was set up with .txt.
        EXPECT_STREQ(e.what(), "key field(s) missing in Rec.csv");
        try {
            // Throws the nested exception if there is one. Without one it simply returns, and the
            // FAIL below is reached.
            std::rethrow_if_nested(e);
            FAIL() << "the search's failure is the cause";
        } catch (const KeyNotFoundException& cause) {
            EXPECT_STREQ(cause.what(), "ID not found in csv header");
        }
    }
    // Added after SetReadFileSource, which works because the opener looks the name up at the time
    // of the call.
    m_Files.files["Tags.txt"] = "id\n1\n";
    Tags t;
    t.id = 2;
    try {
        s.DeserializeUpdate(t);
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "record not found in Tags.csv key fields [id], value [2]");
    }
    // The sub-table lacks the owner's key column.
    t.id = 1;
    m_Files.files["Tags-words.txt"] = "item\na\n";
    try {
        s.DeserializeUpdate(t);
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "key field(s) missing in Tags-words.csv");
    }
}

TEST_F(CSVSerializerTest, KeysCompareAsCellText) {
    // The key 1 is turned into the text "1", which is not "1.0": numbers that are equal do not
    // match when they are spelled differently.
    m_Files.files["Tags.txt"] = "id\n1.0\n";
    CSVSerializer s;
    s.SetReadFileSource("", ".txt", m_Files.Opener());
    Tags t;
    t.id = 1;
    EXPECT_THROW(s.DeserializeUpdate(t), KeyNotFoundException);
}

TEST_F(CSVSerializerTest, ReadTablesAreWrittenAgainWithNewRows) {
    m_Files.files["Tags.txt"] = "id\n1\n";
    m_Files.files["Tags-words.txt"] = "id\titem\n1\tx\n";
    CSVSerializer s;
    s.SetReadFileSource("", ".txt", m_Files.Opener());
    Tags t;
    t.id = 1;
    // Loads both tables into the serializer. The Serialize call below appends to them, so the
    // output holds the old rows followed by the new ones.
    s.DeserializeUpdate(t);
    EXPECT_EQ(t.words, (std::vector<std::string>{"x"}));
    t.id = 2;
    t.words = {"y", "z"};
    s.Serialize(t);
    // A second set of files receives the output, so the input stays as it was.
    MemoryFiles out;
    s.WriteAllFiles("", ".txt", out.Creator());
    EXPECT_EQ(out.files.at("Tags.txt"), "id\n1\n2\n");
    EXPECT_EQ(out.files.at("Tags-words.txt"), "id\titem\n1\tx\n2\ty\n2\tz\n");
}

TEST_F(CSVSerializerTest, ADerivedSharedRecordIsWrittenWithItsOwnFields) {
    CSVSerializer s;
    Holder h;
    h.id = 1;
    auto star = std::make_shared<Star>();
    star->sides = 10;
    star->points = 5;
    h.shape = star;
    s.Serialize(h);
    s.WriteAllFiles("", ".txt", m_Files.Creator());
    // The header comes from the Star found behind the pointer: the base's sides, then its own
    // points, each after the name of the field.
    EXPECT_EQ(m_Files.files.at("Holder.txt"), "id\tshape.sides\tshape.points\n1\t10\t5\n");
    CSVSerializer r;
    r.SetReadFileSource("", ".txt", m_Files.Opener());
    Holder back;
    // shape is null before the read, which creates a plain Shape for it; the shape.points column
    // finds no field there.
    back.id = 1;
    r.DeserializeUpdate(back);
    ASSERT_NE(back.shape, nullptr);
    EXPECT_EQ(back.shape->sides, 10);
    EXPECT_EQ(dynamic_cast<Star*>(back.shape.get()), nullptr);  // read as the declared type
    Holder empty;
    EXPECT_THROW(s.Serialize(empty), InvalidOperationException);
}

// A record type holding its own type used to walk its type (headers of an
// empty list, reading a shared member) without end.
TEST_F(CSVSerializerTest, ARecordHoldingItselfIsNotSupported) {
    // The list is empty, so it is the type and not the data that is refused.
    CSVSerializer s;
    try {
        s.Serialize(SelfList{});
        FAIL();
    } catch (const NotSupportedException& e) {
        EXPECT_EQ(std::string(e.what()), "cannot serialize type " + engine::TypeOf<SelfList>()->FullName());
    }
    m_Files.files["SelfShared.txt"] = "id\tnext.id\n1\t2\n";
    CSVSerializer r;
    r.SetReadFileSource("", ".txt", m_Files.Opener());
    SelfShared node;
    node.id = 1;
    EXPECT_THROW(r.DeserializeUpdate(node), NotSupportedException);
}

TEST_F(CSVSerializerTest, ATextListElementHoldingASemicolonIsRefused) {
    CSVSerializer s;
    Tags t;
    t.words = {"a;b"};
    // Each element is a row of its own sub-table, so the element is written whole there...
    s.Serialize(t);
    s.WriteAllFiles("", ".txt", m_Files.Creator());
    EXPECT_EQ(m_Files.files.at("Tags-words.txt"), "id\titem\n0\ta;b\n");
    // ...while a list in one cell cannot hold it.
    std::vector<std::string> words{"a;b"};
    // The value is passed as a bare address, so the type given must be the type of the object
    // behind it.
    EXPECT_THROW(s.ToCsvFieldStr(*engine::TypeOf<std::vector<std::string>>(), &words), FormatException);
}

TEST(CSVSerializerStableSortTest, KeepsEqualElementsInOrder) {
    std::vector<std::pair<int, char>> v{{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}};
    // The comparison returns a negative, zero or positive number. b and e share the key 1, a and c
    // the key 2, and both pairs must keep their order.
    CSVSerializer::StableSort(v, [](const auto& a, const auto& b) { return a.first - b.first; });
    EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}}));
    std::vector<int> part{5, 4, 3, 2, 1};
    // Sorts positions 1 to 3, which hold 4, 3 and 2; the 5 before them and the 1 after them stay
    // in place.
    CSVSerializer::StableSort(part, 1, 3, [](int a, int b) { return a - b; });
    EXPECT_EQ(part, (std::vector<int>{5, 2, 3, 4, 1}));
}

}  // namespace
