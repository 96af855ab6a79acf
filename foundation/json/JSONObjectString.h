#pragma once
// JSONObject::JSONString — a JSON string. Its text may be absent (made from an
// absent text); an absent text prints as null.

#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONText.h"

class JSONObject::JSONString final : public JSONObject {
public:
    JSONText m_str;  // the UTF-8 text, or absent

    explicit JSONString(JSONText value = std::nullopt) : JSONObject(Type::STRING), m_str(std::move(value)) {}

    // The text without quotes (an absent text gives the empty text).
    std::string ToString() const override;
    std::optional<std::string> str() const override;
    void str(std::optional<std::string> value) override;
    // Sets the text to the empty text.
    void Clear() override;
};
