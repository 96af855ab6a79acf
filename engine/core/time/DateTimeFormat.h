#pragma once
// engine::DateTimeFormat — the text forms of DateTime, one place for the
// pattern language used both to write and to read dates.
//
// One-letter standard formats (Invariant / EnUS):
//   d  MM/dd/yyyy / M/d/yyyy            D  dddd, dd MMMM yyyy / dddd, MMMM d, yyyy
//   t  HH:mm / h:mm tt                  T  HH:mm:ss / h:mm:ss tt
//   f  D + " " + t                      F  D + " " + T
//   g  d + " " + t                      G  d + " " + T
//   M,m  MMMM dd / MMMM d               Y,y  yyyy MMMM / MMMM yyyy
//   o,O  yyyy-MM-ddTHH:mm:ss.fffffffK (ISO 8601 round trip)
//   s    yyyy-MM-ddTHH:mm:ss            u    yyyy-MM-dd HH:mm:ss'Z'
//   r,R  ddd, dd MMM yyyy HH:mm:ss 'GMT'
// Custom patterns: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM
// (month name), y yy (two-digit year), yyy yyyy yyyyy (padded year),
// h hh (12-hour), H HH (24-hour), m mm, s ss, f..fffffff (fraction digits),
// F..FFFFFFF (fraction digits without trailing zeros; a '.' in front goes
// away with them), t tt (A/P, AM/PM), K (zone mark: "Z", "+hh:mm" or none),
// z zz zzz (offset: +h, +hh, +hh:mm), ':' '/' (separators), 'text' "text"
// (literals), \c (one literal character), %c (a one-letter custom pattern).
// Any other character stands for itself. Month and day names are English.
//
// Reading a pattern: one-letter numeric fields take one or two digits, doubled
// ones exactly two; names compare case-insensitively; the day name must agree
// with the date. A text with a zone mark ("Z", an offset, "GMT") is converted
// to local time (kind Local) unless the styles say otherwise; a text without
// one is Unspecified (or as AssumeLocal/AssumeUniversal say). A text with a
// time but no date takes today's date.

#include <string>
#include <string_view>

#include "engine/core/time/DateTime.h"

namespace engine {

class DateTimeFormat {
public:
    // Writes the value by a standard format or a custom pattern; a malformed
    // pattern throws engine::FormatError.
    static std::string Format(const DateTime& value, std::string_view format, DateCulture culture);

    // Reads one pattern; false when the text does not match. A malformed
    // pattern throws engine::FormatError.
    static bool ParseExact(std::string_view text, std::string_view format, DateCulture culture,
                           DateTimeStyles styles, DateTime& result);

    // The general reader: tries the ISO 8601 forms, then the numeric and
    // English month forms, allowing surrounding and repeated white space.
    static bool ParseGeneral(std::string_view text, DateTimeStyles styles, DateTime& result);
};

}  // namespace engine
