#include "foundation/json/JSONObjectString.h"

std::string JSONObject::JSONString::ToString() const { return m_str.value_or(std::string()); }

std::optional<std::string> JSONObject::JSONString::str() const { return m_str; }

void JSONObject::JSONString::str(std::optional<std::string> value) { m_str = std::move(value); }

void JSONObject::JSONString::Clear() { m_str = std::string(); }
