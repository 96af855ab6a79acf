// Fuzzes the save text reader. The first byte seeds the sequence of typed
// reads; the rest is the text. Every read either succeeds or raises the
// reader's documented errors; anything else escapes and is reported. A
// second pass checks that any string written and read back comes out as its
// UTF-8-cleaned self.

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "foundation/text/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A tiny deterministic generator for the choice of reads.
struct Choices {
    uint32_t state;
    uint32_t Next(uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

void ReadSome(SaveDeserializer& d, Choices& c, int depth);

void ReadOne(SaveDeserializer& d, Choices& c, int depth)
{
    const int32_t size = static_cast<int32_t>(c.Next(7)) - 1;
    switch (c.Next(18)) {
    case 0: d.readBool(); break;
    case 1: d.readChar(); break;
    case 2: d.readString(); break;
    case 3: d.readInt(); break;
    case 4: d.readLong(); break;
    case 5: d.readUInt(); break;
    case 6: d.readFloat(); break;
    case 7: d.readDouble(); break;
    case 8: d.readDateTimeSec(); break;
    case 9: d.readIntArray(size); break;
    case 10: d.readNumArray<int32_t>(size); break;
    case 11: d.readStringArray(size); break;
    case 12: d.readIntList(); break;
    case 13: d.readStringList(); break;
    case 14: d.readNumList<int64_t>(); break;
    case 15:
        if (depth < 6) d.readClassObject([&](SaveDeserializer& r) { ReadSome(r, c, depth + 1); return 1; });
        break;
    case 16:
        if (depth < 6) d.readClassObjectList([&](SaveDeserializer& r) { ReadSome(r, c, depth + 1); return 1; });
        break;
    default:
        if (depth < 6) d.readClassObjectArray([&](SaveDeserializer& r) { ReadSome(r, c, depth + 1); return 1; }, size);
        break;
    }
}

void ReadSome(SaveDeserializer& d, Choices& c, int depth)
{
    const uint32_t count = c.Next(5);
    for (uint32_t i = 0; i < count; ++i) ReadOne(d, c, depth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Choices choices{data[0]};
    SaveDeserializer reader(text);
    try {
        for (int i = 0; i < 64 && !reader.isEnd(); ++i) ReadOne(reader, choices, 0);
    } catch (const SerializationException&) {
    } catch (const ArgumentOutOfRangeException&) {
    }
    if (reader.cPos < 0 || reader.cPos > reader.sLen) std::abort();

    SaveSerializer writer;
    writer.writeString(text);
    writer.writeInt(static_cast<int32_t>(size));
    SaveDeserializer back(writer.ToString());
    const engine::Text read = back.readString();
    if (!read || *read != Utf16::FromUtf16(Utf16::ToUtf16(text))) std::abort();
    if (back.readInt() != static_cast<int32_t>(size) || !back.isEnd()) std::abort();
    return 0;
}
