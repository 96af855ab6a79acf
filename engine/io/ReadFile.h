#pragma once
// engine::ReadFile — reads a whole file into memory, telling a missing file
// apart from one that exists but cannot be read, since callers treat the two
// differently (a missing settings file is a first run, an unreadable one is
// an error worth logging).

#include <filesystem>
#include <string>

namespace engine {

enum class ReadStatus {
    Ok,        // contents hold the whole file
    NotFound,  // no file at that path
    Error,     // the path exists but could not be read (a folder, a pipe, no permission, I/O error)
};

// Reads the file's bytes into contents (cleared first). On Error, error (when
// given) receives a message naming the path and the cause.
ReadStatus ReadFile(const std::filesystem::path& path, std::string& contents, std::string* error = nullptr);

}  // namespace engine
