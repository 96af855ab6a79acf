/*
 * Carries out the text filters, name building, decoding, date, log and CSV work of Util without
 * keeping state between calls. The filters build on one another: the message filter strips
 * characters beyond the basic plane and then counts, the name filter strips white space before
 * that, and the random name builder measures its parts with the name filter. CSV output picks its
 * columns by reflection, turns each cell into text through FieldValueText and hands the finished
 * text to an atomic write. Escapes and colours share one hex digit reader.
 */
#include "foundation/util/Util.h"

#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/Texture2D.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/time/Clock.h"
#include "engine/core/errors/FormatError.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include "engine/io/ResourcePath.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/Utf16Writer.h"

namespace {

// Step shared by the name and message filters, on text without surrogates.
int32_t FilterCountedCharacters(std::string_view text, int32_t maxLength, std::string& output) {
    output.clear();
    int32_t total = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        // NextCodePoint moves pos past the character it reads, so start to pos spans that
        // character's original bytes, which are copied unchanged below.
        const char32_t cp = Utf16::NextCodePoint(text, pos);
        const bool counted = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
                             cp >= 128;
        if (!counted) continue;
        // The total keeps growing after the limit is passed, which is how callers learn that the
        // text was cut. Since it never shrinks, nothing is appended after the first character that
        // does not fit: with maxLength 3, "ab中c" counts 1, 2, 4, 5, so the output is "ab" and the
        // result is 5.
        total += cp <= 127 ? 1 : 2;
        if (total <= maxLength) output.append(text.substr(start, pos - start));
    }
    return total;
}

// Gives -1 for anything but a hex digit; callers must test for it before combining digits, or the
// value would be wrong.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The name is read through any non-null pointer, so the context must still be a valid object at
// the time of the call.
std::string WithContext(std::string_view msg, const engine::Object* context) {
    std::string text(msg);
    if (context != nullptr) text += " [" + context->GetName() + "]";
    return text;
}

}  // namespace

std::string Util::ReplaceWhitespace(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    size_t pos = 0;
    while (pos < input.size()) {
        const size_t start = pos;
        const char32_t cp = Utf16::NextCodePoint(input, pos);
        if (!Utf16::IsWhiteSpace(cp)) out.append(input.substr(start, pos - start));
    }
    return out;
}

std::string Util::ReplaceEmoji(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    size_t pos = 0;
    while (pos < input.size()) {
        const char32_t cp = Utf16::NextCodePoint(input, pos);
        if (cp <= 0xFFFF) Utf16::AppendCodePoint(out, cp);
    }
    return out;
}

int32_t Util::GetValidMessageStr(std::string_view checkStr, int32_t maxLength, std::string& outputString) {
    return FilterCountedCharacters(ReplaceEmoji(checkStr), maxLength, outputString);
}

int32_t Util::GetValidNameStr(std::string_view checkStr, int32_t maxLength, std::string& outputString) {
    // The shared filter drops ASCII blanks anyway. Removing white space first matters for the
    // wider kinds, such as U+3000, which would otherwise stay and count 2.
    return FilterCountedCharacters(ReplaceEmoji(ReplaceWhitespace(checkStr)), maxLength, outputString);
}

