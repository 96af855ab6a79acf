#include "assets/bundles/FileInfoTable.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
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

namespace {

// The slot tables' hash of a name or REFERID: eight bytes a step, mixed by
// multiplies, so a short cell costs a few instructions and no library call.
// The reader and the table's lookups use the same function, so the name
// slots built while reading are the table's own.
size_t CellHash(std::string_view cell) {
    const auto* p = reinterpret_cast<const unsigned char*>(cell.data());
    size_t n = cell.size();
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (n * 0xff51afd7ed558ccdull);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(p[i]) << (8 * i);
    // A full 64-bit finalizer: the slots take the low bits, and without it
    // names that differ in their last bytes cluster there.
    h ^= tail;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return static_cast<size_t>(h ^ (h >> 33));
}

}  // namespace

size_t FileInfoTable::NameSlot(std::string_view name) const {
    // At most one pass over the slots: a table with no empty slot left
    // (never so when sized by the rows read) must not make a lookup loop.
    const size_t mask = m_NameSlots.size() - 1;
    size_t slot = CellHash(name) & mask;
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
        char digest[] = "MD5";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
        if (m_Ctx == nullptr || EVP_MAC_init(m_Ctx, key, sizeof key, params) != 1)
            throw InvalidOperationException("HMAC-MD5 is not available");
    }
    ~HmacMd5() { EVP_MAC_CTX_free(m_Ctx); }
    HmacMd5(const HmacMd5&) = delete;
    HmacMd5& operator=(const HmacMd5&) = delete;

    // Lines are gathered into a buffer and fed in large pieces: the MAC's
    // per-call cost would otherwise outweigh a short line's bytes. The
    // buffer is small enough to stay in the first-level caches between the
    // copy and the MAC's read of it, and needs no allocation.
    void Update(std::string_view line) {
        if (m_Used + line.size() > kBuffer) Flush();
        if (line.size() > kBuffer) {
            EVP_MAC_update(m_Ctx, reinterpret_cast<const unsigned char*>(line.data()), line.size());
            return;
        }
        std::memcpy(m_Buffer + m_Used, line.data(), line.size());
        m_Used += line.size();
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
    static constexpr size_t kBuffer = 16 * 1024;
    void Flush() {
        if (m_Used == 0) return;
        EVP_MAC_update(m_Ctx, reinterpret_cast<const unsigned char*>(m_Buffer), m_Used);
        m_Used = 0;
    }

    EVP_MAC_CTX* m_Ctx = nullptr;  // the running HMAC
    char m_Buffer[kBuffer];        // accepted lines not yet fed
    size_t m_Used = 0;             // bytes of m_Buffer in use
};

// The text's lines split into TAB-separated cells, in one pass over the
// bytes: a line ends at LF, CR or CR LF, the last may have no terminator.
// Where SSE2 is there (every x86-64), 16 bytes are compared a step against
// TAB, CR and LF at once and the cells taken from the masks.
class LineCells {
public:
    explicit LineCells(std::string_view text) : m_Text(text) {}
    // The next line (without its terminator) and its cells (views into it).
    bool Next(std::string_view& line, std::vector<std::string_view>& cells) {
        const size_t size = m_Text.size();
        if (m_Pos >= size) return false;
        cells.clear();
        const char* const data = m_Text.data();
        size_t cellStart = m_Pos;
        size_t i = m_Pos;
        size_t end = size;
        auto cellTo = [&](size_t at) {
            cells.emplace_back(data + cellStart, at - cellStart);
            cellStart = at + 1;
        };
#if defined(__SSE2__)
        const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        for (; i + 16 <= size && end == size; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            auto tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
            const auto ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
            if (ends != 0) {
                const auto first = static_cast<unsigned>(__builtin_ctz(ends));
                tabs &= (1u << first) - 1;
                end = i + first;
            }
            for (; tabs != 0; tabs &= tabs - 1) cellTo(i + static_cast<size_t>(__builtin_ctz(tabs)));
        }
#endif
        for (; i < size && end == size; ++i) {
            const char c = data[i];
            if (c == '\t') cellTo(i);
            else if (c == '\r' || c == '\n') end = i;
        }
        cells.emplace_back(data + cellStart, end - cellStart);
        line = m_Text.substr(m_Pos, end - m_Pos);
        m_Pos = end + 1;
        if (end < size && data[end] == '\r' && m_Pos < size && data[m_Pos] == '\n') ++m_Pos;
        return true;
    }

private:
    std::string_view m_Text;  // the whole text
    size_t m_Pos = 0;         // start of the next line
};

// DEPEND's pieces: short, so one pass over the bytes.
void Split(std::string_view text, char separator, std::vector<std::string_view>& pieces) {
    pieces.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    pieces.push_back(text.substr(start));
}

