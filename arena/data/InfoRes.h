#pragma once
// Zestrun::InfoResBase / InfoRes<T> — one built arena table: its records by
// id and the version of its data.
//
// LoadFromList builds the table from records (version 0; a later record of
// an id replaces an earlier one). LoadFromJson reads the JSON form
// {"version": v, "infoList": [[names...], [cells...], ...]}: the first row
// names the columns, each later row is one record, a cell is read as text
// and stored into the record's field of that name (unknown names and the
// cells missing at the end of a short row are skipped). A cell that does
// not convert to its field (a number field given "12abc", an integer field
// given a value beyond its range) leaves the field at its default and is
// logged with the table, row and column. A row whose id is 0 or already in
// the table is dropped. A missing or malformed header changes nothing.
// Bool fields read false only for a value that reads 0; text fields have
// their "\u" escapes decoded.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "arena/data/IIndexedInfo.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

namespace tablejson {

// Step 1 of a JSON table: the version and the rows ("infoList", header
// first); false, logged with the table's name, when the object is refused.
bool ReadHeader(const JSONObjectPtr& json, std::string_view table, int32_t& version, const JSONList*& rows);
// Fills one record from one row under the header's names.
void FillRecord(const engine::Type& type, void* record, const JSONObject& header, const JSONObjectPtr& row,
                std::string_view table, std::size_t rowIndex);

}  // namespace tablejson

class InfoResBase {
public:
    virtual ~InfoResBase() = default;

    int32_t m_VersionNumber = 0;  // 0 for a table built from records, else the JSON "version"

    virtual const IIndexedInfo* GetInfoByID(int32_t id) const = 0;
    virtual std::vector<const IIndexedInfo*> GetInfoArray() const = 0;
};

template <class T>
class InfoRes : public InfoResBase {
public:
    using Ptr = std::shared_ptr<const T>;

    const IIndexedInfo* GetInfoByID(int32_t id) const override { return GetTInfoByID(id).get(); }
    std::vector<const IIndexedInfo*> GetInfoArray() const override {
        std::vector<const IIndexedInfo*> all;
        all.reserve(m_Values.size());
        for (const Ptr& record : m_Values) all.push_back(record.get());
        return all;
    }

    Ptr GetTInfoByID(int32_t id) const {
        const auto found = m_InfoList.find(id);
        return found == m_InfoList.end() ? nullptr : found->second;
    }
    // The records in id order; the table's own array, valid until the next load.
    const std::vector<Ptr>& GetTInfoArray() const { return m_Values; }

    void LoadFromList(const std::vector<T>& records) {
        m_VersionNumber = 0;
        m_InfoList.clear();
        for (const T& record : records) m_InfoList[record.InfoId()] = std::make_shared<const T>(record);
        Rebuild();
    }

    // True when the header was taken (rows may still have been dropped).
    bool LoadFromJson(const JSONObjectPtr& json, std::string_view table) {
        int32_t version = 0;
        const JSONList* rows = nullptr;
        if (!tablejson::ReadHeader(json, table, version, rows)) return false;
        m_VersionNumber = version;
        const JSONObject& header = *(*rows)[0];
        for (std::size_t i = 1; i < rows->size(); ++i) {
            auto record = std::make_shared<T>();
            tablejson::FillRecord(*engine::TypeOf<T>(), record.get(), header, (*rows)[i], table, i);
            const int32_t id = record->InfoId();
            if (id == 0 || m_InfoList.count(id) != 0) continue;
            m_InfoList.emplace(id, std::move(record));
        }
        Rebuild();
        return true;
    }

private:
    void Rebuild() {
        m_Values.clear();
        m_Values.reserve(m_InfoList.size());
        for (const auto& [id, record] : m_InfoList) m_Values.push_back(record);
    }

    std::map<int32_t, Ptr> m_InfoList;  // by id
    std::vector<Ptr> m_Values;          // the map's values, in its order
};

}  // namespace Zestrun
