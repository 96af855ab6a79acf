#include "assets/bundles/FileInfoTable.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_set>

#include "engine/core/errors/Exceptions.h"

namespace Zestrun {

void AssetBundleFileInfo::setDependencies(std::vector<Ptr> rows) {
    m_dependencies = std::move(rows);
    m_dependencyNames.reset();
}

const std::vector<std::string>& AssetBundleFileInfo::dependencyNames() const {
    if (!m_dependencyNames) {
        std::vector<std::string> names;
        names.reserve(m_dependencies.size());
        for (const auto& row : m_dependencies) names.push_back(row->assetBundleName);
        m_dependencyNames = std::move(names);
    }
    return *m_dependencyNames;
}

std::string FileInfoErrorText(FileInfoError flags) {
    static const std::pair<FileInfoError, const char*> kNames[] = {
        {FileInfoError::BAD_HEADER, "BAD_HEADER"},
        {FileInfoError::BAD_DEPENDENCY, "BAD_DEPENDENCY"},
        {FileInfoError::FORMAT_EXCEPTION, "FORMAT_EXCEPTION"},
        {FileInfoError::DUPLICATE_REFER_ID, "DUPLICATE_REFER_ID"},
        {FileInfoError::GENERAL_EXCEPTION, "GENERAL_EXCEPTION"},
        {FileInfoError::BAD_SIGNATURE, "BAD_SIGNATURE"},
    };
    if (flags == FileInfoError::SUCCESS) return "SUCCESS";
    std::string text;
    for (const auto& [flag, name] : kNames) {
        if (!HasFlag(flags, flag)) continue;
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

FileInfoTable::~FileInfoTable() {
    for (const auto& row : rows) row->dependencyNames();
    for (const auto& row : rows) row->m_dependencies.clear();
}

size_t FileInfoTable::NameSlot(std::string_view name) const {
    // At most one pass over the slots: a table with no empty slot left
    // (never so when sized by the rows read) must not make a lookup loop.
    const size_t mask = m_NameSlots.size() - 1;
    size_t slot = std::hash<std::string_view>{}(name) & mask;
    for (size_t probes = 0; probes < m_NameSlots.size(); ++probes, slot = (slot + 1) & mask)
        if (m_NameSlots[slot] == 0 || rows[m_NameSlots[slot] - 1]->assetBundleName == name) return slot;
    return kNoSlot;
}

AssetBundleFileInfo::Ptr FileInfoTable::Find(std::string_view name) const {
    if (m_NameSlots.empty()) return nullptr;
    const size_t slot = NameSlot(name);
    if (slot == kNoSlot) return nullptr;
    const uint32_t entry = m_NameSlots[slot];
    return entry == 0 ? nullptr : rows[entry - 1];
}

bool FileInfoTable::LiesOnDependencyCycle(std::string_view name) const {
    const auto start = Find(name);
    if (!start) return false;
    std::unordered_set<const AssetBundleFileInfo*> seen;
    std::vector<const AssetBundleFileInfo*> stack;
    for (const auto& d : start->dependencies()) stack.push_back(d.get());
    while (!stack.empty()) {
        const AssetBundleFileInfo* row = stack.back();
        stack.pop_back();
        if (row == start.get()) return true;
        if (!seen.insert(row).second) continue;
        for (const auto& d : row->dependencies()) stack.push_back(d.get());
    }
    return false;
}

std::string GetFileInfoFileName() { return std::string("ABManifest") + ".csv"; }

namespace {

// HMAC-MD5 fed line by line, keyed with the MD5 of the phrase.
class HmacMd5 {
public:
    explicit HmacMd5(const std::string& keyPhrase) {
        unsigned char key[16];
        unsigned int length = 0;
        EVP_Digest(keyPhrase.data(), keyPhrase.size(), key, &length, EVP_md5(), nullptr);
        static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (mac == nullptr) throw InvalidOperationException("HMAC is not available");
        m_Ctx = EVP_MAC_CTX_new(mac);
        m_Buffer.reserve(kBuffer);
        char digest[] = "MD5";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
        if (m_Ctx == nullptr || EVP_MAC_init(m_Ctx, key, sizeof key, params) != 1)
            throw InvalidOperationException("HMAC-MD5 is not available");
    }
    ~HmacMd5() { EVP_MAC_CTX_free(m_Ctx); }
    HmacMd5(const HmacMd5&) = delete;
    HmacMd5& operator=(const HmacMd5&) = delete;

    // Lines are gathered into a buffer and fed in large pieces: the MAC's
    // per-call cost would otherwise outweigh a short line's bytes.
    void Update(std::string_view line) {
        if (m_Buffer.size() + line.size() > kBuffer) Flush();
        if (line.size() > kBuffer) {
            EVP_MAC_update(m_Ctx, reinterpret_cast<const unsigned char*>(line.data()), line.size());
            return;
        }
        m_Buffer.append(line);
    }
    // 32 upper-case hex digits.
    std::string Final() {
        Flush();
        unsigned char out[16];
        size_t length = 0;
        EVP_MAC_final(m_Ctx, out, &length, sizeof out);
        static const char kHex[] = "0123456789ABCDEF";
        std::string text(32, '0');
        for (size_t i = 0; i < 16; ++i) {
            text[2 * i] = kHex[out[i] >> 4];
            text[2 * i + 1] = kHex[out[i] & 0x0f];
        }
        return text;
    }

private:
    static constexpr size_t kBuffer = 64 * 1024;
    void Flush() {
        if (m_Buffer.empty()) return;
        EVP_MAC_update(m_Ctx, reinterpret_cast<const unsigned char*>(m_Buffer.data()), m_Buffer.size());
        m_Buffer.clear();
    }

    EVP_MAC_CTX* m_Ctx = nullptr;  // the running HMAC
    std::string m_Buffer;          // accepted lines not yet fed
};

// Lines end at LF, CR or CR LF; the last may have no terminator.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_Text(text) {}
    bool Next(std::string_view& line) {
        if (m_Pos >= m_Text.size()) return false;
        // Two block scans (the LF, then a CR before it) instead of
        // find_first_of, which tests each byte against the set in turn. The
        // LF found is kept until the reader passes it, so lines ended by CR
        // alone do not scan the rest of the text once each.
        const char* const begin = m_Text.data() + m_Pos;
        if (!m_LfKnown || m_Lf < m_Pos) {
            const void* lf = std::memchr(begin, '\n', m_Text.size() - m_Pos);
            m_Lf = lf ? static_cast<size_t>(static_cast<const char*>(lf) - m_Text.data()) : m_Text.size();
            m_LfKnown = true;
        }
        const size_t lineEnd = m_Lf - m_Pos;
        const void* cr = std::memchr(begin, '\r', lineEnd);
        const size_t end = m_Pos + (cr ? static_cast<size_t>(static_cast<const char*>(cr) - begin) : lineEnd);
        if (end == m_Text.size()) {
            line = m_Text.substr(m_Pos);
            m_Pos = m_Text.size();
            return true;
        }
        line = m_Text.substr(m_Pos, end - m_Pos);
        m_Pos = end + 1;
        if (m_Text[end] == '\r' && m_Pos < m_Text.size() && m_Text[m_Pos] == '\n') ++m_Pos;
        return true;
    }

private:
    std::string_view m_Text;  // the whole text
    size_t m_Pos = 0;         // start of the next line
    size_t m_Lf = 0;          // the first LF at or after the last search (the text's size: none)
    bool m_LfKnown = false;   // m_Lf was searched for
};

// Cells are short: one pass over the bytes beats a search call per cell.
void Split(std::string_view line, char separator, std::vector<std::string_view>& cells) {
    cells.clear();
    const char* const data = line.data();
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (data[i] != separator) continue;
        cells.emplace_back(data + start, i - start);
        start = i + 1;
    }
    cells.emplace_back(data + start, line.size() - start);
}

// The smallest power of two at least twice `count` (and at least 16): the
// size of an open-addressed slot table that stays at most half full.
size_t SlotCount(size_t count) {
    size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
}

// Why a row failed: the flag it sets.
struct RowFailure {
    FileInfoError flag;
};

// A decimal integer cell of type T: optional sign, digits only.
// Not such a text: FORMAT_EXCEPTION; outside T: GENERAL_EXCEPTION.
template <class T>
T ParseNumber(std::string_view cell) {
    std::string_view digits = cell;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw RowFailure{FileInfoError::FORMAT_EXCEPTION};
    for (char c : digits)
        if (c < '0' || c > '9') throw RowFailure{FileInfoError::FORMAT_EXCEPTION};
    // Read as a wide magnitude, then fit into T.
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
    if (negative) {
        if (magnitude == 0) return 0;
        if constexpr (std::is_unsigned_v<T>) {
            throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
        } else {
            const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<T>::max()) + 1;
            if (magnitude > limit) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            return static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
        }
    }
    if (magnitude > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
    return static_cast<T>(magnitude);
}

}  // namespace

std::string SignFileInfoLines(const std::vector<std::string>& lines, const std::string& keyPhrase) {
    HmacMd5 hmac(keyPhrase);
    for (const auto& line : lines) hmac.Update(line);
    return hmac.Final();
}

FileInfoReadResult ReadFileInfoTable(std::string_view text, const std::string& keyPhrase) {
    FileInfoReadResult result;
    result.table = std::make_shared<FileInfoTable>();
    FileInfoTable& table = *result.table;
    // Accepted rows' REFERIDs (views into `text`, by row index) and an
    // open-addressed slot table of the first row of each (row index + 1;
    // 0 is empty). The accepted rows' DEPEND cells are resolved against
    // them once every row is read.
    std::vector<std::string_view> referIds;
    std::vector<uint32_t> referSlots;
    std::vector<std::pair<size_t, std::string_view>> pendingDepends;
    std::optional<std::string_view> signature;
    int flags = 0;
    HmacMd5 hmac(keyPhrase);

    // Room for every line as the reader ends them (LF, CR or CR LF),
    // counted by a first pass of the same reader: the row block and both
    // slot tables are sized from it, so no line end can yield more rows
    // than there is room for.
    std::string_view line;
    size_t lineCount = 0;
    for (LineReader counter(text); counter.Next(line);) ++lineCount;
    lineCount = std::max<size_t>(lineCount, 1);
    table.rows.reserve(lineCount);
    table.m_NameSlots.assign(SlotCount(lineCount), 0);
    referIds.reserve(lineCount);
    referSlots.assign(SlotCount(lineCount), 0);
    const size_t referMask = referSlots.size() - 1;
    auto referSlot = [&](std::string_view id) {
        size_t slot = std::hash<std::string_view>{}(id) & referMask;
        while (referSlots[slot] != 0 && referIds[referSlots[slot] - 1] != id) slot = (slot + 1) & referMask;
        return slot;
    };
    pendingDepends.reserve(lineCount);
    std::shared_ptr<AssetBundleFileInfo[]> block;  // the rows' records, made at the first accepted row
    LineReader lines(text);
    if (!lines.Next(line)) {
        result.flags = FileInfoError::BAD_HEADER;
        return result;
    }
    std::vector<std::string_view> cells;
    Split(line, '\t', cells);
    int nameCol = -1, referCol = -1, hashCol = -1, lengthCol = -1, crcCol = -1, encloseCol = -1, dependCol = -1;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const std::string_view c = cells[static_cast<size_t>(i)];
        int* target = c == "NAME" ? &nameCol
                      : c == "REFERID" ? &referCol
                      : c == "HASH" ? &hashCol
                      : c == "LENGTH" ? &lengthCol
                      : c == "CRC" ? &crcCol
                      : c == "ENCLOSE" ? &encloseCol
                      : c == "DEPEND" ? &dependCol
                      : nullptr;
        if (target != nullptr && *target < 0) *target = i;
    }
    hmac.Update(line);
    if (nameCol < 0 || referCol < 0 || hashCol < 0) {
        result.flags = FileInfoError::BAD_HEADER;
        return result;
    }
    const size_t required = static_cast<size_t>(std::max({nameCol, referCol, hashCol})) + 1;
    auto has = [&](int column) { return column >= 0 && static_cast<size_t>(column) < cells.size(); };

