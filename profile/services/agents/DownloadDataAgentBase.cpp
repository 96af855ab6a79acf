/*
 * Turns reply texts into JSON documents and packed tables into typed records. GetAndRead fetches a
 * URL and hands the body to the given reader; ParseJsonObject turns a text into JsonObject, going
 * through ValidateData when the signature matters. For tables, ReadPackedRows matches the header
 * to the reflected type once, then asks for a record per data row and fills it through CellText
 * and StoreCell. PackedRecordCount applies the same table and header tests, so the space reserved
 * agrees with the records made.
 */
#include "profile/services/agents/DownloadDataAgentBase.h"

#include <exception>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Text.h"
#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/tables/PackedJsonTable.h"
#include "foundation/text/NumberText.h"
#include "foundation/util/Util.h"
#include "profile/services/agents/SignedJsonReply.h"

namespace {

// A cell's text: a string's content, a number's source text, "null" for a
// JSON null or a missing cell value; none only for a string built without text.
std::optional<std::string> CellText(const JSONObjectPtr& cell) {
    if (!cell) return std::string("null");
    return cell->str();
}

const JSONList* Cells(const JSONObjectPtr& row) {
    return row && row->type == JSONObject::Type::ARRAY ? row->list() : nullptr;
}

// The rows of a table that has a header and at least one data row; else null.
const JSONList* TableRows(const JSONObjectPtr& table) {
    const JSONList* rows = Cells(table);
    return rows != nullptr && rows->size() >= 2 ? rows : nullptr;
}

// The bool reading of a cell: false only when the cell classifies as a
// number that is zero.
bool CellBool(std::string_view text) {
    int32_t integer = 0;
    // Two readings are needed because "0.0" is no integer: it falls through to the float test and
    // still reads false.
    if (NumberText::TryParseInteger(text, integer)) return integer != 0;
    float decimal = 0;
    if (NumberText::TryParseFloat(text, decimal)) return decimal != 0.0f;
    return true;
}

// The text with its \uXXXX escapes decoded; moved through unchanged without any.
std::string DecodedText(std::string&& text) {
    if (text.find('\\') == std::string::npos) return std::move(text);
    // A decoder result of none becomes an empty string, and the cell still counts as stored.
    return Util::DecodeEncodedNonAsciiCharacters(text).value_or(std::string());
}

void WarnKeptDefault(const engine::Type& type, size_t row, size_t column, const std::string& name) {
    engine::Log::Warning("packed table of " + type.FullName() + ": row " + std::to_string(row) + ", column " +
                         std::to_string(column) + " (" + name + ") does not fit its field; the field keeps its default");
}

// Stores one cell into its field; false when the cell does not fit.
bool StoreCell(const engine::Field& field, void* record, std::optional<std::string>&& text) {
    void* address = field.Address(record);
    // The address is untyped, so each cast below must match the C++ type behind the field's kind.
    switch (field.FieldType()->Kind()) {
        case engine::TypeKind::Int32: {
            int32_t value = 0;
            // The record is written only after the parse succeeds, so a rejected cell leaves the
            // default untouched.
            if (!text || !NumberText::TryParseInteger(*text, value)) return false;
            *static_cast<int32_t*>(address) = value;
            return true;
        }
        case engine::TypeKind::Bool:
            *static_cast<bool*>(address) = CellBool(text.value_or(std::string()));
            return true;
        case engine::TypeKind::Text:
            // engine::Text can be none, which keeps a string without text distinct from an empty
            // one; the String case below stores an empty string for both.
            if (text) {
                *static_cast<engine::Text*>(address) = DecodedText(std::move(*text));
            } else {
                *static_cast<engine::Text*>(address) = std::nullopt;
            }
            return true;
        case engine::TypeKind::String:
            *static_cast<std::string*>(address) = DecodedText(std::move(text).value_or(std::string()));
            return true;
        default:
            // Turning an exception into false lets the caller warn about this one cell and carry
            // on with the next.
            try {
                PackedJsonTable::SetFieldFromText(field, record, text.value_or(std::string()));
                return true;
            } catch (const std::exception&) {
                return false;
            }
    }
}

}  // namespace

std::string DownloadDataAgentBase::MD5_KEY() {
    if (!GameConfig::IsLoaded()) return {};
    try {
        return GameConfig::GetBuildSetting(REPLY_SALT_SETTING);
    } catch (const std::exception&) {
        return {};
    }
}

engine::Routine DownloadDataAgentBase::DoWork(std::any, Callback) {
    // The local shared_ptr lives in the coroutine frame and keeps the agent alive across the wait.
    // For an agent not owned by a shared_ptr it is empty, and the agent's owner must outlive the
    // routine.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    co_yield nullptr;
}

void DownloadDataAgentBase::DoWorkSync(std::any, Callback) {}

