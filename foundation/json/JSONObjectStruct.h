#pragma once
// JSONObject::JSONStruct — a JSON object.
//
// The fields are two parallel lists of equal length in insertion order: key i
// belongs to value i. The same key may occur several times (parsing and
// AddField append without looking); every lookup by key is a linear scan from
// the front and finds the first occurrence. Keys compare by exact bytes.

#include "foundation/json/JSONObject.h"

class JSONObject::JSONStruct final : public JSONObject {
public:
    JSONKeyList m_keys;  // keys in field order; keys() hands out a read-only view of it
    JSONList m_list;     // values in field order, parallel to m_keys; list() hands out a read-only view

    JSONStruct() : JSONObject(Type::OBJECT) {}
    // Takes ready lists of equal length (the parser builds them in one go).
    JSONStruct(JSONKeyList keys, JSONList values)
        : JSONObject(Type::OBJECT), m_keys(std::move(keys)), m_list(std::move(values)) {}

    // Releases the values in one batch (see JSONNodeArena).
    ~JSONStruct() override;

    using JSONObject::AddField;
    using JSONObject::Item;

    std::string ToString() const override;
    std::optional<std::string> str() const override;
    const JSONList* list() const override;
    const JSONKeyList* keys() const override;
    void RemoveAt(int index) override;
    void AddField(std::string name, JSONObjectPtr obj) override;
    void SetField(std::string name, JSONObjectPtr obj) override;
    JSONObjectPtr GetField(std::string_view name) const override;
    bool HasField(std::string_view name) const override;
    void RemoveField(std::string_view name) override;
    void Clear() override;
    // Replaces the value at index; its key stays.
    void Item(int index, JSONObjectPtr value) override;

private:
    // Position of the first field named name, or -1.
    std::ptrdiff_t FindField(std::string_view name) const;
};
