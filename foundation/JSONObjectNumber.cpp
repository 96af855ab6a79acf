/*
 * Keeps a number as a type tag, a double, an int and a float, plus an optional text token. A
 * numeric setter stores its value, widens it into m_num without loss, drops the token and sets the
 * tag. The getters for int and float go by the tag, so a stale m_ni or m_nf is not read.
 */
#include "foundation/JSONObjectNumber.h"

#include <charconv>

#include "foundation/JSONNumberText.h"

namespace {
constexpr int kSingleDigits = 7;   // general format of a 32-bit float
constexpr int kDoubleDigits = 15;  // general format of a 64-bit float
}  // namespace

// Ignores the token and rounds floats to 7 digits: a float of 16777216 gives "1.677722E+07" here,
// while AppendText writes "16777216".
std::string JSONObject::JSONNumber::ToString() const {
    switch (numberType) {
        case Numbertype::SINGLE: return JSONNumberText::FormatGeneral(m_nf, kSingleDigits);
        case Numbertype::INT32: return JSONNumberText::FormatInt32(m_ni);
        default: return JSONNumberText::FormatGeneral(m_num, kDoubleDigits);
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
        case Numbertype::SINGLE: out += JSONNumberText::FormatSingleRoundTrip(m_nf); break;
        case Numbertype::INT32: {
            char buf[16];
            // The longest value, -2147483648, takes 11 characters; to_chars adds no terminator, so
            // res.ptr marks the end.
            std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, m_ni);
            out.append(buf, res.ptr);
            break;
        }
        default: JSONNumberText::AppendGeneral(out, m_num, kDoubleDigits); break;
    }
}

// Changes the text only: the numeric fields and the tag stay, and null brings the generated text
// back.
void JSONObject::JSONNumber::str(std::optional<std::string> value) { m_token = std::move(value); }

bool JSONObject::JSONNumber::isIntegerFormat() const { return numberType == Numbertype::INT32; }

double JSONObject::JSONNumber::n() const { return m_num; }

void JSONObject::JSONNumber::n(double value) {
    m_num = value;
    m_token.reset();
    numberType = Numbertype::DOUBLE;
}

std::int32_t JSONObject::JSONNumber::ni() const {
    return numberType == Numbertype::INT32 ? m_ni : JSONNumberText::TruncateToInt32(m_num);
}

void JSONObject::JSONNumber::ni(std::int32_t value) {
    m_ni = value;
    m_num = value;
    m_token.reset();
    numberType = Numbertype::INT32;
}

float JSONObject::JSONNumber::nf() const {
    return numberType == Numbertype::SINGLE ? m_nf : static_cast<float>(m_num);
}

void JSONObject::JSONNumber::nf(float value) {
    m_nf = value;
    m_num = value;
    m_token.reset();
    numberType = Numbertype::SINGLE;
}

// The tag stays as it was; the getters return 0 under any tag.
void JSONObject::JSONNumber::Clear() {
    m_token.reset();
    m_num = 0;
    m_ni = 0;
    m_nf = 0;
}
