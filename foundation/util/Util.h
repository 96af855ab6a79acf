#pragma once
// Util — small static operations shared by menus, backend client, friend
// screens and arena: filtering of names and chat messages to the characters
// the game can show, random name proposals, decoding of escaped characters
// in server texts, dates and Unix time, colours from hex texts,
// streaming-asset paths, a sprite over a whole texture, log forwarding, adapters that bind a callable and
// its arguments into a parameterless callback, the reader of packed server
// tables and a CSV writer of records.
//
// Widths and lengths count UTF-16 code units, as the screens do.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/time/DateTime.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "foundation/json/JSONObject.h"
#include "foundation/tables/PackedJsonTable.h"
#include "foundation/util/UtilParameterAction.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

class Util {
public:
    Util() = delete;

    // The text with every run of white space (Unicode White_Space) removed.
    static std::string ReplaceWhitespace(std::string_view input);

    // The text with every character outside the basic multilingual plane
    // (the surrogate pairs of UTF-16, most emoji among them) removed.
    static std::string ReplaceEmoji(std::string_view input);

    // Filters a chat message: characters beyond the basic plane go, ASCII
    // other than letters and digits goes; what stays counts 1 (ASCII) or 2.
    // outputString gets the characters that fit within maxLength; the result
    // is the width of all counted characters, so more than maxLength means
    // the text was cut.
    static int32_t GetValidMessageStr(std::string_view checkStr, int32_t maxLength, std::string& outputString);

    // As GetValidMessageStr, after removing all white space.
    static int32_t GetValidNameStr(std::string_view checkStr, int32_t maxLength, std::string& outputString);

    // Every backslash, 'u' and four hex digits becomes the UTF-16 unit it
    // names (a high and a low escape pair up; a lone surrogate gives U+FFFD);
    // the rest is unchanged. No value stays no value.
    static std::optional<std::string> DecodeEncodedNonAsciiCharacters(const std::optional<std::string>& value);

    // A random name: a first part and, where it fits, a separator and a
    // second part, all filtered as names, within maxLength. Starts at a
    // random first and second part and walks on from there; when nothing
    // fits, the filtered (cut) first part at the random start. Needs at
    // least one first part (else ArgumentException).
    static std::string ChooseValidRandomName(const std::vector<std::string>& prenameList,
                                             const std::vector<std::string>& postnameList,
                                             std::string_view separator, int32_t maxLength);

    // The current local date and time for an absent or empty text; else the
    // text read by the general date reader (FormatException when it cannot).
    static engine::DateTime ConvertStringToDateTime(const std::optional<std::string>& timeString);

