/*
 * Reads the replies of the wishing-pool requests. The shared DoWork gives GetAndRead a reader that
 * parses the text into JsonObject and passes it to the derived class's Read, whose answer becomes
 * the reader's result. Each Read checks the status before it takes any other value and stores
 * numbers only once they have parsed.
 */
#include "profile/services/wishingpool/WishingPoolRequestAgents.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/NumberText.h"

namespace {

// A field's text read as a 32-bit integer; none when absent or not one.
std::optional<int32_t> IntField(const JSONObjectPtr& document, std::string_view name) {
    // A missing field comes back as null, so it is tested before its text is taken.
    const JSONObjectPtr field = document->GetField(name);
    const std::optional<std::string> text = field ? field->str() : std::nullopt;
    int32_t value = 0;
    if (!text || !NumberText::TryParseInteger(*text, value)) return std::nullopt;
    return value;
}

}  // namespace

engine::Routine WishingPoolRequestAgent::DoWork(std::any param, Callback callback) {
    return GetAndRead(std::move(param), std::move(callback), [this](std::string_view text) {
        // The order of the tests matters: the Read overrides use the document without a null check
        // of their own.
        return ParseJsonObject(text, true) && JsonObject && Read(JsonObject);
    });
}

bool WishingPoolDrawAgent::Read(const JSONObjectPtr& document) {
    const JSONObjectPtr status = document->GetField("status");
    const std::optional<std::string> statusText = status ? status->str() : std::nullopt;
    if (!statusText) return false;
    auto result = std::make_shared<::WishingPoolDrawResult>();
    result->m_Status = *statusText;
    if (*statusText != "ok") {
        // The result is kept although the answer is false, so the listener can still see which
        // status refused the draw.
        WishingPoolDrawResult = std::move(result);
        return false;
    }
    const JSONObjectPtr prize = document->GetField("prize");
    const std::optional<std::string> prizeText = prize ? prize->str() : std::nullopt;
    const std::optional<int32_t> recordId = IntField(document, "recordId");
    const std::optional<int32_t> drawCount = IntField(document, "drawCount");
    // Nothing has been stored yet at this point: an "ok" reply with recordId 7 but drawCount "x"
    // returns false and leaves the member as it was before.
    if (!prizeText || !recordId || !drawCount) return false;
    result->m_Prize = *prizeText;
    result->m_RecordId = *recordId;
    result->m_DrawCount = *drawCount;
    WishingPoolDrawResult = std::move(result);
    return true;
}

bool WishingPoolDrawCountAgent::Read(const JSONObjectPtr& document) {
    if (!IsStatusOk(document)) return false;
    const std::optional<int32_t> count = IntField(document, "drawCount");
    if (!count) return false;
    WishingPoolDrawCount = *count;
    return true;
}

bool WishingPoolRegisterAgent::Read(const JSONObjectPtr& document) { return IsStatusOk(document); }
