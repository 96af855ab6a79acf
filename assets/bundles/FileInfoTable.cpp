#include "assets/bundles/FileInfoTable.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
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

AssetBundleFileInfo::Ptr FileInfoTable::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool FileInfoTable::LiesOnDependencyCycle(const std::string& name) const {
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
        const size_t end = m_Text.find_first_of("\r\n", m_Pos);
        if (end == std::string_view::npos) {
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
};

void Split(std::string_view line, char separator, std::vector<std::string_view>& cells) {
    cells.clear();
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return;
        }
        cells.push_back(line.substr(start, at - start));
        start = at + 1;
    }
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
    std::unordered_map<std::string_view, AssetBundleFileInfo::Ptr> byReferId;  // views into `text`
    std::vector<std::pair<AssetBundleFileInfo::Ptr, std::string_view>> pendingDepends;
    std::optional<std::string_view> signature;
    int flags = 0;
    HmacMd5 hmac(keyPhrase);

    // Room for every line, so the tables grow once.
    const size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    table.rows.reserve(lineCount);
    table.byName.reserve(lineCount);
    byReferId.reserve(lineCount);
    LineReader lines(text);
    std::string_view line;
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
            auto row = std::make_shared<AssetBundleFileInfo>();
            row->assetBundleName = std::string(name);
            const std::string_view referId = cells[static_cast<size_t>(referCol)];
            row->referId = std::string(referId);
            const auto hash = engine::Hash128::Parse(cells[static_cast<size_t>(hashCol)]);
            if (!hash) throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            row->assetBundleHash = *hash;
            if (has(lengthCol)) row->fileLength = ParseNumber<int64_t>(cells[static_cast<size_t>(lengthCol)]);
            if (has(crcCol)) row->crc32 = ParseNumber<uint32_t>(cells[static_cast<size_t>(crcCol)]);
            if (has(encloseCol)) row->encloseVersion = ParseNumber<int32_t>(cells[static_cast<size_t>(encloseCol)]);
            if (has(dependCol) && !cells[static_cast<size_t>(dependCol)].empty())
                pendingDepends.emplace_back(row, cells[static_cast<size_t>(dependCol)]);
            if (!table.byName.try_emplace(row->assetBundleName, row).second)
                throw RowFailure{FileInfoError::GENERAL_EXCEPTION};
            table.rows.push_back(row);
            if (!byReferId.emplace(referId, row).second) {
                flags |= static_cast<int>(FileInfoError::DUPLICATE_REFER_ID);
                row->referId.reset();
            }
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
    for (auto& [row, cell] : pendingDepends) {
        Split(cell, '+', pieces);
        std::vector<AssetBundleFileInfo::Ptr> dependencies;
        for (std::string_view piece : pieces) {
            auto it = byReferId.find(piece);
            if (it == byReferId.end())
                flags |= static_cast<int>(FileInfoError::BAD_DEPENDENCY);
            else
                dependencies.push_back(it->second);
        }
        // A row that failed after its DEPEND cell was read is in no table:
        // it gets no links (it could close a cycle nothing would break).
        if (table.Find(row->assetBundleName) == row) row->setDependencies(std::move(dependencies));
    }
    result.flags = static_cast<FileInfoError>(flags);
    return result;
}

}  // namespace Zestrun
