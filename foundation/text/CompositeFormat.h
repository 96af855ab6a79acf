#pragma once
// CompositeFormat — the game's one composite formatter:
// "{index[,alignment][:format]}" items in a literal text, as in
// "TEXT_{0}_{1}", "{0:D2}/{1:D2}" or "{0:F1} fps".
//
// The index picks an argument (from 0); the alignment pads the item with
// spaces to that many UTF-16 units, on the left when positive, on the right
// when negative; the format goes to NumberFormat for numbers and is ignored
// for texts, booleans ("True"/"False") and characters. Registered
// enumerations print their value name (G, F or no format), their number (D)
// or the hexadecimal digits of their whole width (X). A null argument is the
// empty text. "{{" and "}}" stand for single braces. Anything else —
// an unclosed item, a stray '}', a missing or out-of-range index, a bad
// alignment or a bad number format — is a FormatException, so a broken
// format never silently shows wrong text.

#include "foundation/text/FormatArg.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

class CompositeFormat {
public:
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args)
    {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatArgs(format, std::span<const FormatArg>(list.data(), list.size()));
    }

    static std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

    // One value with a format string, as a single item "{0:format}" shows it.
    static std::string FormatValue(const FormatArg& value, std::string_view format);
};
