// Malformed, truncated and oversized save texts: the reader answers each with
// its serialization error (or, for dates, the range error) and never with a
// crash, a hang, another error or a silent half-read.

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The text carries no field names, so LoadSaveStringA must read id, name and gems in exactly the
// order AppendSaveString writes them. A field added to one must be added at the same place in the
// other.
struct Slot : ISaveSerializable {
    int32_t id = 0;
    engine::Text name;
    std::vector<int32_t> gems;

    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeInt(id);
        s.writeString(name);
        s.writeNumArray(gems);
    }
    static std::shared_ptr<Slot> LoadSaveStringA(SaveDeserializer& d)
    {
        auto slot = std::make_shared<Slot>();
        slot->id = d.readInt();
        slot->name = d.readString();
        // A list that comes back without a value is stored as an empty vector, so after loading
        // the two can no longer be told apart.
        slot->gems = d.readIntArray(-1).value_or(std::vector<int32_t>{});
        return slot;
    }
};

// Holds the remaining kinds of value around a list of Slot records, so one text exercises nested
// records, lists and strings together. Its two methods depend on a shared field order, as those of
// Slot do.
struct Owner : ISaveSerializable {
    int64_t uid = 0;
    bool active = false;
    char16_t mark = u'a';
    engine::DateTime created;
    std::vector<std::shared_ptr<Slot>> slots;
    std::vector<engine::Text> names;

    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeLong(uid);
        s.writeBool(active);
        s.writeChar(mark);
        s.writeDateTimeSec(created);
        s.writeClassObjectArray(slots);
        s.writeStringArray(names);
    }
    static std::shared_ptr<Owner> LoadSaveStringA(SaveDeserializer& d)
    {
        auto o = std::make_shared<Owner>();
        o->uid = d.readLong();
        o->active = d.readBool();
        o->mark = d.readChar();
        o->created = d.readDateTimeSec();
        // Slot::LoadSaveStringA is handed over as the loader for the elements. It does not return
        // null itself, so a null entry in the result comes from the list reader meeting nil.
        o->slots = d.readClassObjectList(Slot::LoadSaveStringA).value_or(std::vector<std::shared_ptr<Slot>>{});
        // The 3 equals the number of names that SampleText writes.
        o->names = d.readStringArray(3).value_or(std::vector<engine::Text>{});
        return o;
    }
};

// Builds the same text on every call, with awkward content on purpose: a quote as the mark,
// separators and a two-byte letter inside names, a null name, a null slot, and a tab and a
// backslash that need escaping.
std::string SampleText()
{
    Owner owner;
    owner.uid = 10042;
    owner.active = true;
    owner.mark = u'"';
    owner.created = engine::DateTime(2023, 5, 6, 7, 8, 9, engine::DateTimeKind::Local);
    for (int i = 0; i < 3; ++i) {
        auto slot = std::make_shared<Slot>();
        slot->id = 20000 + i;
        // The comma, brace and bracket inside the name would end a value if the reader looked for
        // them within quotes. Slot 1 gets a null name instead, so both forms occur in one list.
        slot->name = i == 1 ? engine::Text() : engine::Text("s\xC3\xA9,{]" + std::to_string(i));
        slot->gems = {i, -i, 7};
        owner.slots.push_back(slot);
    }
    owner.slots.push_back(nullptr);
    owner.names = {engine::Text("a"), engine::Text(), engine::Text("\t\\")};
    SaveSerializer s;
    s.writeClassObject(owner);
    return s.ToString();
}

// Reads the whole sample schema; returns "" on success, else the error kind.
std::string ReadSample(const std::string& text)
{
    try {
        SaveDeserializer d(text);
        const auto owner = d.readClassObject(Owner::LoadSaveStringA);
        // A null owner gets its own result, so a text that reads as nil is not mistaken for a
        // fully read record.
        return owner ? "" : "null";
    } catch (const SerializationException&) {
        return "serialization";
    } catch (const ArgumentOutOfRangeException&) {
        return "range";
    }
}

TEST(SaveTextBadInputTest, TheSampleRoundTrips)
{
    const std::string text = SampleText();
    SaveDeserializer d(text);
    const auto owner = d.readClassObject(Owner::LoadSaveStringA);
    ASSERT_NE(owner, nullptr);
    // Nothing may be left over once the closing brace of the owner is read.
    EXPECT_TRUE(d.isEnd());
    EXPECT_EQ(owner->uid, 10042);
    EXPECT_EQ(owner->mark, u'"');
    // The date survives the trip exactly because it has no fraction of a second; writeDateTimeSec
    // keeps whole seconds only.
    EXPECT_EQ(owner->created, engine::DateTime(2023, 5, 6, 7, 8, 9));
    ASSERT_EQ(owner->slots.size(), 4u);
    EXPECT_EQ(owner->slots[0]->name, engine::Text("s\xC3\xA9,{]0"));
    EXPECT_EQ(owner->slots[1]->name, engine::Text());
    EXPECT_EQ(owner->slots[2]->gems, (std::vector<int32_t>{2, -2, 7}));
    EXPECT_EQ(owner->slots[3], nullptr);
    EXPECT_EQ(owner->names, (std::vector<engine::Text>{engine::Text("a"), engine::Text(), engine::Text("\t\\")}));
}

