/*
 * Keeps one number in up to three numeric forms and turns it into text. The setters n, ni and nf
 * update m_num, drop the token and set numberType, which ni, nf and the formatting code then use
 * to pick the field to read. str and AppendText prefer the token; AppendJSONText also refuses text
 * that is not a JSON number.
 */
#include "foundation/json/JSONObjectNumber.h"

#include <cmath>

#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONNumberText.h"
#include "foundation/text/NumberText.h"

std::string JSONObject::JSONNumber::ToString() const {
    switch (numberType) {
        case Numbertype::SINGLE: return NumberText::FormatFloat(m_nf);
        case Numbertype::INT32: return NumberText::FormatInteger(m_ni);
        // Covers DOUBLE and also NONE, so a freshly built number formats its initial m_num of 0.
        default: return NumberText::FormatDouble(m_num);
    }
}

std::optional<std::string> JSONObject::JSONNumber::str() const {
    if (m_token) return m_token;
    std::string text;
    AppendText(text);
    return text;
}

void JSONObject::JSONNumber::AppendText(std::string& out) const {
    if (m_token) {
        out += *m_token;
        return;
    }
    switch (numberType) {
        case Numbertype::SINGLE: out += NumberText::FormatFloatRoundTrip(m_nf); break;
        case Numbertype::INT32: NumberText::AppendInteger(out, m_ni); break;
        default: out += NumberText::FormatDouble(m_num); break;
    }
}

bool JSONObject::JSONNumber::AppendJSONText(std::string& out) const {
    if (m_token) {
        // A parsed token is one by construction (a float beyond the range,
        // read as an infinity, keeps its token and prints as written).
        if (!JSONNumberText::IsNumberToken(*m_token)) return false;
        out += *m_token;
        return true;
    }
    // Checked before anything is appended, so a false answer leaves out unchanged. INT32 is tested
    // through m_num, which is finite there.
    if (!std::isfinite(numberType == Numbertype::SINGLE ? static_cast<double>(m_nf) : m_num)) return false;
    AppendText(out);
    return true;
}

void JSONObject::JSONNumber::str(std::optional<std::string> value) { m_token = JSONText(value); }

bool JSONObject::JSONNumber::isIntegerFormat() const { return numberType == Numbertype::INT32; }

double JSONObject::JSONNumber::n() const { return m_num; }

void JSONObject::JSONNumber::n(double value) {
    m_num = value;
    m_token.reset();
    numberType = Numbertype::DOUBLE;
}

std::int32_t JSONObject::JSONNumber::ni() const {
    // After n(-3.9) this gives -3; m_ni is not read then, because n leaves it stale.
    return numberType == Numbertype::INT32 ? m_ni : JSONNumberText::TruncateToInt32(m_num);
}

void JSONObject::JSONNumber::ni(std::int32_t value) {
    m_ni = value;
    // Every 32-bit integer fits a double exactly, so n() needs no case for INT32.
    m_num = value;
    m_token.reset();
    numberType = Numbertype::INT32;
}

float JSONObject::JSONNumber::nf() const {
    return numberType == Numbertype::SINGLE ? m_nf : static_cast<float>(m_num);
}

void JSONObject::JSONNumber::nf(float value) {
    m_nf = value;
    // Widening keeps the float's exact value: after nf(0.1f), n() gives about 0.1000000015, not
    // 0.1.
    m_num = value;
    m_token.reset();
    numberType = Numbertype::SINGLE;
}

void JSONObject::JSONNumber::Clear() {
    m_token.reset();
    m_num = 0;
    // Zeroed as well because numberType stays: after ni(5) and Clear, ni() still reads m_ni and
    // must give 0.
    m_ni = 0;
    m_nf = 0;
}

void Reflect(engine::EnumBuilder<JSONObject::JSONNumber::Numbertype>& e) {
    using Numbertype = JSONObject::JSONNumber::Numbertype;
    e.Value("NONE", Numbertype::NONE)
        .Value("INT32", Numbertype::INT32)
        .Value("SINGLE", Numbertype::SINGLE)
        .Value("DOUBLE", Numbertype::DOUBLE);
}

BD_REGISTER_TYPE(JSONObject::JSONNumber::Numbertype)
