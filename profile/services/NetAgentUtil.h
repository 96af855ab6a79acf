#pragma once
// NetAgentUtil — what the friend-server requests share. HASH_SALT is the
// salt mixed into the signature of signed friend requests; it starts empty
// and the profile sets it on its creation from the build setting
// "friend_hash_salt" (docs/CONFIG.md). It is a secret: never logged.
// The values of the friend requests' queries are form-escaped with
// FormEncoder (profile/services/FormEncoder.h), as the setting server's are.
//
// A query is an ordered list of key/value pairs whose keys are unique
// (AddToDict keeps the first value of a key). BuildUrlWithParam writes
// url?k1=v1&k2=v2 with every value form-escaped; with addHash and at least
// one pair it appends &hash=md5(HASH_SALT + v1 + v2 + ...), the digest taken
// over the raw values in order and no keys, so the server recomputes it from
// the values it decodes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/app/Static.h"

class NetAgentUtil {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;  // insertion order, unique keys

    NetAgentUtil() = delete;

    static engine::Static<std::string> HASH_SALT;  // salt of the friend-request signature

    // Adds the pair unless the key is present already (the first value stays).
    static void AddToDict(Query& params, std::string key, std::string value);
    // The request URL of a page and its query (see above).
    static std::string BuildUrlWithParam(const std::string& url, const Query& params, bool addHash);
    // The URL up to, not including, its "?": what a log may name of a request.
    static std::string_view PageOf(std::string_view url);
    // A transport's error text with every copy of the URL replaced by its
    // page, and anything from a "?" on cut: what a log may say of a failure.
    static std::string WithoutQuery(std::string text, const std::string& url);
};
