/*
 * Appends values one after another to strBld as save text, with needSep as the only state carried
 * between calls. Scalar writers put the separator first, then the token, then raise the flag.
 * Records and arrays lower it after their opening character and raise it after the closing one, so
 * nesting needs no stack. Null strings and records all end in writeNull.
 */
#include "foundation/savetext/SaveSerializer.h"

#include "foundation/text/Utf16.h"

void SaveSerializer::writeNull()
{
    beginValue();
    strBld.append(NULL_MARK);
    needSep = true;
}

void SaveSerializer::writeBool(bool val)
{
    beginValue();
    strBld.append(val ? TRUE_MARK : FALSE_MARK);
    needSep = true;
}

void SaveSerializer::writeChar(char16_t val)
{
    beginValue();
    strBld.push_back('"');
    // The two charsets are parallel: TAB is found at index 3, and index 3 of the letters is 't',
    // giving "\t" in quotes.
    const std::size_t escape = charNeedEscapeCharsetS.find(val);
    if (escape != std::u16string_view::npos) {
        strBld.push_back('\\');
        strBld.push_back(static_cast<char>(escapedNextCharsetS[escape]));
    } else {
        Utf16::AppendCodePoint(strBld, val);  // half of a surrogate pair cannot stand alone in UTF-8: U+FFFD
    }
    strBld.push_back('"');
    needSep = true;
}

void SaveSerializer::writeInteger(int64_t val)
{
    beginValue();
    NumberText::AppendInteger(strBld, val);
    needSep = true;
}

void SaveSerializer::writeUnsigned(uint64_t val)
{
    beginValue();
    NumberText::AppendUnsigned(strBld, val);
    needSep = true;
}

void SaveSerializer::writeNumText(const std::string& text)
{
    bool hasTokenEnd = false;
    for (char c : text) hasTokenEnd = hasTokenEnd || IsTokenEnd(static_cast<unsigned char>(c));
    if (hasTokenEnd)
        appendQuoted(text);  // the separator is already written
    else
        strBld.append(text);
    needSep = true;
}

// A date 1.5 s before the zero date is -15000000 ticks and is stored as -1, not -2.
void SaveSerializer::writeDateTimeSec(engine::DateTime val)
{
    // Integer division truncates toward zero, as the stored seconds must.
    writeLong((val.Ticks() - SAVE_ZERO_DATE_TICKS) / engine::TimeSpan::TicksPerSecond);
}

void SaveSerializer::writeString(const engine::Text& valStr)
{
    // A null text becomes nil, while an empty one becomes a pair of quotes, so the two stay
    // distinct.
    if (!valStr) return writeNull();
    writeString(std::string_view(*valStr));
}

void SaveSerializer::writeString(const char* valStr)
{
    if (valStr == nullptr) return writeNull();
    writeString(std::string_view(valStr));
}

void SaveSerializer::writeString(std::string_view valStr)
{
    beginValue();
    appendQuoted(valStr);
    needSep = true;
}

void SaveSerializer::appendQuoted(std::string_view valStr)
{
    strBld.push_back('"');
    // Start of the bytes not yet copied. For a"b the quote at index 1 flushes a, appends \" and
    // moves runStart to 2; the final append adds b.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < valStr.size(); ++i) {
        const char c = valStr[i];
        const char* letter = nullptr;
        switch (c) {
        case '\\': letter = "\\"; break;
        case '"': letter = "\""; break;
        case '\0': letter = "0"; break;
        case '\t': letter = "t"; break;
        case '\n': letter = "n"; break;
        case '\r': letter = "r"; break;
        default: continue;
        }
        strBld.append(valStr.substr(runStart, i - runStart));
        strBld.push_back('\\');
        strBld.push_back(*letter);
        runStart = i + 1;
    }
    strBld.append(valStr.substr(runStart));
    strBld.push_back('"');
}

void SaveSerializer::writeClassObject(const ISaveSerializable* valClassObj)
{
    if (valClassObj == nullptr) return writeNull();
    beginValue();
    strBld.push_back('{');
    needSep = false;
    valClassObj->AppendSaveString(*this);
    strBld.push_back('}');
    needSep = true;
}

void SaveSerializer::openArray(std::size_t count)
{
    beginValue();
    strBld.push_back('[');
    needSep = false;
    // The count is itself the first value and raises needSep, so the first element gets its comma:
    // [2,7,8], or [0] when empty.
    writeInt(static_cast<int32_t>(count));
}

void SaveSerializer::closeArray()
{
    strBld.push_back(']');
    needSep = true;
}
