/*
 * Keeps a JSON object's fields as keys and values in two parallel lists. Lookup, replacement and
 * removal by name all go through FindField, so with a repeated key they act on its first
 * occurrence. Adding or removing a field changes both lists at the same position, which keeps key
 * i paired with value i.
 */
#include "foundation/json/JSONObjectStruct.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONNodeArena.h"

namespace {
void CheckIndex(int index, std::size_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) throw ArgumentOutOfRangeException("index");
}
}  // namespace

JSONObject::JSONStruct::~JSONStruct() {
    // The batch has to be open while the values are dropped; left to the member destructors, they
    // would go only after it had closed.
    JSONNodeArena::ReleaseBatch batch;
    m_list.clear();
}

std::string JSONObject::JSONStruct::ToString() const { return "{...}"; }

std::optional<std::string> JSONObject::JSONStruct::str() const { return std::string("{class}"); }

const JSONList* JSONObject::JSONStruct::list() const { return &m_list; }

const JSONKeyList* JSONObject::JSONStruct::keys() const { return &m_keys; }

void JSONObject::JSONStruct::RemoveAt(int index) {
    CheckIndex(index, m_list.size());
    m_list.erase(m_list.begin() + index);
    // The key list is checked on its own because the public fields let a caller make it shorter
    // than the value list.
    if (static_cast<std::size_t>(index) < m_keys.size()) m_keys.erase(m_keys.begin() + index);
}

void JSONObject::JSONStruct::AddField(std::string name, JSONObjectPtr obj) {
    if (!obj) return;
    m_keys.push_back(std::move(name));
    m_list.push_back(std::move(obj));
}

void JSONObject::JSONStruct::SetField(std::string name, JSONObjectPtr obj) {
    // An absent value leaves an existing field as it is instead of removing it.
    if (!obj) return;
    std::ptrdiff_t at = FindField(name);
    if (at >= 0) {
        // A replaced field keeps its place: setting b in {a, b, c} changes only the value at index
        // 1.
        m_list[static_cast<std::size_t>(at)] = std::move(obj);
    } else {
        AddField(std::move(name), std::move(obj));
    }
}

JSONObjectPtr JSONObject::JSONStruct::GetField(std::string_view name) const {
    std::ptrdiff_t at = FindField(name);
    return at >= 0 ? m_list[static_cast<std::size_t>(at)] : nullptr;
}

bool JSONObject::JSONStruct::HasField(std::string_view name) const { return FindField(name) >= 0; }

void JSONObject::JSONStruct::RemoveField(std::string_view name) {
    std::ptrdiff_t at = FindField(name);
    if (at < 0) return;
    m_keys.erase(m_keys.begin() + at);
    m_list.erase(m_list.begin() + at);
}

void JSONObject::JSONStruct::Clear() {
    m_keys.clear();
    m_list.clear();
}

void JSONObject::JSONStruct::Item(int index, JSONObjectPtr value) {
    CheckIndex(index, m_list.size());
    m_list[static_cast<std::size_t>(index)] = std::move(value);
}

std::ptrdiff_t JSONObject::JSONStruct::FindField(std::string_view name) const {
    // Both lists have the same length unless a caller broke that through the
    // public fields; never look past the shorter one.
    std::size_t count = m_keys.size() < m_list.size() ? m_keys.size() : m_list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_keys[i] == name) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}
