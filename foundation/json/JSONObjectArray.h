#pragma once
// JSONObject::JSONArray — a JSON array of shared values in order.

#include "foundation/json/JSONObject.h"

class JSONObject::JSONArray final : public JSONObject {
public:
    JSONList m_list;  // elements in order; list() hands out a read-only view of it

    JSONArray() : JSONObject(Type::ARRAY) {}
    // Takes a ready element list (the parser builds it in one go).
    explicit JSONArray(JSONList values) : JSONObject(Type::ARRAY), m_list(std::move(values)) {}

    // Releases the values in one batch (see JSONNodeArena).
    ~JSONArray() override;

    using JSONObject::Item;

    std::string ToString() const override;
    std::optional<std::string> str() const override;
    const JSONList* list() const override;
    // Appends obj; an absent obj is ignored.
    void Add(JSONObjectPtr obj) override;
    void RemoveAt(int index) override;
    void Clear() override;
    void Item(int index, JSONObjectPtr value) override;
};