TEST(SaveTextBadInputTest, EveryTruncationIsASerializationError)
{
    const std::string text = SampleText();
    // The loop stops before the full length, so each text lacks at least the final closing brace,
    // and a cut of 0 tests the empty text.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        // Cutting inside a multi-byte letter leaves a broken one: still just a shorter text.
        EXPECT_EQ(ReadSample(text.substr(0, cut)), "serialization") << "cut at " << cut;
    }
}

TEST(SaveTextBadInputTest, ByteMutationsEndInSuccessOrTheDocumentedErrors)
{
    const std::string text = SampleText();
    // Structural characters, whitespace, the start of nil, number characters, a zero byte and two
    // bytes that break UTF-8 when placed alone. Each one replaces every position of the sample in
    // turn.
    const char replacements[] = {'"', '\\', ',', '{', '}', '[', ']', ' ', 'n', '-', '9', '\0', '\xFF', '\xE4'};
    int failures = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (char r : replacements) {
            std::string mutated = text;
            mutated[i] = r;
            const std::string result = ReadSample(mutated);
            // Success is allowed because some changes leave a valid text, such as one digit
            // becoming 9. The result null is not: one changed byte cannot turn the opening of the
            // record into nil.
            EXPECT_TRUE(result == "" || result == "serialization" || result == "range") << i << " " << result;
            failures += result.empty() ? 0 : 1;
        }
    }
    // Guards against a reader that accepts everything, which would pass all the checks in the
    // loop.
    EXPECT_GT(failures, 0);
}

TEST(SaveTextBadInputTest, OversizedInputIsReadOrRefusedWithoutBlowingUp)
{
    // A long string, a long list and a long run of whitespace.
    const std::string longText(1 << 20, 'x');
    SaveSerializer s;
    s.writeString(longText);
    std::vector<int32_t> many(200000);
    // The largest value is 199999 * 7919 = 1583792081, which still fits in int32_t, so the cast
    // loses nothing.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i * 7919);
    s.writeNumArray(many);
    std::string text = s.ToString();
    // The long string holds only the letter x, so the first bracket found is the start of the list
    // and the spaces land between the two values, not inside the string.
    text.insert(text.find('['), std::string(100000, ' '));

    SaveDeserializer d(text);
    EXPECT_EQ(d.readString(), engine::Text(longText));
    EXPECT_EQ(d.readIntList(), std::optional<std::vector<int32_t>>(many));
    EXPECT_TRUE(d.isEnd());

    // Counts far beyond the text, numbers far beyond their types, a lone giant token.
    EXPECT_EQ(ReadSample("{1,1,\"a\",0,[2147483647,{1,nil,[0]}],nil}"), "serialization");
    // The count promises over two billion elements but none follow, so the reader has to report an
    // error instead of relying on the count.
    EXPECT_THROW(SaveDeserializer("[2147483647]").readStringArray(-1), SerializationException);
    EXPECT_THROW(SaveDeserializer(std::string(100000, '9')).readLong(), SerializationException);
    // A bracket stands where the count of the list should be, and the long run of them must not
    // lead to deep recursion.
    EXPECT_THROW(SaveDeserializer(std::string(100000, '[')).readIntList(), SerializationException);
    EXPECT_THROW(SaveDeserializer("\"" + std::string(100000, 'a')).readString(), SerializationException);
    EXPECT_EQ(SaveDeserializer(std::string(100000, '"')).readString(), engine::Text("")) << "the first two quotes are an empty string";
}

TEST(SaveTextBadInputTest, RandomTextsNeverEscapeTheDocumentedErrors)
{
    // The fixed seed makes each run produce the same texts. Taking remainders of the raw generator
    // output, not a standard distribution, keeps them equal across standard libraries too.
    std::mt19937 rng(4242);
    const std::string alphabet = "0123456789-,{}[]\" \t\r\nnil\\xe";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t length = rng() % 60;
        for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        // The alphabet contains n, i and l, so a random text can begin with nil; that is why null
        // is accepted here but not in the mutation test.
        const std::string result = ReadSample(text);
        EXPECT_TRUE(result == "" || result == "null" || result == "serialization" || result == "range") << text;
    }
}

}  // namespace