    while (lines.Next(line)) {
        Split(line, '\t', cells);
        if (cells.size() < required) continue;
        const std::string_view name = cells[static_cast<size_t>(nameCol)];
        if (name.empty()) {
            signature = cells[static_cast<size_t>(hashCol)];
            continue;
        }
        try {
            if (!engine::IsDeliveryBundleName(name)) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            // Every cell is checked before the row is allocated: a failing
            // row costs no allocation, an accepted one its record and its
            // name (and later its dependency list).
            const std::string_view referId = cells[static_cast<size_t>(referCol)];
            const auto hash = engine::Hash128::Parse(cells[static_cast<size_t>(hashCol)]);
            if (!hash) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            const int64_t fileLength = has(lengthCol) ? ParseNumber<int64_t>(cells[static_cast<size_t>(lengthCol)]) : 0;
            const uint32_t crc = has(crcCol) ? ParseNumber<uint32_t>(cells[static_cast<size_t>(crcCol)]) : 0;
            const int32_t enclose =
                has(encloseCol) ? ParseNumber<int32_t>(cells[static_cast<size_t>(encloseCol)]) : 0;
            const size_t nameSlot = table.NameSlot(name);
            if (nameSlot == FileInfoTable::kNoSlot || table.m_NameSlots[nameSlot] != 0)
                throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            // Records live in one block shared by the table's rows (each
            // row's pointer aliases its slot), so a row costs no allocation
            // of its own; the block goes with the last row held anywhere.
            if (!block) block = std::make_shared<AssetBundleFileInfo[]>(lineCount);
            AssetBundleFileInfo::Ptr row(block, &block[table.rows.size()]);
            row->assetBundleName.assign(name);
            row->referId.emplace(referId);
            row->assetBundleHash = *hash;
            row->fileLength = fileLength;
            row->crc32 = crc;
            row->encloseVersion = enclose;
            const size_t index = table.rows.size();
            // A repeated REFERID keeps its first row (file order); the later
            // rows lose theirs.
            referIds.push_back(referId);
            const size_t idSlot = referSlot(referId);
            if (referSlots[idSlot] == 0) {
                referSlots[idSlot] = static_cast<uint32_t>(index + 1);
            } else {
                flags |= static_cast<int>(FileInfoError::DUPLICATE_REFER_ID);
                row->referId.reset();
            }
            if (has(dependCol) && !cells[static_cast<size_t>(dependCol)].empty())
                pendingDepends.emplace_back(index, cells[static_cast<size_t>(dependCol)]);
            table.m_NameSlots[nameSlot] = static_cast<uint32_t>(index + 1);
            table.rows.push_back(std::move(row));
            hmac.Update(line);
        } catch (const RowFailure& failure) {
            flags |= static_cast<int>(failure.flag);
        }
    }

