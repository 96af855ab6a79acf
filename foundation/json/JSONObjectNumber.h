#pragma once
// JSONObject::JSONNumber — a JSON number.
//
// m_num always holds the value; numberType records which setter stored it
// last, and m_ni or m_nf hold the exact integer or float under INT32 or
// SINGLE. m_token is the number's source text: when present, str answers it
// instead of formatting the value, so a number read from text prints back
// exactly as it was written. Every setter clears the token.

#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONText.h"

class JSONObject::JSONNumber final : public JSONObject {
public:
    enum class Numbertype : int { NONE = 0, INT32 = 1, SINGLE = 2, DOUBLE = 3 };
    friend void Reflect(engine::EnumBuilder<Numbertype>& e);

    // (numberType comes first so that it fills the padding after the base.)
    Numbertype numberType = Numbertype::NONE;  // which setter stored the value last
    JSONText m_token;                          // source text printed back unchanged, or absent
    double m_num = 0;                          // the value, always valid
    std::int32_t m_ni = 0;                     // the value, valid under INT32 only
    float m_nf = 0;                            // the value, valid under SINGLE only

    JSONNumber() : JSONObject(Type::NUMBER) {}

    // The value formatted by numberType, ignoring the token (7 digits for SINGLE).
    std::string ToString() const override;
    // The token when present, else the value formatted by numberType
    // (SINGLE with the shortest of 7 or 9 digits that reads back exactly).
    std::optional<std::string> str() const override;
    // Sets the token only; the value is unchanged.
    void str(std::optional<std::string> value) override;
    bool isIntegerFormat() const override;
    double n() const override;
    void n(double value) override;
    // m_ni under INT32, else m_num truncated toward zero (saturating at the
    // ends of the 32-bit range, NaN giving 0).
    std::int32_t ni() const override;
    void ni(std::int32_t value) override;
    float nf() const override;
    void nf(float value) override;
    // Clears the token and the values; numberType stays.
    void Clear() override;

    // Appends the text that str answers.
    void AppendText(std::string& out) const;
    // Appends the text the printers write: as AppendText when that is a
    // number token of the reader; else nothing, answering false (a NaN or an
    // infinity without a token, or a token such as "NaN" set through str).
    bool AppendJSONText(std::string& out) const;
};
