// Fuzzes the readers of the profile's owned records (characters in every
// record version and the legacy form, items, supporters, attribute sets).
// The first byte picks the record kind; the rest is the save text. A read
// either succeeds or raises the reader's errors (positioned text errors and
// "... not found" for missing definitions); a record that reads writes a
// text that reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/Inventory.h"
#include "tests/fuzz/FuzzProfile.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"

namespace {

// One profile with a character 1001 (default weapon 4001), items 4001 and
// 4002 and a supporter 3001, made once for the whole run.
struct World {
    engine::Application app;
    World() {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        auto* inv = go->AddComponent<Inventory>();
        fuzz_profile::AddDefinitions(*go, *inv);
    }
};

std::string Write(const ISaveSerializable& r) {
    SaveSerializer w;
    w.writeClassObject(r);
    return w.ToString();
}

template <class F>
std::string ReadAndWrite(const std::string& text, F&& reader) {
    SaveDeserializer d(text);
    const auto record = d.readClassObject(reader);
    return record ? Write(*record) : std::string();
}

template <class F>
void Check(const std::string& text, F&& reader) {
    std::string first;
    try {
        first = ReadAndWrite(text, reader);
    } catch (const SerializationException&) {
        return;
    } catch (const FormatException&) {
        return;  // a unique id read as text that is no 64-bit number cannot be written
    }
    if (first.empty()) return;
    if (ReadAndWrite(first, reader) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_profile::Kept<World>();
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
        case 0: Check(text, CharAttrib::LoadSaveStringA); break;
        case 1: Check(text, InvItemData::LoadSaveStringA); break;
        case 2: Check(text, SupporterAttrib::LoadSaveStringA); break;
        case 3: Check(text, UnitAttrib::LoadSaveStringA); break;
        default: Check(text, CharPrimaryAttrib::LoadSaveStringA); break;
    }
    return 0;
}
