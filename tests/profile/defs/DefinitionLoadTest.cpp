/*
 * Writes small resource files to a temporary directory and loads them through the content loader,
 * to check that range errors in definitions stop the load with a useful message. Each case
 * supplies one component and its fields; an empty message marks a case that must load. The loader
 * has to be installed before the first TryLoad.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/SupporterInfo.h"

namespace {

// Definitions whose rarities lie outside the tables they index are refused
// when their file loads, naming the file and the component.
TEST(DefinitionLoad, RaritiesOutsideTheTablesAreRefused) {
    // The process id separates test processes running side by side, and the counter separates
    // repeated runs inside one process.
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bd_defs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir / "resources");
    engine::Application app;
    engine::ContentLoader loader(dir.string());
    loader.Install();
    struct Case {
        const char* component;
        const char* fields;
        const char* message;  // empty: loads
    };
    // Values on both sides of a limit are tried: 7 loads and 8 is refused for a character's
    // rarity. The NPC case leaves maxRare out, and its message shows it as 0.
    const Case cases[] = {
        {"CharInfo", R"("charInfoId": 1001, "initRare": 2, "maxRare": 7)", ""},
        {"CharInfo", R"("charInfoId": 1001, "initRare": 2, "maxRare": 8)", "charInfo 1001: rarities 2 and 8 must lie in 0..7"},
        {"NPCInfo", R"("charInfoId": 2001, "initRare": -1)", "charInfo 2001: rarities -1 and 0"},
        {"SupporterInfo", R"("charInfoId": 3001, "rare": 6)", "supporterInfo 3001: rarity 6 must lie in 0..5"},
        {"SupporterInfo", R"("charInfoId": 3001, "rare": 5, "defaultQuality": 9)", "quality 9 in 0..7"},
        {"InvItemInfo", R"("itemId": 4001, "rare": 12)", "InvItemInfo 4001: rarity 12 must lie in 0..7"},
        {"InvItemInfo", R"("itemId": 4001, "rare": 7)", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new name for each case means that no load can be answered by an earlier case's file.
        const std::string name = "Def" + std::to_string(n++);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before TryLoad reads it.
        std::ofstream(dir / "resources" / (name + ".json"))
            << R"({"objects": [{"name": "D", "components": [{"type": ")" << c.component << R"(", "fields": {)" << c.fields
            << "}}]}]}";
        std::string error;
        engine::GameObject* loaded = engine::Resources::TryLoad(name, error);
        if (!*c.message) {
            EXPECT_NE(loaded, nullptr) << error;
            continue;
        }
        EXPECT_EQ(loaded, nullptr);
        // The error must lead to the spot: the file name, then a JSON pointer to the component's
        // fields.
        EXPECT_NE(error.find(name + ".json: /objects/0/components/0/fields: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