std::optional<std::string> Util::DecodeEncodedNonAsciiCharacters(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string& text = *value;
    if (text.find("\\u") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    {
        // The enclosing block ends the writer's life before out is moved into the result, so
        // anything its destructor may still add to out is not lost.
        Utf16Writer writer(out);
        size_t i = 0;
        while (i < text.size()) {
            // The length test comes before the digits are read: an escape cut off by the end of
            // the text is copied as plain bytes.
            if (text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u') {
                int unit = 0;
                bool ok = true;
                for (size_t k = i + 2; k < i + 6; ++k) {
                    const int digit = HexValue(text[k]);
                    if (digit < 0) {
                        ok = false;
                        break;
                    }
                    // Builds the unit from the highest digit down: 4e2d gives 4, 78, 1250 and then
                    // 20013, which is 0x4E2D.
                    unit = unit * 16 + digit;
                }
                if (ok) {
                    writer.AppendUnit(static_cast<char16_t>(unit));
                    i += 6;
                    continue;
                }
            }
            // After a failed escape the scan advances one byte, not six, so a valid escape that
            // begins inside the broken one is still decoded.
            writer.AppendByte(text[i]);
            ++i;
        }
    }
    return out;
}

std::string Util::ChooseValidRandomName(const std::vector<std::string>& prenameList,
                                        const std::vector<std::string>& postnameList, std::string_view separator,
                                        int32_t maxLength) {
    // An empty list must stop here, because the fallback at the end indexes the list without a
    // further check.
    if (prenameList.empty()) throw ArgumentException("ChooseValidRandomName needs at least one first part");
    const int preCount = static_cast<int>(prenameList.size());
    const int postCount = static_cast<int>(postnameList.size());
    const int start = engine::Random::Range(0, preCount);
    // start2 is used only in the inner loop, which is not reached when there are no second parts.
    const int start2 = engine::Random::Range(0, postCount);

    std::string sep;
    // The separator is filtered like a name too, so "-" or a space becomes empty with width 0,
    // while a letter or digit is kept.
    const int32_t sepWidth = GetValidNameStr(separator, maxLength, sep);
    int32_t minPost = std::numeric_limits<int32_t>::max();
    std::string scratch;
    // The width returned is the full one even when scratch was cut, so minPost is the true width
    // of the shortest second part.
    for (const auto& post : postnameList) minPost = std::min(minPost, GetValidNameStr(post, maxLength, scratch));

    for (int i = 0; i < preCount; ++i) {
        std::string pre;
        const int32_t preWidth = GetValidNameStr(prenameList[static_cast<size_t>((start + i) % preCount)], maxLength, pre);
        // Skips a first part that not even the shortest second part can follow: with maxLength 10,
        // widths 6 + 1 + 4 make 11. As minPost is never negative, a first part that was itself cut
        // is skipped as well. The sum is taken in 64 bits so that large widths cannot overflow.
        if (postCount == 0 || static_cast<int64_t>(preWidth) + sepWidth + minPost > maxLength) continue;
        // The check above keeps this at minPost or more, so it is never negative. With maxLength
        // 10, a first part of 4 and a separator of 1 leave 5.
        const int32_t postLimit = maxLength - preWidth - sepWidth;
        for (int j = 0; j < postCount; ++j) {
            std::string post;
            const int32_t postWidth =
                GetValidNameStr(postnameList[static_cast<size_t>((start2 + j) % postCount)], postLimit, post);
            // A width above the limit means post holds a cut text; the candidate is passed over
            // rather than shown shortened.
            if (postWidth > postLimit) continue;
            std::string joined;
            if (GetValidNameStr(pre + sep + post, maxLength, joined) <= maxLength) return joined;
        }
    }
    std::string fallback;
    GetValidNameStr(prenameList[static_cast<size_t>(start)], maxLength, fallback);
    return fallback;
}

engine::DateTime Util::ConvertStringToDateTime(const std::optional<std::string>& timeString) {
    if (!timeString || timeString->empty()) return engine::DateTime::Now();
    try {
        return engine::DateTime::Parse(*timeString);
    } catch (const engine::FormatError& e) {
        // Translates the engine's error so that callers catch the same FormatException that
        // ColorFromHex throws for bad text.
        throw FormatException(e.what());
    }
}

engine::DateTime Util::UnixTimeStampToDateTime(double unixTimeStamp) {
    // The seconds are added to a UTC base and the change to local time comes last; starting from a
    // local base would shift the result by the zone offset.
    return engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc).AddSeconds(unixTimeStamp).ToLocalTime();
}

