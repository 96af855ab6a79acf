#pragma once
// The file-info table of a delivery prefix ("ABManifest.csv"): a signed,
// TAB-separated list of the bundles the prefix offers.
//
//     NAME  REFERID  HASH  LENGTH  CRC  ENCLOSE  DEPEND      header (any order; the first three required)
//     staticdata  1  <32 hex>  1234  987654321  1            one row per bundle
//     prefab/units  3  <32 hex>  ...  2+1                    DEPEND: REFERIDs joined by "+"
//     (empty)  (empty)  <32 hex HMAC-MD5>                   the signature row
//
// The signature is the HMAC-MD5, keyed with the MD5 of the 16-byte key
// phrase, of the header line and every accepted row line, each as read
// without its terminator, concatenated. The reader feeds each accepted line
// to the HMAC as it reads it, in one pass.
//
// Any flag other than SUCCESS rejects the whole table: callers use nothing
// of a flagged table. Bundle names must be delivery names
// (engine::IsDeliveryBundleName); another name fails its row with
// GENERAL_EXCEPTION, so it never reaches a URL or a cache path. The reader
// takes outside text: every failure is a flag, never an exception.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"

namespace Zestrun {

// One bundle row (AssetBundleManager::AssetBundleFileInfo).
class AssetBundleFileInfo {
public:
    using Ptr = std::shared_ptr<AssetBundleFileInfo>;

    std::string assetBundleName;            // the bundle's name; the table's key
    std::optional<std::string> referId;     // the row's id for DEPEND; none after a duplicate
    int64_t fileLength = 0;                 // bytes of the file; 0 when not given
    uint32_t crc32 = 0;                     // CRC-32 of the file; 0 when not given
    int32_t encloseVersion = 0;             // 1 for an enclosed bundle; 0 when not given
    engine::Hash128 assetBundleHash;        // MD5 of the file

    const std::vector<Ptr>& dependencies() const { return m_dependencies; }
    // Sets the dependencies and forgets the cached names.
    void setDependencies(std::vector<Ptr> rows);
    // The dependencies' names in order, built on first read and kept.
    const std::vector<std::string>& dependencyNames() const;

private:
    friend class FileInfoTable;
    std::vector<Ptr> m_dependencies;                             // direct dependencies, in DEPEND order
    mutable std::optional<std::vector<std::string>> m_dependencyNames;  // cache of their names
};

// FileInfoError: flags a read may combine.
enum class FileInfoError : int32_t {
    SUCCESS = 0,
    BAD_HEADER = 1,          // no header line, or NAME, REFERID or HASH missing in it
    BAD_DEPENDENCY = 2,      // a DEPEND piece names no accepted row's REFERID
    FORMAT_EXCEPTION = 4,    // a LENGTH, CRC or ENCLOSE cell is not a decimal integer
    DUPLICATE_REFER_ID = 8,  // a row repeats an earlier REFERID
    GENERAL_EXCEPTION = 64,  // any other row failure (range, repeated NAME, bad name or hash)
    BAD_SIGNATURE = 128,     // no signature row, or a signature that differs
};
inline FileInfoError operator|(FileInfoError a, FileInfoError b) {
    return static_cast<FileInfoError>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(FileInfoError value, FileInfoError flag) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}
// "SUCCESS", or the set flags' names in ascending value order joined by ", ".
std::string FileInfoErrorText(FileInfoError flags);

struct FileInfoReadResult;
FileInfoReadResult ReadFileInfoTable(std::string_view text, const std::string& keyPhrase);

// A read table: rows in file order and by name.
class FileInfoTable {
public:
    FileInfoTable() = default;
    // Rows may depend on each other in a cycle: the table keeps each row's
    // dependency names and lets go of the links, so no cycle outlives it.
    ~FileInfoTable();
    FileInfoTable(const FileInfoTable&) = delete;
    FileInfoTable& operator=(const FileInfoTable&) = delete;

    std::vector<AssetBundleFileInfo::Ptr> rows;                      // accepted rows, in file order

    // The row of that bundle name, or none.
    AssetBundleFileInfo::Ptr Find(std::string_view name) const;
    // Whether the named bundle lies on a cycle of DEPEND links (it can reach
    // itself through its dependencies).
    bool LiesOnDependencyCycle(std::string_view name) const;

private:
    friend FileInfoReadResult ReadFileInfoTable(std::string_view text, const std::string& keyPhrase);
    // The rows by name: an open-addressed table of row positions + 1 (0 is
    // an empty slot), a power of two at least twice the rows, probed
    // linearly from the name's hash. One allocation for the whole table; the
    // names compared are the rows' own (not changed once read).
    std::vector<uint32_t> m_NameSlots;
    // The slot holding `name`, or the empty slot where it would go; kNoSlot
    // when every slot holds another name.
    size_t NameSlot(std::string_view name) const;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
};

struct FileInfoReadResult {
    std::shared_ptr<FileInfoTable> table;  // handed back even when flags are set
    FileInfoError flags = FileInfoError::SUCCESS;
};

// The table's file name, "ABManifest.csv".
std::string GetFileInfoFileName();

// Reads a table. `keyPhrase` is the 16-byte phrase whose MD5 keys the HMAC.
FileInfoReadResult ReadFileInfoTable(std::string_view text, const std::string& keyPhrase);

// The signature text (32 upper-case hex digits) of a signed text's lines, as
// the reader computes it; for the tools that write tables.
std::string SignFileInfoLines(const std::vector<std::string>& lines, const std::string& keyPhrase);

}  // namespace Zestrun