    // A moment in seconds since 1970-01-01 00:00:00 UTC as local time, to
    // the nearest millisecond.
    static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);

    // A colour from "rrggbb" or "rrggbbaa" (no '#'; letter case ignored):
    // channels start at black and opaque, and each pair present replaces
    // one. A pair cut short by the end of the text or holding a character
    // that is not hexadecimal throws FormatException.
    static engine::Color ColorFromHex(std::string_view hexString);

    // The streaming-assets folder joined with the file name. A name that
    // would leave the folder (empty, ".." or absolute) throws ArgumentException.
    static std::string GetStreamingAssetsPath(const std::string& filename);

    // A new sprite showing the whole texture, its pivot at the centre
    // (none for no texture). The asset store owns it.
    static engine::Sprite* TextureToSprite(engine::Texture2D* texture);

    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated toward zero.
    static int64_t GetUnixTimeStamp();

    // The rows of a packed server table as new records of T (see
    // PackedJsonTable for the conversions and errors). T is a reflected
    // record with a parameterless constructor.
    template <class T>
    static std::vector<T> ReadPackedJsonObjectArray(const JSONObjectPtr& jsonObject) {
        std::vector<T> list;
        PackedJsonTable::ReadRows(*engine::TypeOf<T>(), jsonObject, [&list]() -> void* { return &list.emplace_back(); });
        return list;
    }

    // Writes the records as a CSV file: a line of the public fields' names
    // (not-serialized ones left out, class-wide ones included, in listed
    // order), then one line per present record of the values' texts, joined
    // by ','; cells are neither quoted nor escaped. UTF-8 without byte-order
    // mark, LF line ends; the file is replaced atomically. File errors throw
    // Exception.
    template <class T>
    static void WriteCSV(const std::vector<std::shared_ptr<T>>& dataList, const std::string& saveFileName) {
        std::vector<const void*> records;
        records.reserve(dataList.size());
        for (const auto& item : dataList) records.push_back(item.get());
        WriteCsvRecords(*engine::TypeOf<T>(), records, saveFileName);
    }
    template <class T>
    static void WriteCSV(const std::vector<T>& dataList, const std::string& saveFileName) {
        std::vector<const void*> records;
        records.reserve(dataList.size());
        for (const auto& item : dataList) records.push_back(&item);
        WriteCsvRecords(*engine::TypeOf<T>(), records, saveFileName);
    }

    // The text a CSV cell shows for a field's value (see WriteCSV).
    static std::string FieldValueText(const engine::Field& field, const void* record);

    // Write a message to the engine log at information, warning or error
    // level; a context object's name follows the message in brackets.
    static void EditorLog(std::string_view msg, const engine::Object* context = nullptr);
    static void EditorLogWarning(std::string_view msg, const engine::Object* context = nullptr);
    static void EditorLogError(std::string_view msg, const engine::Object* context = nullptr);

    // The same callbacks as ToAction, as the engine's parameterless delegate.
    template <class... Args>
    static engine::Delegate<void()> ToKilnAction(Args&&... args) {
        return engine::Delegate<void()>(ToAction(std::forward<Args>(args)...));
    }
    template <class T1, class... Args>
    static engine::Delegate<void()> ToKilnAction(Args&&... args) {
        return engine::Delegate<void()>(ToAction<T1>(std::forward<Args>(args)...));
    }

    // A parameterless callback that calls action with the parameters.
    template <class F, class... Args>
        requires std::invocable<F&, Args&...>
    static std::function<void()> ToAction(F action, Args... parameters) {
        return MakeMulti(nullptr, false, std::move(action), std::move(parameters)...);
    }
    // The same callback, doing nothing once checkObject is no longer alive.
    template <class F, class... Args>
        requires std::invocable<F&, Args&...>
    static std::function<void()> ToAction(engine::Object* checkObject, F action, Args... parameters) {
        return MakeMulti(checkObject, true, std::move(action), std::move(parameters)...);
    }
    // A parameterless callback that calls a one-argument action with p1.
    template <class T1>
    static std::function<void()> ToAction(std::function<void(T1)> action, T1 p1) {
        return MakeGeneric<T1>(nullptr, false, std::move(action), std::move(p1));
    }
    template <class T1>
    static std::function<void()> ToAction(engine::Object* checkObject, std::function<void(T1)> action, T1 p1) {
        return MakeGeneric<T1>(checkObject, true, std::move(action), std::move(p1));
    }

private:
    // Writes records (null entries are skipped) of one reflected type.
    static void WriteCsvRecords(const engine::Type& type, const std::vector<const void*>& records,
                                const std::string& saveFileName);

    template <class F, class... Args>
    static std::function<void()> MakeMulti(engine::Object* checkObject, bool hasCheckObject, F action,
                                           Args... parameters) {
        auto record = std::make_shared<MultiParameterAction>();
        record->checkObject = checkObject;
        record->hasCheckObject = hasCheckObject;
        record->action = [fn = std::move(action), ... args = std::move(parameters)]() mutable { fn(args...); };
        return [record] { record->Invoke(); };
    }
    template <class T1>
    static std::function<void()> MakeGeneric(engine::Object* checkObject, bool hasCheckObject,
                                             std::function<void(T1)> action, T1 p1) {
        auto record = std::make_shared<GenericParameterAction<T1>>();
        record->checkObject = checkObject;
        record->hasCheckObject = hasCheckObject;
        record->action = std::move(action);
        record->p1 = std::move(p1);
        return [record] { record->Invoke(); };
    }
};
