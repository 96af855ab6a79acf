/*
 * Builds friend-request URLs from ordered pairs and cuts queries out of texts meant for logs. Pair
 * order matters, since it sets both the query and the digest input.
 */
#include "profile/services/NetAgentUtil.h"

#include <algorithm>

#include "foundation/crypto/Hash.h"
#include "profile/services/FormEncoder.h"

engine::Static<std::string> NetAgentUtil::HASH_SALT;

void NetAgentUtil::AddToDict(Query& params, std::string key, std::string value) {
    const bool present =
        std::any_of(params.begin(), params.end(), [&key](const auto& pair) { return pair.first == key; });
    if (!present) params.emplace_back(std::move(key), std::move(value));
}

std::string NetAgentUtil::BuildUrlWithParam(const std::string& url, const Query& params, bool addHash) {
    std::string result = url + "?";
    std::string hashInput = *HASH_SALT;
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) result += '&';
        first = false;
        result += key;
        result += '=';
        // Only the value is escaped; the key goes in as given. Pairs a="x y", b="2" write
        // "a=x+y&b=2" but add "x y2" to the digest input.
        result += FormEncoder::Escape(value);
        hashInput += value;
    }
    if (addHash && !params.empty()) result += "&hash=" + Hash::md5(hashInput);
    return result;
}

std::string_view NetAgentUtil::PageOf(std::string_view url) { return url.substr(0, url.find('?')); }

std::string NetAgentUtil::WithoutQuery(std::string text, const std::string& url) {
    if (!url.empty()) {
        const std::string_view page = PageOf(url);
        // The search resumes behind the inserted page: for a URL without "?" the page equals the
        // URL, and searching from the same place would never end.
        for (size_t at = text.find(url); at != std::string::npos; at = text.find(url, at + page.size()))
            text.replace(at, url.size(), page);
    }
    const size_t mark = text.find('?');  // any other query form the transport echoed
    if (mark != std::string::npos) text.erase(mark);
    return text;
}