engine::Color Util::ColorFromHex(std::string_view hexString) {
    int channels[4] = {0, 0, 0, 255};
    // Runs once per pair present: "ff8000" fills three channels and leaves alpha at 255. An empty
    // text gives opaque black, and characters after the eighth are not read.
    for (size_t c = 0; c < 4 && hexString.size() > 2 * c; ++c) {
        // Guards the second digit's read: with five characters the third pair would need six, so
        // it throws.
        if (2 * c + 2 > hexString.size()) throw FormatException("Colour text ends inside a hexadecimal pair.");
        const int high = HexValue(hexString[2 * c]);
        const int low = HexValue(hexString[2 * c + 1]);
        if (high < 0 || low < 0) throw FormatException("Colour text holds a character that is not hexadecimal.");
        // For the pair "80" this is 8 * 16 + 0 = 128, which becomes about 0.502 after the division
        // by 255.
        channels[c] = high * 16 + low;
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

std::string Util::GetStreamingAssetsPath(const std::string& filename) {
    const std::optional<std::filesystem::path> path =
        engine::ResolveInsideFolder(engine::Folders::StreamingAssetsPath(), filename);
    if (!path) throw ArgumentException("Not a streaming-asset path: " + filename);
    return path->string();
}

int64_t Util::GetUnixTimeStamp() { return engine::Clock::WallClockMs() / 1000; }

void Util::EditorLog(std::string_view msg, const engine::Object* context) {
    engine::Log::Info(WithContext(msg, context));
}

void Util::EditorLogWarning(std::string_view msg, const engine::Object* context) {
    engine::Log::Warning(WithContext(msg, context));
}

void Util::EditorLogError(std::string_view msg, const engine::Object* context) {
    engine::Log::Error(WithContext(msg, context));
}

std::string Util::FieldValueText(const engine::Field& field, const void* record) {
    // The address is untyped, so each cast below must match the type the field's kind stands for;
    // a wrong pairing would read the wrong bytes.
    const void* address = field.Address(record);
    const engine::Type& type = *field.FieldType();
    using K = engine::TypeKind;
    switch (type.Kind()) {
        case K::Bool: return *static_cast<const bool*>(address) ? "True" : "False";
        case K::Char16: {
            std::string out;
            Utf16Writer(out).AppendUnit(*static_cast<const char16_t*>(address));
            return out;
        }
        case K::Int8: return NumberText::FormatInteger(*static_cast<const int8_t*>(address));
        case K::UInt8: return NumberText::FormatUnsigned(*static_cast<const uint8_t*>(address));
        case K::Int16: return NumberText::FormatInteger(*static_cast<const int16_t*>(address));
        case K::UInt16: return NumberText::FormatUnsigned(*static_cast<const uint16_t*>(address));
        case K::Int32: return NumberText::FormatInteger(*static_cast<const int32_t*>(address));
        case K::UInt32: return NumberText::FormatUnsigned(*static_cast<const uint32_t*>(address));
        case K::Int64: return NumberText::FormatInteger(*static_cast<const int64_t*>(address));
        case K::UInt64: return NumberText::FormatUnsigned(*static_cast<const uint64_t*>(address));
        case K::Float: return NumberText::FormatFloat(*static_cast<const float*>(address));
        case K::Double: return NumberText::FormatDouble(*static_cast<const double*>(address));
        case K::String: return *static_cast<const std::string*>(address);
        case K::Text: return static_cast<const engine::Text*>(address)->value_or("");  // absent: empty cell
        case K::DateTime: return static_cast<const engine::DateTime*>(address)->ToString();
        case K::Enum: {
            int64_t value = 0;
            // An enum is read at the width of its underlying type. Reading eight bytes from a
            // one-byte enum would pull in the memory next to it.
            switch (type.ElementType()->Kind()) {
                case K::Int8: value = *static_cast<const int8_t*>(address); break;
                case K::UInt8: value = *static_cast<const uint8_t*>(address); break;
                case K::Int16: value = *static_cast<const int16_t*>(address); break;
                case K::UInt16: value = *static_cast<const uint16_t*>(address); break;
                case K::Int32: value = *static_cast<const int32_t*>(address); break;
                case K::UInt32: value = *static_cast<const uint32_t*>(address); break;
                // The names are looked up by signed value, so the upper half of the unsigned range
                // wraps to negative numbers: the largest value becomes -1.
                case K::UInt64: value = static_cast<int64_t>(*static_cast<const uint64_t*>(address)); break;
                // Covers Int64, the underlying kind that has no case of its own.
                default: value = *static_cast<const int64_t*>(address); break;
            }
            return type.EnumName(value);
        }
        default: return type.FullName();  // containers and records show their type, as their text form
    }
}

void Util::WriteCsvRecords(const engine::Type& type, const std::vector<const void*>& records,
                           const std::string& saveFileName) {
    std::vector<const engine::Field*> columns;
    for (const auto& field : type.AllFields()) {
        // Keeps pointers to the type's own field entries, so they are good only as long as the
        // list behind AllFields stays in place. Header and rows both walk this vector, which keeps
        // names and cells in the same order.
        if (field.IsPublic() && !field.IsNonSerialized()) columns.push_back(&field);
    }
    std::string text;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) text.push_back(',');
        text += columns[c]->Name();
    }
    text.push_back('\n');
    for (const void* record : records) {
        // A null record leaves no line at all, so the file can have fewer rows than the list has
        // entries.
        if (record == nullptr) continue;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) text.push_back(',');
            text += FieldValueText(*columns[c], record);
        }
        text.push_back('\n');
    }
    // A missing folder is the caller's error, as with any file write; the
    // engine's atomic write would create it.
    const std::filesystem::path target(saveFileName);
    // With an error code is_directory does not throw; a folder that cannot be examined counts as
    // missing and is reported by the exception below.
    std::error_code folderError;
    if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path(), folderError))
        throw Exception("Cannot write file: " + saveFileName + " (no such folder)");
    // The engine's atomic write: a reader sees the old file or the whole new one.
    std::string cause;
    // All text is complete before this point, so a failure while formatting a cell leaves an
    // existing file untouched.
    if (!engine::AtomicWrite(saveFileName, text, &cause))
        throw Exception("Cannot write file: " + saveFileName + " (" + cause + ")");
}

engine::Sprite* Util::TextureToSprite(engine::Texture2D* texture) {
    if (!texture) return nullptr;
    // The rectangle is in texture pixels, while the pivot is a fraction of it, so 0.5 means the
    // centre at any size.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                        static_cast<float>(texture->height())),
                                  engine::Vector2(0.5f, 0.5f));
}
