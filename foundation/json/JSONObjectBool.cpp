/*
 * Stores and reports one flag; its text is the lower-case JSON word, and clearing makes it false
 * rather than absent.
 */
#include "foundation/json/JSONObjectBool.h"

std::string JSONObject::JSONBool::ToString() const { return m_bool ? "true" : "false"; }

std::optional<std::string> JSONObject::JSONBool::str() const { return ToString(); }

bool JSONObject::JSONBool::b() const { return m_bool; }

void JSONObject::JSONBool::b(bool value) { m_bool = value; }

void JSONObject::JSONBool::Clear() { m_bool = false; }
