#pragma once
// engine::ResolveResourcePath — turns a name taken from content or code into
// a file path that stays inside its folder.
//
// Names of resources, tables, language files and streaming assets come from
// authored content and, through it, from downloaded bundles and server
// replies. A name must never reach a file outside the game's own folders, so
// every reader resolves it here, with the one rule the scene loader and the
// template loader keep:
//
//   refused   an empty name, a name holding ".." anywhere, an absolute name
//             (leading '/'), a name holding a NUL character
//   kept      any other name, joined to its folder
//
// ResolveResourcePath also adds ".txt" when the name has no extension, since
// text assets are named without it ("textres/lang_zh").

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// True when the name is relative and cannot climb out of the folder it is joined to.
bool IsContainedPath(std::string_view name);

// <folder>/<name>; none when the name is refused.
std::optional<std::filesystem::path> ResolveInsideFolder(const std::filesystem::path& folder, std::string_view name);

// <resources folder>/<name>, ".txt" added when the name has no extension;
// none when the name is refused.
std::optional<std::filesystem::path> ResolveResourcePath(std::string_view name);

}  // namespace engine