// Cells (views into the read text) by a number: an open-addressed table, a
// power of two at least twice the cells (and at least 16) so it is at most
// half full, probed linearly. It doubles as cells arrive, so its size
// follows the rows actually read, whatever ends their lines. A slot is eight
// bytes: the number + 1 (0: empty) and the low half of its cell's hash, so
// probes compare cells only on equal hashes and a doubling hashes nothing
// again. The cells themselves stay with the caller: `cellOf(number)`.
class CellSlots {
public:
    // Room for about `expected` cells before the first doubling.
    explicit CellSlots(size_t expected) : m_Slots(SlotCount(expected), 0) {}

    // The number of an equal cell added before, or none after adding
    // `cell` with `number`.
    template <class CellOf>
    std::optional<uint32_t> Add(std::string_view cell, uint32_t number, const CellOf& cellOf) {
        if (2 * (m_Count + 1) > m_Slots.size()) Grow();
        const auto hash = static_cast<uint32_t>(CellHash(cell));
        uint64_t& slot = m_Slots[Probe(cell, hash, cellOf)];
        if (slot != 0) return Number(slot);
        slot = static_cast<uint64_t>(hash) << 32 | (static_cast<uint64_t>(number) + 1);
        ++m_Count;
        return std::nullopt;
    }
    // The number of an equal cell, or none.
    template <class CellOf>
    std::optional<uint32_t> Find(std::string_view cell, const CellOf& cellOf) const {
        const uint64_t slot = m_Slots[Probe(cell, static_cast<uint32_t>(CellHash(cell)), cellOf)];
        return slot != 0 ? std::optional<uint32_t>(Number(slot)) : std::nullopt;
    }
    // The slots as FileInfoTable keeps them: number + 1, 0 for an empty
    // slot, at the same positions (the table probes with the same hash).
    std::vector<uint32_t> Numbers() const {
        std::vector<uint32_t> numbers(m_Slots.size());
        for (size_t i = 0; i < m_Slots.size(); ++i) numbers[i] = static_cast<uint32_t>(m_Slots[i]);
        return numbers;
    }

private:
    // The smallest power of two at least twice `count` and at least 16.
    static size_t SlotCount(size_t count) {
        size_t slots = 16;
        while (slots < 2 * count) slots *= 2;
        return slots;
    }
    static uint32_t Number(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
    static uint32_t Hash(uint64_t slot) { return static_cast<uint32_t>(slot >> 32); }
    // Never more than half full, so the probe always meets an empty slot.
    // (The slots never pass 2^32, so the hash's low half places a cell.)
    template <class CellOf>
    size_t Probe(std::string_view cell, uint32_t hash, const CellOf& cellOf) const {
        const size_t mask = m_Slots.size() - 1;
        size_t at = hash & mask;
        while (m_Slots[at] != 0 && (Hash(m_Slots[at]) != hash || cellOf(Number(m_Slots[at])) != cell))
            at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<uint64_t> old(2 * m_Slots.size(), 0);
        old.swap(m_Slots);
        const size_t mask = m_Slots.size() - 1;
        for (const uint64_t slot : old) {
            if (slot == 0) continue;
            size_t at = Hash(slot) & mask;
            while (m_Slots[at] != 0) at = (at + 1) & mask;
            m_Slots[at] = slot;
        }
    }

    std::vector<uint64_t> m_Slots;
    size_t m_Count = 0;  // slots in use
};

// Why a row failed: the flag it sets.
struct RowFailure {
    FileInfoError flag;
};

// A decimal integer cell of type T: optional sign, digits only, read in one
// pass. Not such a text: FORMAT_EXCEPTION (whatever its size); outside T:
// GENERAL_EXCEPTION.
template <class T>
T ParseNumber(std::string_view cell) {
    std::string_view digits = cell;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw RowFailure{FileInfoError::FORMAT_EXCEPTION};
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (char c : digits) {
        if (c < '0' || c > '9') throw RowFailure{FileInfoError::FORMAT_EXCEPTION};
        overflow |= __builtin_mul_overflow(magnitude, 10ull, &magnitude) ||
                    __builtin_add_overflow(magnitude, static_cast<unsigned long long>(c - '0'), &magnitude);
    }
    if (overflow) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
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

// An accepted row as read: views into the text and its parsed cells. The
// rows' records are made from these once the signature is checked.
struct ReadRow {
    std::string_view name;
    std::string_view referId;
    std::string_view depend;      // empty: no dependencies
    engine::Hash128 hash;
    int64_t fileLength = 0;
    uint32_t crc32 = 0;
    int32_t encloseVersion = 0;
    bool keepsReferId = true;     // false after an earlier row's equal REFERID
};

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
    // One pass over the text: each line is split into views, checked cell
    // by cell and, when accepted, fed to the HMAC and kept as views. Names
    // and REFERIDs go into slot tables that grow with the rows accepted
    // (number: the row's position); nothing is sized from a count of line
    // ends, so no line end can yield more rows than there is room for.
    std::vector<ReadRow> accepted;
    // A row is rarely shorter than 64 bytes (a name, a REFERID, 32 hex
    // digits, its numbers), so the rows and slot tables start with room for
    // that many rows (at most 65,536, so a large text of other lines costs
    // little) and seldom grow; the rows read decide their size.
    const size_t expectedRows = std::min<size_t>(text.size() / 64, size_t{1} << 16);
    CellSlots names(expectedRows);
    CellSlots referIds(expectedRows);
    accepted.reserve(expectedRows);
    const auto nameOf = [&accepted](uint32_t number) { return accepted[number].name; };
    const auto referIdOf = [&accepted](uint32_t number) { return accepted[number].referId; };
    std::optional<std::string_view> signature;
    int flags = 0;
    HmacMd5 hmac(keyPhrase);

    std::string_view line;
    std::vector<std::string_view> cells;
    LineCells lines(text);
    if (!lines.Next(line, cells)) {
        result.flags = FileInfoError::BAD_HEADER;
        return result;
    }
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
    auto cell = [&](int column) { return cells[static_cast<size_t>(column)]; };

    while (lines.Next(line, cells)) {
        if (cells.size() < required) continue;
        ReadRow row;
        row.name = cell(nameCol);
        if (row.name.empty()) {
            signature = cell(hashCol);
            continue;
        }
        try {
            if (!engine::IsDeliveryBundleName(row.name)) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            const auto hash = engine::Hash128::Parse(cell(hashCol));
            if (!hash) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            row.hash = *hash;
            if (has(lengthCol)) row.fileLength = ParseNumber<int64_t>(cell(lengthCol));
            if (has(crcCol)) row.crc32 = ParseNumber<uint32_t>(cell(crcCol));
            if (has(encloseCol)) row.encloseVersion = ParseNumber<int32_t>(cell(encloseCol));
            // The name is the last check: once it is added, the row is
            // accepted.
            const auto index = static_cast<uint32_t>(accepted.size());
            if (names.Add(row.name, index, nameOf)) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
        } catch (const RowFailure& failure) {
            flags |= static_cast<int>(failure.flag);
            continue;
        }
        // A repeated REFERID keeps its first row (file order); the later
        // rows lose theirs.
        row.referId = cell(referCol);
        if (referIds.Add(row.referId, static_cast<uint32_t>(accepted.size()), referIdOf)) {
            flags |= static_cast<int>(FileInfoError::DUPLICATE_REFER_ID);
            row.keepsReferId = false;
        }
        if (has(dependCol)) row.depend = cell(dependCol);
        accepted.push_back(row);
        hmac.Update(line);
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

    // The records, made once the signature is known. They live in one
    // block shared by the table's rows (each row's pointer aliases its
    // slot), so a row costs no allocation of its own beyond its name and
    // its dependency list; the block goes with the last row held anywhere.
    if (accepted.empty()) {
        result.flags = static_cast<FileInfoError>(flags);
        return result;
    }
    const auto block = std::make_shared<AssetBundleFileInfo[]>(accepted.size());
    table.rows.reserve(accepted.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
        const ReadRow& read = accepted[i];
        AssetBundleFileInfo& record = block[i];
        record.assetBundleName = std::string(read.name);
        if (read.keepsReferId) record.referId.emplace(read.referId);
        record.assetBundleHash = read.hash;
        record.fileLength = read.fileLength;
        record.crc32 = read.crc32;
        record.encloseVersion = read.encloseVersion;
        table.rows.emplace_back(block, &record);
    }
    table.m_NameSlots = names.Numbers();
    // Only accepted rows get links (a failed row could close a cycle
    // nothing would break).
    std::vector<std::string_view> pieces;
    for (size_t i = 0; i < accepted.size(); ++i) {
        if (accepted[i].depend.empty()) continue;
        Split(accepted[i].depend, '+', pieces);
        std::vector<AssetBundleFileInfo::Ptr> dependencies;
        dependencies.reserve(pieces.size());
        for (std::string_view piece : pieces) {
            if (const auto entry = referIds.Find(piece, referIdOf))
                dependencies.push_back(table.rows[*entry]);
            else
                flags |= static_cast<int>(FileInfoError::BAD_DEPENDENCY);
        }
        table.rows[i]->setDependencies(std::move(dependencies));
    }
    result.flags = static_cast<FileInfoError>(flags);
    return result;
}

}  // namespace Zestrun
