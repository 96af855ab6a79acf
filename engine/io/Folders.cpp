/*
 * Works out the game's folders from one shared set of overrides, in which an empty path means the
 * default. Setters only store a path and getters build the result on every call, so a changed
 * content root also moves the resources and the default streaming folder. ApplyArguments goes
 * through the same setters. Nothing here creates a folder or checks that it exists.
 */
#include "engine/io/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

struct FolderSettings {
    std::filesystem::path streamingRoot; // empty: <content root>/streaming
    std::filesystem::path contentRoot;   // empty: the default "content"
    std::filesystem::path dataOverride;  // empty: the user's data folder
};

// Built on the first call, so a setter used during another file's static initialisation still
// finds it ready.
FolderSettings& Settings() {
    static FolderSettings s;
    return s;
}

// An unset, empty or relative XDG_DATA_HOME is passed over, and an empty HOME counts as unset.
std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "brawlden";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        // The password database stands in for HOME; pw_dir points into storage that a later
        // getpwuid call may overwrite, so it is copied into a path straight away.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    }
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "brawlden";
    return std::filesystem::path("brawlden-data");
}

}  // namespace

std::filesystem::path Folders::ContentRoot() {
    const FolderSettings& s = Settings();
    return s.contentRoot.empty() ? std::filesystem::path("content") : s.contentRoot;
}

void Folders::SetContentRoot(const std::filesystem::path& root) { Settings().contentRoot = root; }

std::filesystem::path Folders::ResourcesPath() { return ContentRoot() / "resources"; }

std::filesystem::path Folders::StreamingAssetsPath() {
    const FolderSettings& s = Settings();
    return s.streamingRoot.empty() ? ContentRoot() / "streaming" : s.streamingRoot;
}

void Folders::SetStreamingAssetsPath(const std::filesystem::path& folder) { Settings().streamingRoot = folder; }

std::filesystem::path Folders::PersistentDataPath() {
    const FolderSettings& s = Settings();
    return s.dataOverride.empty() ? UserDataFolder() : s.dataOverride;
}

void Folders::SetPersistentDataPath(const std::filesystem::path& folder) { Settings().dataOverride = folder; }

// Options take effect as they are met: the last of a repeated option wins, and those before a
// failing one stay applied.
bool Folders::ApplyArguments(const std::vector<std::string>& arguments, std::string* error) {
    struct Option {
        std::string_view name;
        void (*apply)(const std::filesystem::path&);
    };
    static constexpr Option kOptions[] = {{"--data-dir", &Folders::SetPersistentDataPath},
                                          {"--content-root", &Folders::SetContentRoot},
                                          {"--streaming-root", &Folders::SetStreamingAssetsPath}};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        for (const Option& option : kOptions) {
            std::string_view value;
            if (argument == option.name) {
                if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                    if (error) *error = std::string(option.name) + " needs a folder";
                    return false;
                }
                // Stepping i past the value keeps the outer loop from reading it as an option.
                value = arguments[++i];
            } else if (argument.size() > option.name.size() && argument.substr(0, option.name.size()) == option.name &&
                       argument[option.name.size()] == '=') {
                // For "--data-dir=/tmp/x" the name has 10 characters, '=' is at index 10 and the
                // value starts at 11. Without the '=' test "--data-dirs" would match too.
                value = argument.substr(option.name.size() + 1);
                if (value.empty()) {
                    if (error) *error = std::string(option.name) + " needs a folder";
                    return false;
                }
            } else {
                continue;
            }
            option.apply(std::filesystem::path(value));
            break;
        }
    }
    return true;
}

void Folders::Reset() { Settings() = FolderSettings{}; }

}  // namespace engine