bool DownloadDataAgentBase::ParseJsonObject(const std::optional<std::string_view>& downloadData, bool needValidate) {
    try {
        if (!downloadData) throw ArgumentException("there is no reply text");
        if (needValidate) {
            // Filled as a local first, so an exception from ValidateData leaves JsonObject and
            // Validated alone, while a check that merely fails replaces JsonObject with none.
            JSONObjectPtr document;
            const bool ok = ValidateData(*downloadData, document);
            JsonObject = std::move(document);
            Validated = ok;
        } else {
            JsonObject = JSONObjectParser::parseJSONObject(*downloadData);
            Validated = true;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("download agent: the reply cannot be read: ") + e.what());
    }
    // After an exception this is the value from before the call, which is false on a new agent.
    return Validated;
}

bool DownloadDataAgentBase::ValidateData(std::string_view downloadData, JSONObjectPtr& document) {
    // Cleared first so that neither a failed check nor a throwing parse leaves the caller with an
    // earlier document.
    document = nullptr;
    std::string_view jsonText;
    if (!SignedJsonReply::Check(downloadData, MD5_KEY(), jsonText)) return false;
    document = JSONObjectParser::parseJSONObject(jsonText);
    return true;
}

bool DownloadDataAgentBase::IsStatusOk(const JSONObjectPtr& document) {
    if (!document) return false;
    const JSONObjectPtr status = document->GetField("status");
    // Both sides are compared as optionals, so a string without text is simply unequal to "ok" and
    // needs no test of its own.
    return status && status->type == JSONObject::Type::STRING && status->str() == std::optional<std::string>("ok");
}

size_t DownloadDataAgentBase::PackedRecordCount(const JSONObjectPtr& table) {
    const JSONList* rows = TableRows(table);
    // A header and two data rows give 2; a header that is not an array gives 0, since
    // ReadPackedRows then reads nothing.
    return rows != nullptr && Cells((*rows)[0]) != nullptr ? rows->size() - 1 : 0;
}

void DownloadDataAgentBase::ReadPackedRows(const engine::Type& type, const JSONObjectPtr& table,
                                           const std::function<void*()>& newRecord) {
    const JSONList* rows = TableRows(table);
    if (rows == nullptr) return;
    const JSONList* header = Cells((*rows)[0]);
    if (header == nullptr) {
        engine::Log::Warning("packed table of " + type.FullName() + ": the header row is not an array; no rows are read");
        return;
    }

    // Each column's name and field, found once: public instance fields only,
    // so a reply never reaches a class-wide or hidden value.
    struct Column {
        std::string name;
        const engine::Field* field;
    };
    std::vector<Column> columns;
    columns.reserve(header->size());
    for (const JSONObjectPtr& cell : *header) {
        std::string name = CellText(cell).value_or(std::string());
        const engine::Field* field = type.FindField(name);
        // A hidden or static match is handled like an unknown name, so it gets the same error and
        // its cells are skipped.
        if (field != nullptr && (!field->IsPublic() || field->IsStatic())) field = nullptr;
        columns.push_back({std::move(name), field});
    }

    for (size_t r = 1; r < rows->size(); ++r) {
        const JSONList* cells = Cells((*rows)[r]);
        const size_t count = cells != nullptr ? cells->size() : 0;
        // Made before any cell is looked at, so a row that is not an array still adds a record
        // with its defaults. The pointer is used only until the next newRecord call, because a
        // growing vector may move its earlier records.
        void* record = newRecord();
        bool shortRow = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column& column = columns[c];
            if (column.field == nullptr) {
                engine::Log::Error("Cannot found field: " + column.name);
                continue;
            }
            if (c >= count) {
                // With four known columns and a row of two cells, column 2 gives the warning and
                // column 3 is passed over silently. The loop goes on instead of stopping so that
                // later unknown columns still log their error.
                if (!shortRow) {
                    engine::Log::Warning("packed table of " + type.FullName() + ": row " + std::to_string(r) +
                                         " has " + std::to_string(count) + " cells, fewer than its header; column " +
                                         std::to_string(c) + " (" + column.name + ") and those after it keep their defaults");
                }
                shortRow = true;
                continue;
            }
            if (!StoreCell(*column.field, record, CellText((*cells)[c]))) WarnKeptDefault(type, r, c, column.name);
        }
    }
}

engine::Routine DownloadDataAgentBase::GetAndRead(std::any param, Callback callback,
                                                  std::function<bool(std::string_view)> read) {
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    // The pointer form of any_cast answers null instead of throwing, so a param of another type,
    // even a const char*, skips the request and ends in callback(false).
    const std::string* url = std::any_cast<std::string>(&param);
    bool ok = false;
    if (url != nullptr) {
        const std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(*url)->Send();
        co_yield request;
        if (!request->isNetworkError() && !request->isHttpError()) {
            const std::vector<uint8_t>& body = request->data();
            // The view points into the request's body, so read must copy what it wants to keep. It
            // must also report failure by returning false, since an exception here would skip the
            // callback.
            ok = read(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        }
    }
    if (callback) callback(ok);
}
