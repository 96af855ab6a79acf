/*
 * Gives a JSON string its text accessors: ToString turns an absent text into an empty one, while
 * str keeps them apart.
 */
#include "foundation/json/JSONObjectString.h"

std::string JSONObject::JSONString::ToString() const { return m_str.value_or(""); }

std::optional<std::string> JSONObject::JSONString::str() const { return m_str; }

void JSONObject::JSONString::str(std::optional<std::string> value) { m_str = JSONText(value); }

void JSONObject::JSONString::Clear() { m_str = JSONText(std::string_view()); }
