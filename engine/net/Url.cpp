#include "engine/net/Url.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace engine::Url {

namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextFree {
    void operator()(char* p) const { curl_free(p); }
};

constexpr const char kJar[] = "jar:";

// RFC 3986 section 4.2: a reference without a scheme holds no ':' in its
// first path segment ("1abc://x" or "+x:y" is no reference; libcurl would
// take the text before ':' for a scheme).
bool IsReference(const std::string& reference) {
    if (!Scheme(reference).empty()) return true;
    return reference.find(':') >= reference.find_first_of("/?#");
}

}  // namespace

std::string Scheme(const std::string& url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return {};
}

std::optional<std::string> Resolve(const std::string& base, const std::string& reference) {
    if (Scheme(base) == "jar") {
        auto inner = Resolve(base.substr(sizeof(kJar) - 1), reference);
        if (!inner) return std::nullopt;
        return std::string(kJar) + *inner;
    }
    if (Scheme(base).empty() || !IsReference(reference)) return std::nullopt;
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    if (!url) return std::nullopt;
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME;
    if (curl_url_set(url.get(), CURLUPART_URL, base.c_str(), flags) != CURLUE_OK) return std::nullopt;
    // Setting a relative URL on a handle that holds one resolves it against
    // it, as RFC 3986 section 5 does.
    if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), flags) != CURLUE_OK) return std::nullopt;
    char* raw = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK || raw == nullptr) return std::nullopt;
    std::unique_ptr<char, TextFree> text(raw);
    std::string resolved(text.get());
    if (Scheme(resolved).empty()) return std::nullopt;  // not an absolute URL after all
    return resolved;
}

std::string EscapeDataString(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0f]);
        }
    }
    return out;
}

}  // namespace engine::Url