    const std::string computed = hmac.Final();
    bool signatureMatches = signature && signature->size() == computed.size();
    if (signatureMatches) {
        for (size_t i = 0; i < computed.size(); ++i) {
            const char a = (*signature)[i];
            const char lower = (a >= 'a' && a <= 'f') ? static_cast<char>(a - 'a' + 'A') : a;
            if (lower != computed[i]) signatureMatches = false;
        }
    }
    if (!signatureMatches) flags |= static_cast<int>(FileInfoError::BAD_SIGNATURE);

    std::vector<std::string_view> pieces;
    // Only accepted rows wait here: a failed row gets no links (it could
    // close a cycle nothing would break).
    for (const auto& [index, cell] : pendingDepends) {
        Split(cell, '+', pieces);
        std::vector<AssetBundleFileInfo::Ptr> dependencies;
        dependencies.reserve(pieces.size());
        for (std::string_view piece : pieces) {
            if (const uint32_t entry = referSlots[referSlot(piece)]; entry != 0)
                dependencies.push_back(table.rows[entry - 1]);
            else
                flags |= static_cast<int>(FileInfoError::BAD_DEPENDENCY);
        }
        table.rows[index]->setDependencies(std::move(dependencies));
    }
    result.flags = static_cast<FileInfoError>(flags);
    return result;
}

}  // namespace Zestrun
