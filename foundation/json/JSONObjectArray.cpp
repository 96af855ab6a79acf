/*
 * Keeps an array's values in one list, which list() exposes directly and the indexed operations
 * check their bounds against.
 */
#include "foundation/json/JSONObjectArray.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONNodeArena.h"

namespace {
void CheckIndex(int index, std::size_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) throw ArgumentOutOfRangeException("index");
}
}  // namespace

// The batch opens before the values go, and the list is emptied by hand because members are
// destroyed only after the body, when the batch has already closed.
JSONObject::JSONArray::~JSONArray() {
    JSONNodeArena::ReleaseBatch batch;
    m_list.clear();
}

std::string JSONObject::JSONArray::ToString() const { return "[...]"; }

std::optional<std::string> JSONObject::JSONArray::str() const { return std::string("[array]"); }

const JSONList* JSONObject::JSONArray::list() const { return &m_list; }

void JSONObject::JSONArray::Add(JSONObjectPtr obj) {
    // An absent value is skipped, not stored as a gap.
    if (obj) m_list.push_back(std::move(obj));
}

void JSONObject::JSONArray::RemoveAt(int index) {
    CheckIndex(index, m_list.size());
    m_list.erase(m_list.begin() + index);
}

void JSONObject::JSONArray::Clear() { m_list.clear(); }

void JSONObject::JSONArray::Item(int index, JSONObjectPtr value) {
    CheckIndex(index, m_list.size());
    m_list[static_cast<std::size_t>(index)] = std::move(value);
}
