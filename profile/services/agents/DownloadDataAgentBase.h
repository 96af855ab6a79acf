#pragma once
// DownloadDataAgentBase — the base of every download agent: a small object
// made for one input (a request URL, a file location or a JSON object
// already parsed) that reads it into typed records and reports through a
// callback taking a bool.
//
// Rules every agent keeps:
// - An agent runs once, in one of two forms. DoWork is a routine the caller
//   starts on a component that lives long enough (the engine takes its first
//   step at once, later steps once per frame); it calls back exactly once, at
//   its last step, and never when its component is destroyed first.
//   DoWorkSync runs to the end and calls back exactly once before returning.
// - An agent stores its result only when it calls back true; after false its
//   result fields keep their initial values (none).
// - Replies, files and sections are outside input: any bytes give true or
//   false, never an exception out of an agent and never a crash.
// - Main thread only; nothing is shared between agents.
//
// The reply salt (MD5_KEY) is the build setting "backend_reply_salt"
// (docs/CONFIG.md): a secret, never logged.
//
// The packed-table reader (ReadPackedJsonObjectArray) reads row 0 as the
// header of field names (public instance fields of the record type, its
// bases' included, found on the reflection registry) and every later row as
// one record. Each cell's text (a JSON string's content or a number's source
// text) is classified as a 32-bit integer (blanks and a sign allowed), else a
// float, else text:
// - an integer field takes an integer; a bool field reads false only for a
//   classified zero ("0", "-0", "00", "0.0"), true for anything else
//   ("", "false", "1"); a text field takes the cell's own text with its
//   \uXXXX escapes decoded; other field kinds take the foundation's
//   conversion (PackedJsonTable::SetFieldFromText);
// - a header cell naming no field logs "Cannot found field: <name>" at error
//   level once per data row, and the column is skipped;
// - a cell that does not fit its field, and the missing cells of a row
//   shorter than the header, keep the field's default with one warning
//   naming the row and column;
// - a table that is none, not an array, has fewer than 2 rows or a header
//   that is not an array reads no records.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "foundation/json/JSONObject.h"

class DownloadDataAgentBase : public std::enable_shared_from_this<DownloadDataAgentBase> {
public:
    using Callback = std::function<void(bool)>;

    static constexpr const char* REPLY_SALT_SETTING = "backend_reply_salt";  // build setting of MD5_KEY
    static constexpr double DEFAULT_TIMEOUT = 10.0;                         // seconds (friend-server requests)

    // The salt of the signed-reply check: the build setting; empty while the
    // build configuration is not loaded (then no reply passes).
    static std::string MD5_KEY();

    DownloadDataAgentBase() = default;
    virtual ~DownloadDataAgentBase() = default;
    DownloadDataAgentBase(const DownloadDataAgentBase&) = delete;
    DownloadDataAgentBase& operator=(const DownloadDataAgentBase&) = delete;

    // The routine form. The base waits one frame and ends without calling back.
    // An agent made with std::make_shared keeps itself alive while it runs.
    virtual engine::Routine DoWork(std::any param, Callback callback);
    // The immediate form. The base does nothing.
    virtual void DoWorkSync(std::any param, Callback callback);

    // With needValidate: Validated = the signed-reply check of the text and
    // JsonObject = its document (none when the check fails). Without: the
    // whole text is parsed into JsonObject and Validated is true. A text that
    // is not JSON (or no text) logs the error's message at error level and
    // leaves both fields as they were. Returns Validated.
    bool ParseJsonObject(const std::optional<std::string_view>& downloadData, bool needValidate);

    // The signed-reply check under MD5_KEY: document is none unless it
    // passes; then it is the parsed JSON text (none for an empty text). A
    // JSON text that does not parse throws FormatException.
    static bool ValidateData(std::string_view downloadData, JSONObjectPtr& document);

    // The rows of a packed table as new records of T (see above). T is a
    // reflected record with a parameterless constructor.
    template <class T>
    static std::vector<T> ReadPackedJsonObjectArray(const JSONObjectPtr& table) {
        std::vector<T> list;
        list.reserve(PackedRecordCount(table));
        ReadPackedRows(*engine::TypeOf<T>(), table, [&list]() -> void* { return &list.emplace_back(); });
        return list;
    }
    // Type-erased reader: each record comes from newRecord() (a default
    // instance of `type`, whose address it returns), in row order.
    static void ReadPackedRows(const engine::Type& type, const JSONObjectPtr& table, const std::function<void*()>& newRecord);
    // How many records ReadPackedRows makes of the table.
    static size_t PackedRecordCount(const JSONObjectPtr& table);

    // The routine of a request agent: GETs the URL (text in param) and hands
    // the reply's text to `read`, calling back its result; a param that is
    // no text, a transport error or an HTTP error status call back false.
    engine::Routine GetAndRead(std::any param, Callback callback, std::function<bool(std::string_view)> read);

    // Whether a document (or section) has a "status" whose text is exactly "ok".
    static bool IsStatusOk(const JSONObjectPtr& document);

    JSONObjectPtr JsonObject;  // the reply document or the section given; none until set
    bool Validated = false;    // outcome of the last ParseJsonObject
};
