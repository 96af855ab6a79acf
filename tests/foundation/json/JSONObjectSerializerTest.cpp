/*
 * Checks the conversion between reflected C++ records and JSON trees in both directions. The
 * records in jsontest register their fields through Reflect; the tests write them with ToJSON, or
 * parse a text and read it with createFromJSON. Failures arrive as a SerializationException whose
 * message starts with the path of the member and whose Inner() holds the cause. Objects can refer
 * to one another through __serialRefID numbers, and traverseForInternalId collects the definitions
 * before reading starts. Tests that read use a new serializer for each document, because it keeps
 * a table of ids.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "engine/math/Vector3.h"
#include "foundation/json/JSONObjectNumber.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/json/JSONObjectSerializer.h"

namespace jsontest {

// The value 3 differs from the position of Fancy in the list, so the written number shows that the
// enum's value is used.
enum class Kind : int32_t { Plain = 0, Fancy = 3 };
void Reflect(engine::EnumBuilder<Kind>& e) { e.Value("Plain", Kind::Plain).Value("Fancy", Kind::Fancy); }

// Has to stay an aggregate with the text first and the count second, because MakeProfile builds it
// as Item{"sword", 1}.
struct Item {
    BD_REFLECT_RECORD(Item)
    engine::Text name;  // may be null
    int32_t count = 0;
};
void Item::Reflect(engine::TypeBuilder<Item>& type) {
    type.Serializable().Field("name", &Item::name).Field("count", &Item::count);
}

// Gathers the different kinds of member that the serializer has to handle, so a single round trip
// covers numbers, text, lists, an enum, a character, a date and a nested record. The last integers
// differ only in the flags given to them in Reflect.
struct Profile {
    BD_REFLECT_RECORD(Profile)
    int32_t id = 0;
    engine::Text title;
    std::vector<Item> items;
    float ratio = 0;
    double big = 0;
    bool on = false;
    Kind kind = Kind::Plain;
    char16_t letter = u'a';
    int64_t wide = 0;
    std::optional<std::vector<int32_t>> maybe;
    int32_t secret = 0;  // private, marked serialize-field
    int32_t hidden = 0;  // private
    int32_t skip = 0;    // not serialized
    engine::DateTime when;
    std::array<int32_t, 2> pair{};
    engine::Vector3 pos;
};
// The strings are the JSON keys. A private field is left out unless SerializeField is added to it,
// and NonSerialized keeps out a field that is otherwise public.
void Profile::Reflect(engine::TypeBuilder<Profile>& type) {
    type.Serializable()
        .Field("id", &Profile::id)
        .Field("title", &Profile::title)
        .Field("items", &Profile::items)
        .Field("ratio", &Profile::ratio)
        .Field("big", &Profile::big)
        .Field("on", &Profile::on)
        .Field("kind", &Profile::kind)
        .Field("letter", &Profile::letter)
        .Field("wide", &Profile::wide)
        .Field("maybe", &Profile::maybe)
        .Field("secret", &Profile::secret, engine::Private | engine::SerializeField)
        .Field("hidden", &Profile::hidden, engine::Private)
        .Field("skip", &Profile::skip, engine::NonSerialized)
        .Field("when", &Profile::when)
        .Field("pair", &Profile::pair)
        .Field("pos", &Profile::pos);
}

// Two owning links let a test build chains, shared nodes and cycles. A cycle of shared_ptr does
// not free itself, so a test that makes one has to break it.
struct Node {
    BD_REFLECT_RECORD(Node)
    int32_t v = 0;
    std::shared_ptr<Node> next;
    std::shared_ptr<Node> other;
};
void Node::Reflect(engine::TypeBuilder<Node>& type) {
    type.Serializable().Field("v", &Node::v).Field("next", &Node::next).Field("other", &Node::other);
}

struct Unrelated {
    BD_REFLECT_RECORD(Unrelated)
    int32_t z = 0;
};
void Unrelated::Reflect(engine::TypeBuilder<Unrelated>& type) { type.Serializable().Field("z", &Unrelated::z); }

struct Mixed {
    BD_REFLECT_RECORD(Mixed)
    std::shared_ptr<Node> node;
    std::shared_ptr<Unrelated> other;
};
void Mixed::Reflect(engine::TypeBuilder<Mixed>& type) {
    type.Serializable().Field("node", &Mixed::node).Field("other", &Mixed::other);
}

// The virtual destructor makes the type polymorphic, which the dynamic_cast to Dog in the tests
// needs.
struct Animal {
    BD_REFLECT_RECORD(Animal)
    virtual ~Animal() = default;
    int32_t legs = 0;
};
void Animal::Reflect(engine::TypeBuilder<Animal>& type) { type.Serializable().Field("legs", &Animal::legs); }
struct Dog : Animal {
    BD_REFLECT_RECORD(Dog)
    int32_t barks = 0;
};
// Naming the base brings in its fields, so reading a Dog fills legs as well as barks.
void Dog::Reflect(engine::TypeBuilder<Dog>& type) { type.Serializable().Base<Animal>().Field("barks", &Dog::barks); }
struct Owner {
    BD_REFLECT_RECORD(Owner)
    std::shared_ptr<Animal> pet;
};
void Owner::Reflect(engine::TypeBuilder<Owner>& type) { type.Serializable().Field("pet", &Owner::pet); }

}  // namespace jsontest

// Registration lets a type be found by the name in the text. Unrelated is registered too, so that
// its refusal comes from its type and not from a failed lookup.
BD_REGISTER_TYPE(jsontest::Dog)
BD_REGISTER_TYPE(jsontest::Unrelated)

namespace {

using namespace jsontest;

JSONObjectPtr Parse(const std::string& text) { return JSONObjectParser::parseJSONObject(text); }

// Every serialized scalar differs from its default, and hidden and skip are nonzero as well, so a
// 0 after reading shows that they were left out. The second item has no name, which covers a null
// text.
Profile MakeProfile() {
    Profile p;
    p.id = 7;
    p.title = "hero";
    p.items = {Item{"sword", 1}, Item{std::nullopt, 2}};
    p.ratio = 0.1f;
    p.big = 1.0e300;
    p.on = true;
    p.kind = Kind::Fancy;
    p.letter = u'\u00E9';
    p.wide = -5;
    p.maybe = std::vector<int32_t>{4, 5};
    p.secret = 9;
    p.hidden = 8;
    p.skip = 6;
    p.when = engine::DateTime(2021, 2, 3, 4, 5, 6, engine::DateTimeKind::Utc);
    p.pair = {1, 2};
    p.pos = engine::Vector3(1, 2, 3);
    return p;
}

// The message and inner error of a serialization error thrown by `f`.
template <class F>
std::string PathMessage(F&& f) {
    // A different standard exception comes back with a prefix and a missing one as "no error", so
    // a failed comparison shows what happened instead.
    try {
        f();
    } catch (const SerializationException& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("not a serialization error: ") + e.what();
    }
    return "no error";
}

TEST(JSONObjectSerializerTest, WritesFieldsInOrderAndReadsThemBack) {
    JSONObjectSerializer s;
    const JSONObjectPtr json = s.ToJSON(MakeProfile());
    const std::string text = JSONObjectParser::print(json);
    // The float 0.1f is written in its short form and not with the extra digits of a double. The
    // enum is written as its number, the character as a UTF-8 string and the date with seven
    // decimals and a Z for UTC. The keys hidden and skip must not appear.
    EXPECT_EQ(text,
              "{\"id\":7,\"title\":\"hero\",\"items\":[{\"name\":\"sword\",\"count\":1},{\"name\":null,\"count\":2}],"
              "\"ratio\":0.1,\"big\":1E+300,\"on\":true,\"kind\":3,\"letter\":\"\xC3\xA9\",\"wide\":-5,\"maybe\":[4,5],"
              "\"secret\":9,\"when\":\"2021-02-03T04:05:06.0000000Z\",\"pair\":[1,2],"
              "\"pos\":{\"x\":1,\"y\":2,\"z\":3}}");
    JSONObjectSerializer r;
    Profile back = r.createFromJSON<Profile>(Parse(text));
    const Profile e = MakeProfile();
    EXPECT_EQ(back.id, e.id);
    EXPECT_EQ(back.title, e.title);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].name, e.items[0].name);
    EXPECT_EQ(back.items[1].name, std::nullopt);
    EXPECT_EQ(back.items[1].count, 2);
    EXPECT_EQ(back.ratio, e.ratio);
    EXPECT_EQ(back.big, e.big);
    EXPECT_TRUE(back.on);
    EXPECT_EQ(back.kind, Kind::Fancy);
    EXPECT_EQ(back.letter, e.letter);
    EXPECT_EQ(back.wide, -5);
    EXPECT_EQ(back.maybe, e.maybe);
    EXPECT_EQ(back.secret, 9);
    // Both members keep the default 0 instead of the 8 and 6 set by MakeProfile, as their keys are
    // not in the text.
    EXPECT_EQ(back.hidden, 0);
    EXPECT_EQ(back.skip, 0);
    EXPECT_EQ(back.when, e.when);
    EXPECT_EQ(back.pair, e.pair);
    EXPECT_TRUE(back.pos.Equals(e.pos));
}

TEST(JSONObjectSerializerTest, NonFiniteNumbersAreWrittenWithoutAToken) {
    JSONObjectSerializer s;
    for (float f : {std::nanf(""), INFINITY, -INFINITY}) {
        const JSONObjectPtr json = s.ToJSON(f);
        auto* n = dynamic_cast<JSONObject::JSONNumber*>(json.get());
        ASSERT_NE(n, nullptr);
        // With no number text stored, the printer falls back to null, and one bad value does not
        // make the document unreadable.
        EXPECT_FALSE(n->m_token.has_value());
        EXPECT_EQ(JSONObjectParser::print(json), "null");
    }
    const JSONObjectPtr nan = s.ToJSON(std::nan(""));
    auto* d = dynamic_cast<JSONObject::JSONNumber*>(nan.get());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->m_token.has_value());
    const JSONObjectPtr tenth = s.ToJSON(0.1f);
    auto* finite = dynamic_cast<JSONObject::JSONNumber*>(tenth.get());
    ASSERT_NE(finite, nullptr);
    EXPECT_EQ(finite->m_token, std::optional<std::string>("0.1"));
}

TEST(JSONObjectSerializerTest, ReadErrorsCarryTheMemberPath) {
    const std::string good = JSONObjectParser::print(JSONObjectSerializer().ToJSON(MakeProfile()));
    // Replaces the first occurrence in the valid text, so each case differs from it in one spot.
    // If the pattern is no longer there the check reports it, and replace then throws because npos
    // is out of range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // The path names the exact member, with an index for lists: the only null name belongs to the
    // second item, hence items[1]. A field that is missing is an error and does not fall back to
    // its default, and 7.5 is refused for an integer instead of being rounded.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {with("\"name\":null", "\"name\":5"), ".items[1].name value is not a string"},
        {with("\"on\":true", "\"on\":1"), ".on value is not a boolean"},
        {with("\"kind\":3", "\"kind\":\"Fancy\""), ".kind value is not a number"},
        {with("\"ratio\":0.1,", ""), ".ratio Field not found"},
        {with("\"letter\":\"\xC3\xA9\"", "\"letter\":\"\""), ".letter value is an empty string, not a character"},
        {with("\"maybe\":[4,5]", "\"maybe\":{}"), ".maybe value is not an array"},
        {with("\"id\":7", "\"id\":7.5"), ".id Input string was not in a correct format."},
    };
    for (const Case& c : cases) {
        JSONObjectSerializer r;
        EXPECT_EQ(PathMessage([&] { r.createFromJSON<Profile>(Parse(c.text)); }), c.message);
    }
    // A fixed-length array of another length is an argument error.
    JSONObjectSerializer r;
    try {
        r.createFromJSON<Profile>(Parse(with("\"pair\":[1,2]", "\"pair\":[1,2,3]")));
        FAIL();
    } catch (const SerializationException& e) {
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with the path.
        EXPECT_EQ(std::string(e.what()).rfind(".pair ", 0), 0u);
        EXPECT_THROW(std::rethrow_exception(e.Inner()), ArgumentException);
    }
}

TEST(JSONObjectSerializerTest, WritingAWideIntegerIsAnOverflowOnItsPath) {
    Profile p = MakeProfile();
    // 2 to the power of 40 is 1099511627776, far above the int32 limit of 2147483647, and whole
    // numbers are written as int32. The int64_t{1} is needed because shifting a plain int by 40
    // bits is undefined.
    p.wide = int64_t{1} << 40;
    JSONObjectSerializer s;
    try {
        s.ToJSON(p);
        FAIL();
    } catch (const SerializationException& e) {
        EXPECT_STREQ(e.what(), ".wide Value was either too large or too small for an Int32.");
        EXPECT_THROW(std::rethrow_exception(e.Inner()), OverflowException);
    }
}

TEST(JSONObjectSerializerTest, IdsShareOneObjectWhicheverIsReadFirst) {
    // The first text defines object 1 before the outer reference to it, the second one after it.
    for (const char* text : {
             R"({"v":0,"next":{"__serialRefID":1,"v":5,"next":null,"other":1},"other":1})",
             R"({"v":0,"other":1,"next":{"__serialRefID":1,"v":5,"next":null,"other":1}})",
         }) {
        JSONObjectSerializer r;
        const JSONObjectPtr doc = Parse(text);
        // Has to run before the read, so that an id met ahead of its definition can be resolved on
        // the spot.
        r.traverseForInternalId(doc);
        auto root = r.createFromJSON<std::shared_ptr<Node>>(doc);
        ASSERT_NE(root->next, nullptr) << text;
        EXPECT_EQ(root->next, root->other) << text;
        // The definition refers to itself, so the object must already be known under its id while
        // its own fields are still being read.
        EXPECT_EQ(root->next->other, root->next) << text;  // a cycle through an id
        EXPECT_EQ(root->next->v, 5) << text;
        root->next->other.reset();  // let the test's graph go
    }
}

// Cycles read through ids are freed: a failed read gives its graph back by
// itself, a read that succeeded once its holder unlinks it.
TEST(JSONObjectSerializerTest, CyclicGraphsAreFreedAfterAFailedReadAndByUnlink) {
    struct Case {
        const char* text;
        // In the failing rows a member has the wrong kind of value in a graph that already refers
        // back to itself. Plain reference counting would then leave nodes alive.
        bool fails;
    } cases[] = {
        {R"({"__serialRefID":1,"v":1,"next":1,"other":null})", false},
        {R"({"__serialRefID":1,"v":1,"next":1,"other":"x"})", true},
        {R"({"v":0,"next":{"__serialRefID":2,"v":5,"next":null,"other":2},"other":2})", false},
        {R"({"v":0,"other":{"__serialRefID":2,"v":5,"next":3,"other":2},"next":{"__serialRefID":3,"v":"y"}})", true},
    };
    for (const Case& c : cases) {
        const JSONObjectPtr doc = Parse(c.text);
        // Weak references watch the objects without keeping them alive.
        std::vector<std::weak_ptr<void>> made;
        {
            // The serializer lives in its own block, so that anything it still refers to is
            // released before the objects are checked.
            JSONObjectSerializer r;
            // Replaces the step that creates objects in order to record each one, while still
            // returning what the type itself would create.
            r.creatorCallback = [&made](const engine::Type& type) {
                std::shared_ptr<void> p = type.CreateShared();
                made.push_back(p);
                return p;
            };
            r.traverseForInternalId(doc);
            if (c.fails) {
                EXPECT_THROW(r.createFromJSON<std::shared_ptr<Node>>(doc), SerializationException) << c.text;
            } else {
                auto root = r.createFromJSON<std::shared_ptr<Node>>(doc);
                ASSERT_NE(root, nullptr);
                ASSERT_NE(root->next, nullptr) << c.text;
                // Breaks the links inside the graph and clears the holder passed to it.
                JSONObjectSerializer::Unlink(root);
                EXPECT_EQ(root, nullptr);
            }
        }
        // Guards the loop below: with an empty list it would pass without checking anything.
        ASSERT_FALSE(made.empty()) << c.text;
        for (const auto& w : made) EXPECT_TRUE(w.expired()) << c.text;
    }
}

TEST(JSONObjectSerializerTest, AnUnknownIdIsFilledByALaterDefinition) {
    JSONObjectSerializer r;
    // The ids are not collected beforehand here. The reference to 7 gets an object first, and the
    // later definition fills that same object, which is why next shows the value 3.
    auto root = r.createFromJSON<std::shared_ptr<Node>>(
        Parse(R"({"v":1,"next":7,"other":{"__serialRefID":7,"v":3,"next":null,"other":null}})"));
    ASSERT_NE(root->next, nullptr);
    EXPECT_EQ(root->next, root->other);
    EXPECT_EQ(root->next->v, 3);
}

TEST(JSONObjectSerializerTest, TypeNamesChooseOnlyRelatedTypes) {
    struct Case {
        const char* name;
        bool dog;
    } cases[] = {{"Dog", true}, {"jsontest::Dog", true}, {"Unrelated", false}, {"NoSuchType", false}, {"Animal", false}};
    // A short or a qualified name selects Dog. An unrelated or unknown name does not fail the
    // read: the object is created as the field's declared type, so legs is still filled and barks
    // is ignored.
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"pet":{"__objectType":")") + c.name + R"(","legs":4,"barks":2}})";
        JSONObjectSerializer r;
        // Choosing a type by its name in the text has to be switched on through this callback; the
        // serializer named plain below leaves it off.
        r.creatingTypeCallback = &JSONObjectSerializer::originalCreatingType;
        Owner o = r.createFromJSON<Owner>(Parse(text));
        ASSERT_NE(o.pet, nullptr) << c.name;
        EXPECT_EQ(o.pet->legs, 4) << c.name;
        auto* dog = dynamic_cast<Dog*>(o.pet.get());
        EXPECT_EQ(dog != nullptr, c.dog) << c.name;
        if (dog) EXPECT_EQ(dog->barks, 2);
        JSONObjectSerializer plain;  // the default callback ignores the name
        EXPECT_EQ(dynamic_cast<Dog*>(plain.createFromJSON<Owner>(Parse(text)).pet.get()), nullptr);
    }
}

// An id of an object of one type reaching a field of an unrelated type was
// stored into that field as it was.
TEST(JSONObjectSerializerTest, AnIdOfAnUnrelatedTypeIsAnInvalidCast) {
    JSONObjectSerializer r;
    try {
        // The first field creates a Node under id 1, then the second asks for the same id as an
        // Unrelated.
        r.createFromJSON<Mixed>(Parse(R"({"node":{"__serialRefID":1,"v":1,"next":null,"other":null},"other":1})"));
        FAIL();
    } catch (const SerializationException& e) {
        EXPECT_EQ(std::string(e.what()).rfind(".other ", 0), 0u);
        EXPECT_THROW(std::rethrow_exception(e.Inner()), InvalidCastException);
    }
}

// Reading recursed once per id of a chain (outside input), without bound.
TEST(JSONObjectSerializerTest, AChainOfIdsDeeperThanTheBoundIsAnError) {
    // Each node points to the next one by number, so the text itself is only two levels deep and
    // passes the parser's own limit. The depth arises only when the ids are followed.
    auto chain = [](int length) {
        std::string t = "[";
        for (int i = 1; i <= length; ++i) {
            if (i > 1) t += ",";
            t += R"({"__serialRefID":)" + std::to_string(i) + R"(,"v":)" + std::to_string(i) + R"(,"next":)" +
                 (i < length ? std::to_string(i + 1) : std::string("null")) + R"(,"other":null})";
        }
        return Parse(t + "]");
    };
    {
        JSONObjectSerializer r;
        r.traverseForInternalId(chain(50));
        // A bare number read as a Node pointer is taken as an id, so this starts at node 1 and
        // pulls in the rest of the chain.
        auto head = r.createFromJSON<std::shared_ptr<Node>>(JSONObject::CreateJSONNumber(1));
        int n = 0;
        for (Node* p = head.get(); p; p = p->next.get()) ++n;
        EXPECT_EQ(n, 50);
    }
    JSONObjectSerializer r;
    r.traverseForInternalId(chain(300));
    // With 300 links the read has to stop on the way, and the path then lists the steps taken from
    // the first node.
    const std::string message = PathMessage([&] { r.createFromJSON<std::shared_ptr<Node>>(JSONObject::CreateJSONNumber(1)); });
    EXPECT_EQ(message.rfind(".next.next.next", 0), 0u) << message;
    EXPECT_NE(message.find("nested deeper than 200 levels"), std::string::npos) << message;
}

// Writing a cycle never ended.
TEST(JSONObjectSerializerTest, WritingACycleIsAnErrorButSharingIsWrittenTwice) {
    auto a = std::make_shared<Node>();
    auto shared = std::make_shared<Node>();
    shared->v = 4;
    a->next = shared;
    a->other = shared;
    JSONObjectSerializer s;
    // Writing does not produce ids, so a node reached by two routes is written out in full both
    // times.
    EXPECT_EQ(JSONObjectParser::print(s.ToJSON(a)),
              R"({"v":0,"next":{"v":4,"next":null,"other":null},"other":{"v":4,"next":null,"other":null}})");
    shared->other = a;  // a cycle
    // The path ends at the link that closes the loop: from a through next to the shared node, and
    // from there through other back to a.
    EXPECT_EQ(PathMessage([&] { s.ToJSON(a); }), ".next.other the object is already on its own path (a cycle)");
    // Opens the loop again, so that both nodes can be freed at the end of the test.
    shared->other.reset();
    // A long chain without a cycle still stops at the depth bound.
    auto head = std::make_shared<Node>();
    Node* tail = head.get();
    // Each step hangs a new node on the tail and moves the tail to it, which gives 251 nodes in a
    // row.
    for (int i = 0; i < 250; ++i) tail = (tail->next = std::make_shared<Node>()).get();
    EXPECT_NE(PathMessage([&] { s.ToJSON(head); }).find("nested deeper than 200 levels"), std::string::npos);
    while (head) head = std::move(head->next);  // unlink iteratively
}

TEST(JSONObjectSerializerTest, TraverseKeepsTheFirstDefinition) {
    JSONObjectSerializer r;
    // Id 2 is defined twice, the second time deeper inside the document, and the earlier one wins.
    // The id given as the string "3" is not entered, so the table holds one entry.
    r.traverseForInternalId(Parse(R"([{"__serialRefID":2,"v":1},{"x":[{"__serialRefID":2,"v":9}]},{"__serialRefID":"3"}])"));
    ASSERT_EQ(r.internalIdToJSONTable.size(), 1u);
    EXPECT_EQ(r.internalIdToJSONTable.at(2)->GetField("v")->ni(), 1);
}

}  // namespace
