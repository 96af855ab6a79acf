/*
 * Builds the signed query of a command and splits such a query back into form fields. Build
 * escapes only the JSON text, and FormFields undoes that, so both ways of sending carry the text
 * that was signed.
 */
#include "backend/arena/CommandQuery.h"

#include "foundation/crypto/Hash.h"
#include "profile/services/FormEncoder.h"

namespace Zestrun {

namespace {

// -1 marks a character that is no hex digit; Unescaped then keeps the "%" as it stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41+b%" becomes "A b%": the last "%" has no two characters after it and is copied.
std::string Unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c == '%' && i + 2 < value.size()) {
            const int high = HexValue(value[i + 1]);
            const int low = HexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

// For Keycode, useKeycode, 7 and "{}" the signature covers "KeycodeuseKeycode7{}" followed by the
// salt. Without a transaction the number is an empty text and adds nothing.
std::string CommandQuery::Build(std::string_view ctrl, std::string_view method, std::optional<int32_t> transaction,
                                std::string_view jsonText, std::string_view salt) {
    const std::string number = transaction ? std::to_string(*transaction) : std::string();
    std::string query = "c=" + std::string(ctrl) + "&m=" + std::string(method);
    if (transaction) query += "&t=" + number;
    if (!jsonText.empty()) query += "&d=" + FormEncoder::Escape(jsonText);
    std::string signed_;
    signed_.append(ctrl).append(method).append(number).append(jsonText).append(salt);
    query += "&sign=" + Hash::md5(signed_);
    return query;
}

CommandQuery::Fields CommandQuery::FormFields(std::string_view query) {
    Fields fields;
    if (query.empty()) return fields;
    size_t start = 0;
    while (true) {
        const size_t amp = query.find('&', start);
        const std::string_view pair = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c".
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) fields.emplace_back(std::string(pair), std::string());
        else fields.emplace_back(std::string(pair.substr(0, eq)), Unescaped(pair.substr(eq + 1)));
        // Tested after the pair is added, so the last one is kept; a trailing "&" therefore adds
        // an empty pair.
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return fields;
}

}  // namespace Zestrun
