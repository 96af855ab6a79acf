/*
 * Expands composite format strings in one left-to-right pass. FormatArgs copies literal text,
 * parses each item with ReadNumber and SkipSpaces, has FormatValue turn the chosen argument into
 * text, and then pads it. FormatValue settles the simple kinds itself and sends enumerations to
 * FormatEnum and the remaining kinds to NumberFormat. Malformed syntax ends in Fail, which throws,
 * so no partial result is returned.
 */
#include "foundation/text/CompositeFormat.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberFormat.h"
#include "foundation/text/Utf16.h"

namespace {

constexpr const char* kBadComposite = "Input string was not in a correct format.";
constexpr int kLimit = 1000000;  // largest index and alignment accepted

[[noreturn]] void Fail() { throw FormatException(kBadComposite); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view format, std::size_t& i)
{
    while (i < format.size() && format[i] == ' ') ++i;
}

// Reads a run of decimal digits and leaves i just after it. At least one digit is required, so
// "{}" and "{ 0}" both fail.
int ReadNumber(std::string_view format, std::size_t& i)
{
    if (i >= format.size() || !IsDigit(format[i])) Fail();
    int value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        value = value * 10 + (format[i] - '0');
        // Testing after every digit keeps value far from int overflow: 999999 passes, while
        // 1000000 fails at its seventh digit.
        if (value >= kLimit) Fail();
        ++i;
    }
    return value;
}

// Enumerations: G or F (or none) the value name, D the number, X the
// hexadecimal digits of the whole underlying width.
std::string FormatEnum(const FormatArg& value, std::string_view format)
{
    if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f")
        return value.enumType->EnumName(value.signedValue);
    // The argument is const, so a copy is relabelled as a plain number for NumberFormat, with the
    // same bits placed in its unsigned field.
    FormatArg number = value;
    number.kind = value.enumUnsigned ? FormatArg::Kind::Unsigned : FormatArg::Kind::Signed;
    number.unsignedValue = static_cast<uint64_t>(value.signedValue);
    if (format == "D" || format == "d") return NumberFormat::Apply(number, "D");
    // One hexadecimal digit covers four bits, so a 32-bit enumeration asks for "X8" and an 8-bit
    // one for "X2"; the letter's case is kept.
    if (format == "X" || format == "x") return NumberFormat::Apply(number, std::string(format) + std::to_string(value.bits / 4));
    throw FormatException(kBadComposite);
}

}  // namespace

std::string CompositeFormat::FormatValue(const FormatArg& value, std::string_view format)
{
    switch (value.kind) {
    case FormatArg::Kind::Null:
        return {};
    case FormatArg::Kind::Bool:
        return value.boolValue ? "True" : "False";
    case FormatArg::Kind::Text:
        return std::string(value.text);
    case FormatArg::Kind::Char: {
        std::string out;
        Utf16::AppendCodePoint(out, value.charValue);
        return out;
    }
    case FormatArg::Kind::Enum:
        return FormatEnum(value, format);
    default:
        return NumberFormat::Apply(value, format);
    }
}

std::string CompositeFormat::FormatArgs(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Fail();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A format item.
        ++i;
        const int index = ReadNumber(format, i);
        SkipSpaces(format, i);
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            bool left = false;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            alignment = ReadNumber(format, i);
            if (left) alignment = -alignment;
            SkipSpaces(format, i);
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            const std::size_t start = ++i;
            // The format ends at the first '}', so in "{0:D2}}}" the item closes there and the
            // remaining "}}" prints one brace.
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') Fail();
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') Fail();
        ++i;
        // ReadNumber never yields a negative, so this upper bound is enough to make the array
        // access below valid.
        if (index >= static_cast<int>(args.size())) Fail();

        const std::string text = FormatValue(args[static_cast<std::size_t>(index)], itemFormat);
        const int width = alignment < 0 ? -alignment : alignment;
        // For "{0,-5}" with "ab", width is 5 and units 2, so three spaces follow the text. Longer
        // text is never cut, as pad is then 0.
        const int units = width > 0 ? Utf16::UnitLength(text) : 0;
        const std::size_t pad = units < width ? static_cast<std::size_t>(width - units) : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += text;
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}
