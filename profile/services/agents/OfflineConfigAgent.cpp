/*
 * Reads one local configuration file through the HTTP client and passes its contents through
 * decoding, parsing, the status check and the derived agent's ReadTable. DoWork turns the location
 * into a URL, waits for the request and leaves the bytes to ReadFileText. The callback gets true
 * only when each of these steps succeeded.
 */
#include "profile/services/agents/OfflineConfigAgent.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/app/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"
#include "foundation/crypto/Base64.h"

std::string OfflineConfigAgent::LocationUrl(const std::string& location) {
    if (!engine::Url::Scheme(location).empty()) return location;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(location, error);
    // The error_code overload reports failure without a filesystem exception; the location is then
    // used as it was given.
    const std::string path = error ? location : absolute.string();
    // Bytes outside a URL path's own characters go as %XX, so a space or a
    // '#' in a folder name stays part of the path.
    static const char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kPathCharacters = "-._~/!$&'()*+,;=:@";
    std::string url = "file://";
    for (const char c : path) {
        // std::isalnum is undefined for negative values, and a plain char may be negative for
        // bytes above 127; the shift below needs the unsigned value too.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || kPathCharacters.find(c) != std::string_view::npos) {
            url.push_back(c);
        } else {
            // The high four bits give the first digit and the low four the second: a space is 32,
            // so 32 >> 4 is 2 and 32 & 15 is 0, giving "%20". A '%' in the path is itself escaped,
            // as "%25".
            url.push_back('%');
            url.push_back(kHex[byte >> 4]);
            url.push_back(kHex[byte & 15]);
        }
    }
    return url;
}

bool OfflineConfigAgent::ReadFileText(std::string_view bytes) {
    std::string decoded;
    try {
        decoded = Base64::Decode(bytes);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("offline configuration file is not Base64: ") + e.what());
        return false;
    }
    // The order matters: ParseJsonObject fills the JsonObject that the next two calls read. The
    // false selects plain JSON without the signed envelope.
    return ParseJsonObject(decoded, false) && IsStatusOk(JsonObject) && ReadTable(JsonObject);
}

engine::Routine OfflineConfigAgent::DoWork(std::any param, Callback callback) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    const std::string* location = std::any_cast<std::string>(&param);
    bool ok = false;
    if (location != nullptr) {
        const std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(LocationUrl(*location))->Send();
        // Resumes once the request has finished, so the results below can be read without polling.
        co_yield request;
        if (!request->isNetworkError() && !request->isHttpError()) {
            const std::vector<uint8_t>& body = request->data();
            ok = ReadFileText(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        }
    }
    if (callback) callback(ok);
}
