/*
 * Checks a name as plain text, without touching the disk, and only then joins it to its folder.
 */
#include "engine/io/ResourcePath.h"

#include "engine/io/Folders.h"

namespace engine {

bool IsContainedPath(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> ResolveInsideFolder(const std::filesystem::path& folder, std::string_view name) {
    if (!IsContainedPath(name)) return std::nullopt;
    return folder / std::filesystem::path(std::string(name));
}

std::optional<std::filesystem::path> ResolveResourcePath(std::string_view name) {
    std::optional<std::filesystem::path> path = ResolveInsideFolder(Folders::ResourcesPath(), name);
    // Only the last path component counts: "v1.2/names" gains ".txt", while "lang.zh" already has
    // the extension ".zh" and stays as it is.
    if (path && !std::filesystem::path(std::string(name)).has_extension()) *path += ".txt";
    return path;
}

}  // namespace engine
