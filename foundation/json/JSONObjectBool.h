/*
 * Holds one flag behind the JSONObject interface; str answers through ToString, so both give the
 * same text, and Clear leaves a valid false.
 */
#pragma once
// JSONObject::JSONBool — a JSON true or false.

#include "foundation/json/JSONObject.h"

class JSONObject::JSONBool final : public JSONObject {
public:
    bool m_bool;  // the value

    explicit JSONBool(bool value = false) : JSONObject(Type::BOOL), m_bool(value) {}

    std::string ToString() const override;
    std::optional<std::string> str() const override;
    bool b() const override;
    void b(bool value) override;
    void Clear() override;
};
