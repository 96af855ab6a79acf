// Fuzzes the reader of the profile record (line 3 of the save file) at
// every save version. The first byte picks the version (1 to 26); the rest
// is the record text. A read either succeeds or raises one of the engine's
// errors (positioned text errors, "... not found" for a missing definition,
// a date out of range), never anything else; a failed read leaves the
// profile as it was. A record that reads writes a text that reads back to
// the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "profile/Inventory.h"
#include "tests/fuzz/FuzzProfile.h"

namespace {

// One profile with a character 1001 (default weapon 4001), items 4001 and
// 4002 and a supporter 3001, made once for the whole run.
struct World {
    engine::Application app;
    Inventory* inv = nullptr;
    World() {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        fuzz_profile::AddDefinitions(*go, *inv);
        go->SetActive(true);
    }
};

// Reads the text into the profile; false when the reader refused it.
bool Read(Inventory& inv, const std::string& text, int32_t version) {
    inv.saveVersion = version;
    inv.isDailyEnterGame = false;  // a flag of the run: each read starts from a run that has not seen a new day
    SaveDeserializer d(text);
    d.saveVersion = version;
    try {
        inv.LoadSaveString(d);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = fuzz_profile::Kept<World>();
    if (size < 1) return 0;
    Inventory& inv = *world.inv;
    const int32_t version = 1 + data[0] % Inventory::SAVE_VERSION;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string before, after, first;
    if (!fuzz_profile::TryRecord(inv, before)) return 0;
    if (!Read(inv, text, version)) {
        // A refused record changes nothing.
        if (!fuzz_profile::TryRecord(inv, after) || after != before) std::abort();
        return 0;
    }
    if (!fuzz_profile::TryRecord(inv, first)) return 0;  // a unique id read as text that is no 64-bit number
    if (!Read(inv, first, Inventory::SAVE_VERSION)) std::abort();
    if (!fuzz_profile::TryRecord(inv, after) || after != first) std::abort();
    return 0;
}
