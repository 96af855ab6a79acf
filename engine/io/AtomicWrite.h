#pragma once
// engine::AtomicWrite — replaces a file's contents all at once.
//
// The bytes go to a new temporary file in the same folder, which is flushed
// to disk (fsync) and then renamed over the target; the folder is synced so
// the rename itself survives a crash. A reader, or the game after a crash or
// power loss, sees either the old file or the complete new one, never a
// half-written one. On any failure the temporary file is removed, the old
// file is left as it was, and the call returns false with the cause.
// Missing parent folders are created.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class FileAccess {
    Shared,     // the usual permissions (0666 less the process umask)
    OwnerOnly,  // 0600: only the owner may read or write; for secrets
};

// When the folder is synced after the rename.
enum class FolderSync {
    Always,       // every write: the new contents survive a crash that follows the call
    WhenCreated,  // only when the file is new: replacing an existing file, a crash
                  // right after the call may bring back the previous (complete)
                  // contents, never a half-written file; it saves one disk flush
                  // per write, for files rewritten every frame they change
};
bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                 FileAccess access = FileAccess::Shared, FolderSync folderSync = FolderSync::Always);

// Renames `from` to `to` unless `to` exists, atomically where the file
// system allows (renameat2 with RENAME_NOREPLACE, else a hard link). 0 on
// success, else the errno (EEXIST when `to` is taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine
