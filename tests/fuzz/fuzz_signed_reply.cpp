// Feeds arbitrary bytes to the signed-reply check as received, then signs
// them under the test salt so that the server-data agent reads them as a
// document and the agents' table reader reads every value of it as a table.
// The check passes only a bar, the exact digest of the rest, a bar; a refused
// reply leaves no document and no date; the reader makes one record per data
// row, never touches the class-wide or hidden field, and leaves a field its
// column cannot fill at its default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObject.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/ServerDataAgent.h"
#include "profile/services/agents/SignedJsonReply.h"

namespace fuzz_signed_reply {

class Row {
    BD_REFLECT_RECORD(Row)
    int32_t Id = -1;         // an integer
    bool On = false;         // a flag
    engine::Text Note;       // nullable text
    std::string Name = "n";  // never-null text
    float Weight = 0.5f;     // a kind the foundation converts
    static int32_t Shared;   // class-wide: never set from a row
    int32_t Hidden = 5;      // not public: never set from a row
};
int32_t Row::Shared = 100;

void Row::Reflect(engine::TypeBuilder<Row>& type) {
    type.Field("Id", &Row::Id)
        .Field("On", &Row::On)
        .Field("Note", &Row::Note)
        .Field("Name", &Row::Name)
        .Field("Weight", &Row::Weight)
        .Field("Shared", &Row::Shared)
        .Field("Hidden", &Row::Hidden, engine::Private);
}

}  // namespace fuzz_signed_reply

BD_REGISTER_TYPE(fuzz_signed_reply::Row)

namespace {

using fuzz_signed_reply::Row;

void ReadAsTables(const JSONObjectPtr& value) {
    const size_t expected = DownloadDataAgentBase::PackedRecordCount(value);
    const std::vector<Row> rows = DownloadDataAgentBase::ReadPackedJsonObjectArray<Row>(value);
    if (rows.size() != expected || Row::Shared != 100) std::abort();
    for (const Row& row : rows) {
        if (row.Hidden != 5) std::abort();
    }
    if (DownloadDataAgentBase::ReadPackedJsonObjectArray<DownloadDayGiftData>(value).size() != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string salt = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        return DownloadDataAgentBase::MD5_KEY();
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // As received.
    JSONObjectPtr document;
    bool passed = false;
    try {
        passed = DownloadDataAgentBase::ValidateData(text, document);
    } catch (const FormatException&) {
        passed = true;  // the check passed; the JSON text did not parse
    }
    if (passed) {
        const size_t second = text.find('|', 1);
        if (text.empty() || text[0] != '|' || second == std::string_view::npos ||
            SignedJsonReply::Digest(text.substr(second + 1), salt) != text.substr(1, second - 1)) {
            std::abort();
        }
    } else if (document) {
        std::abort();
    }
    ServerDataAgent received;
    if (!received.ReadReply(text) && received.ServerDate != engine::DateTime::MinValue()) std::abort();

    // Signed: the whole input is the JSON text.
    ServerDataAgent agent;
    const bool ok = agent.ReadReply(SignedJsonReply::Make(text, salt));
    if (ok && !DownloadDataAgentBase::IsStatusOk(agent.JsonObject)) std::abort();
    if (!ok && agent.ServerDate != engine::DateTime::MinValue()) std::abort();
    if (agent.JsonObject) {
        ReadAsTables(agent.JsonObject);
        if (const JSONList* values = agent.JsonObject->list()) {
            for (const JSONObjectPtr& value : *values) ReadAsTables(value);
        }
    }
    return 0;
}
