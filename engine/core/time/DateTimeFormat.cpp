/*
 * Converts DateTime values to text and back through one pattern language. Tokenize expands a
 * one-letter format into the culture's pattern and cuts it into field and literal tokens;
 * formatting writes those tokens out, while Matcher walks them over a text and fills a Parts
 * record. Build then supplies missing parts, checks ranges and applies zone mark and styles, so a
 * matched text is not yet a valid date. Exact parsing runs one pattern strictly; general parsing
 * tries a fixed list leniently and takes the first that both matches and builds. Malformed
 * patterns throw FormatError, unreadable texts return false.
 */
#include "engine/core/time/DateTimeFormat.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/core/errors/FormatError.h"

namespace engine {
namespace {

// The index is the month number minus one: Format subtracts 1 before the lookup and MatchField
// adds 1 to the index it gets back.
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because the index is the DayOfWeek value: Format looks names up by it, and
// Build compares the index read from a text with the weekday of the date.
constexpr std::array<const char*, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Being noreturn lets StandardPattern end its switch here without returning a value.
[[noreturn]] void BadFormat() { throw FormatError("Input string was not in a correct format."); }

// One-letter standard format -> custom pattern of the culture.
std::string_view StandardPattern(char letter, DateCulture culture) {
    const bool us = culture == DateCulture::EnUS;
    // The patterns are string literals, so the returned view stays valid for as long as the
    // program runs.
    switch (letter) {
        case 'd': return us ? "M/d/yyyy" : "MM/dd/yyyy";
        case 'D': return us ? "dddd, MMMM d, yyyy" : "dddd, dd MMMM yyyy";
        case 't': return us ? "h:mm tt" : "HH:mm";
        case 'T': return us ? "h:mm:ss tt" : "HH:mm:ss";
        case 'f': return us ? "dddd, MMMM d, yyyy h:mm tt" : "dddd, dd MMMM yyyy HH:mm";
        case 'F': return us ? "dddd, MMMM d, yyyy h:mm:ss tt" : "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return us ? "M/d/yyyy h:mm tt" : "MM/dd/yyyy HH:mm";
        case 'G': return us ? "M/d/yyyy h:mm:ss tt" : "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M': return us ? "MMMM d" : "MMMM dd";
        case 'y':
        case 'Y': return us ? "MMMM yyyy" : "yyyy MMMM";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'r':
        // GMT has to be quoted because a bare M would be taken as a month field. The space before
        // it joins the same literal, and MatchLiteral trims that space before it recognizes the
        // mark.
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        default: BadFormat();
    }
}

// These letters must stay in step with the switches in MatchField and DateTimeFormat::Format: a
// letter added only here would never match when reading and would print nothing. Characters
// outside the set, such as '/' and ':', become literal text in both cultures.
bool IsFieldLetter(char c) {
    switch (c) {
        case 'd': case 'M': case 'y': case 'h': case 'H': case 'm': case 's':
        case 'f': case 'F': case 't': case 'K': case 'z':
            return true;
        default:
            return false;
    }
}

// A pattern is a list of fields (a letter repeated count times) and literal texts.
struct Token {
    char field = 0;       // field letter, or 0 for a literal
    int count = 0;        // how many times the letter repeats
    std::string literal;  // the literal text when field is 0
};

// Scans the pattern from left to right, one quoted run, escape or run of equal letters at a time.
// A one-letter format is replaced by its standard pattern first, so a lone unknown letter throws
// FormatError, as do an empty format, an unclosed quote and a trailing backslash.
std::vector<Token> Tokenize(std::string_view format, DateCulture culture) {
    if (format.empty()) BadFormat();
    std::string_view pattern = format;
    if (format.size() == 1) pattern = StandardPattern(format[0], culture);

    std::vector<Token> tokens;
    auto addLiteral = [&tokens](char c) {
        // Neighbouring literal characters share one token, and a literal token is created only
        // when there is a character to put in it. Literals are therefore never empty, which Match
        // relies on when it looks at the last character.
        if (tokens.empty() || tokens.back().field != 0) tokens.push_back(Token{});
        tokens.back().literal.push_back(c);
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            bool closed = false;
            while (j < pattern.size()) {
                // Inside quotes a backslash takes the next character as it is, so the quote
                // character itself can appear in the text. The other kind of quote needs no
                // escape, since only the opening character closes the run.
                if (pattern[j] == '\\' && j + 1 < pattern.size()) {
                    addLiteral(pattern[j + 1]);
                    j += 2;
                } else if (pattern[j] == c) {
                    closed = true;
                    ++j;
                    break;
                } else {
                    addLiteral(pattern[j++]);
                }
            }
            if (!closed) BadFormat();
            i = j;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) BadFormat();
            addLiteral(pattern[i + 1]);
            i += 2;
        } else if (c == '%') {
            // "%d" makes a one-letter custom pattern out of what would be a standard format.
            if (i + 1 >= pattern.size() || pattern[i + 1] == '%') BadFormat();
            ++i;
        } else if (IsFieldLetter(c)) {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            int count = static_cast<int>(j - i);
            // A tick is a ten-millionth of a second, so there are no more than seven fraction
            // digits to write or read.
            if ((c == 'f' || c == 'F') && count > 7) BadFormat();
            // The repeat count means nothing for K, so a run such as "KK" becomes separate K
            // tokens with count 1, each handled as a zone mark of its own.
            if (c == 'K') count = 1;
            tokens.push_back(Token{c, count, {}});
            for (size_t k = 1; c == 'K' && k < j - i; ++k) tokens.push_back(Token{c, 1, {}});
            i = j;
        } else {
            addLiteral(c);
            ++i;
        }
    }
    return tokens;
}

// minDigits is a minimum width filled with leading zeros, and longer numbers are not cut: 5 with 2
// gives "05", while 2024 with 3 gives "2024".
void AppendNumber(std::string& out, long long value, int minDigits) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%0*lld", minDigits, value);
    out.append(buffer, static_cast<size_t>(n));
}

// count is the number of z letters: for eight hours east, 1 gives "+8", 2 gives "+08" and 3 or
// more gives "+08:00". The first two forms leave the minutes out.
void AppendOffset(std::string& out, int64_t offsetTicks, int count) {
    out.push_back(offsetTicks < 0 ? '-' : '+');
    // The sign is already written, so hours and minutes are split from the magnitude; otherwise an
    // offset of minus 3:30 would give a second minus sign in its minutes.
    const int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    const long long hours = magnitude / TimeSpan::TicksPerHour;
    const long long minutes = magnitude / TimeSpan::TicksPerMinute % 60;
    AppendNumber(out, hours, count >= 2 ? 2 : 1);
    if (count >= 3) {
        out.push_back(':');
        AppendNumber(out, minutes, 2);
    }
}

// Fraction digits: the first count of the seven tick digits, truncated.
long long FractionDigits(int64_t ticks, int count) {
    // The result is a plain number without its leading zeros, so the caller has to pad it to count
    // digits. With 0.0012345 s and count 3, 12345 is divided four times to 1 and is written as
    // "001".
    long long fraction = ticks % TimeSpan::TicksPerSecond;
    for (int i = count; i < 7; ++i) fraction /= 10;
    return fraction;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter: tolower has undefined behaviour for negative values,
    // which bytes above 127 can be where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

/*
 * Reading. The matcher walks the tokens over the text and collects the parts
 * it finds; the date is assembled and checked only at the end, so a pattern
 * may list its fields in any order. Lenient matching (the general reader)
 * lets white space in the pattern match any run of white space (or none),
 * makes commas optional, accepts one or two digits for every numeric field,
 * either form of month and day names and of AM/PM, and "GMT"/"UTC" as a zone
 * mark.
 */
struct Parts {
    int year = -1;           // calendar year, -1 when absent
    bool twoDigitYear = false;  // the year was read from a one- or two-digit field
    int month = -1;          // 1..12, -1 when absent
    int day = -1;            // 1..31, -1 when absent
    int hour = -1;           // as read (12- or 24-hour), -1 when absent
    int minute = -1;         // -1 when absent
    int second = -1;         // -1 when absent
    int64_t fraction = 0;    // ticks below the second
    int meridiem = -1;       // 0 AM, 1 PM, -1 when absent
    int dayOfWeek = -1;      // 0 Sunday .. 6 Saturday, -1 when absent
    enum class Zone { None, Utc, Offset } zone = Zone::None;  // which zone mark was read
    int64_t offset = 0;      // ticks east of UTC for an offset mark
};

// One Matcher serves one attempt. A failed match leaves the position advanced and the Parts partly
// filled, so the parse functions create both anew for each pattern. The text is held only as a
// view and must outlive the matcher.
class Matcher {
public:
    Matcher(std::string_view text, bool lenient) : m_Text(text), m_Lenient(lenient) {}

    bool Match(const std::vector<Token>& tokens, Parts& parts) {
        if (m_Lenient) SkipSpaces();
        for (size_t t = 0; t < tokens.size(); ++t) {
            const Token& token = tokens[t];
            if (token.field == 0) {
                // A '.' right before an F field goes away together with an absent fraction.
                const bool beforeOptionalFraction = token.literal.back() == '.' && t + 1 < tokens.size() &&
                                                    tokens[t + 1].field == 'F';
                if (beforeOptionalFraction && (AtEnd() || Peek() != '.')) {
                    // Reading "10:20:30" with "H:m:s.FFFFFFF", the text has ended when the '.' is
                    // due. The dot is cut off, the empty rest matches without reading anything,
                    // and the F field is skipped.
                    if (!MatchLiteral(std::string_view(token.literal).substr(0, token.literal.size() - 1), parts))
                        return false;
                    ++t;  // skip the fraction field
                    continue;
                }
                if (!MatchLiteral(token.literal, parts)) return false;
                continue;
            }
            if (!MatchField(token, parts)) return false;
        }
        if (m_Lenient) SkipSpaces();
        // Leftover text is a failure. This lets the general reader try short patterns first:
        // "yyyy-M-d" reads the start of "2024-03-05 10:00" but is rejected because the time
        // remains.
        return AtEnd();
    }

private:
    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    char Peek() const { return m_Text[m_Pos]; }
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpaces() {
        while (!AtEnd() && IsSpace(Peek())) ++m_Pos;
    }

    bool MatchLiteral(std::string_view literal, Parts& parts) {
        for (char c : literal) {
            // Only white space in the pattern gives this freedom. Extra spaces in the text where
            // the pattern has none still fail, except at the two ends and before a zone mark,
            // where the matcher skips them itself.
            if (m_Lenient && IsSpace(c)) {
                SkipSpaces();
                continue;
            }
            if (m_Lenient && c == ',') {
                if (!AtEnd() && Peek() == ',') ++m_Pos;
                continue;
            }
            if (AtEnd()) return false;
            const char got = Peek();
            const bool same = m_Lenient ? std::tolower(static_cast<unsigned char>(got)) == std::tolower(static_cast<unsigned char>(c))
                                        : got == c;
            if (!same) return false;
            ++m_Pos;
        }
        // "GMT" written as a literal (the RFC 1123 form) marks the time as UTC.
        std::string_view trimmed = literal;
        while (!trimmed.empty() && IsSpace(trimmed.front())) trimmed.remove_prefix(1);
        while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.remove_suffix(1);
        // This applies to exact matching too, and is how the "r" format yields a UTC time although
        // its pattern has no zone field.
        if (EqualsIgnoreCase(trimmed, "GMT")) parts.zone = Parts::Zone::Utc;
        return true;
    }

    // Reads between minDigits and maxDigits digits (as many as there are).
    bool ReadDigits(int minDigits, int maxDigits, int64_t& value, int* digitsRead = nullptr) {
        int n = 0;
        value = 0;
        // Digits are taken greedily and never given back. With the exact pattern "Hmm", the text
        // "930" fails: H takes "93" and leaves one digit for a field that needs two.
        while (n < maxDigits && !AtEnd() && IsDigit(Peek())) {
            value = value * 10 + (Peek() - '0');
            ++m_Pos;
            ++n;
        }
        if (digitsRead) *digitsRead = n;
        return n >= minDigits;
    }

    // Reads a one- or two-digit number field (lenient: always one or two).
    bool ReadSmall(int count, int& out) {
        int64_t value = 0;
        // Only the number of digits is checked here. A month of 13 or a minute of 75 passes and is
        // turned down later in Build.
        const int minDigits = (count >= 2 && !m_Lenient) ? 2 : 1;
        if (!ReadDigits(minDigits, 2, value)) return false;
        out = static_cast<int>(value);
        return true;
    }

    // Longest name of the list the text starts with (case-insensitive); index or -1.
    template <size_t N>
    int ReadName(const std::array<const char*, N>& names) {
        int best = -1;
        size_t bestLength = 0;
        for (size_t i = 0; i < N; ++i) {
            const std::string_view name = names[i];
            // The position never moves past the end of the text, so the unsigned subtraction gives
            // the true number of characters left and cannot wrap.
            if (name.size() <= bestLength || m_Text.size() - m_Pos < name.size()) continue;
            if (EqualsIgnoreCase(m_Text.substr(m_Pos, name.size()), name)) {
                best = static_cast<int>(i);
                bestLength = name.size();
            }
        }
        if (best >= 0) m_Pos += bestLength;
        return best;
    }

    int ReadMonthName(int count) {
        // Full names are tried first because each abbreviation would also match the start of its
        // full name: "March" would be read as "Mar" and leave "ch" behind. In exact mode four or
        // more letters accept the full name only.
        if (m_Lenient || count >= 4) {
            const int full = ReadName(kMonthNames);
            if (full >= 0 || !m_Lenient) return full;
        }
        return ReadName(kMonthAbbreviations);
    }

    int ReadDayName(int count) {
        if (m_Lenient || count >= 4) {
            const int full = ReadName(kDayNames);
            if (full >= 0 || !m_Lenient) return full;
        }
        return ReadName(kDayAbbreviations);
    }

    // "+h", "+hh", "+hhmm", "+hh:mm" (and '-'); at most 14 hours.
    bool ReadOffset(int64_t& offset) {
        if (AtEnd() || (Peek() != '+' && Peek() != '-')) return false;
        const bool negative = Peek() == '-';
        ++m_Pos;
        int64_t hours = 0, minutes = 0;
        // Up to two digits go to the hours before minutes are considered, so "+0530" and "+5:30"
        // are both five and a half hours, but "+530" fails with hours 53 and a single digit left.
        if (!ReadDigits(1, 2, hours)) return false;
        if (!AtEnd() && Peek() == ':') {
            ++m_Pos;
            if (!ReadDigits(2, 2, minutes)) return false;
        } else if (!AtEnd() && IsDigit(Peek())) {
            if (!ReadDigits(2, 2, minutes)) return false;
        }
        if (hours > 14 || minutes > 59) return false;
        // The sign covers hours and minutes together: "-03:30" gives minus 126,000,000,000 ticks,
        // three and a half hours west of UTC.
        offset = (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
        return true;
    }

    bool MatchField(const Token& token, Parts& parts) {
        const int count = token.count;
        switch (token.field) {
            case 'd':
                if (count <= 2) return ReadSmall(count, parts.day);
                return (parts.dayOfWeek = ReadDayName(count)) >= 0;
            case 'M':
                if (count <= 2) return ReadSmall(count, parts.month);
                if (const int m = ReadMonthName(count); m >= 0) {
                    parts.month = m + 1;
                    return true;
                }
                return false;
            case 'y': {
                int64_t value = 0;
                if (count <= 2) {
                    if (!ReadDigits(1, 2, value)) return false;
                    parts.twoDigitYear = true;
                } else {
                    // This is the upper limit of digits, not a required number: exact "yyy" takes
                    // three or four, "yyyy" exactly four. The lenient minimum of four keeps
                    // "3/5/2024" from matching the year-first pattern "yyyy/M/d".
                    const int exact = std::max(count, 4);
                    if (!ReadDigits(m_Lenient ? 4 : count, exact, value)) return false;
                    parts.twoDigitYear = false;
                }
                parts.year = static_cast<int>(value);
                return true;
            }
            case 'h':
            // Both letters fill the same part, so 12-hour and 24-hour readings are not told apart
            // here; Build converts the hour only when an AM or PM mark was read too.
            case 'H': return ReadSmall(count, parts.hour);
            case 'm': return ReadSmall(count, parts.minute);
            case 's': return ReadSmall(count, parts.second);
            case 'f':
            case 'F': {
                int64_t value = 0;
                int digits = 0;
                // An f field needs all its digits, while an F field takes from none up to count.
                if (!ReadDigits(token.field == 'f' ? count : 0, count, value, &digits)) return false;
                // A lenient reader takes any further digits and ignores them.
                if (m_Lenient)
                    while (!AtEnd() && IsDigit(Peek())) ++m_Pos;
                // The digits are scaled up to ticks by their place after the point: "5" becomes
                // 5,000,000 ticks, half a second, just as "5000000" does.
                for (int i = digits; i < 7; ++i) value *= 10;
                parts.fraction = value;
                return true;
            }
            case 't': {
                if (AtEnd()) return false;
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(Peek())));
                if (c != 'A' && c != 'P') return false;
                ++m_Pos;
                // An exact single t reads one letter and leaves a following M for the next token,
                // while exact "tt" insists on both letters. The lenient reader takes "P" and "PM"
                // alike.
                const bool hasM = !AtEnd() && std::toupper(static_cast<unsigned char>(Peek())) == 'M';
                if (count >= 2 && !hasM && !m_Lenient) return false;
                if (hasM && (count >= 2 || m_Lenient)) ++m_Pos;
                parts.meridiem = c == 'P' ? 1 : 0;
                return true;
            }
            case 'K': {
                // Optional: "Z", an offset, or nothing.
                const size_t start = m_Pos;
                // The general patterns put no space before K, so this is what lets "10:00:00 GMT"
                // match. If no mark follows, the position goes back to before these spaces.
                if (m_Lenient) SkipSpaces();
                if (!AtEnd() && (Peek() == 'Z' || (m_Lenient && Peek() == 'z'))) {
                    ++m_Pos;
                    parts.zone = Parts::Zone::Utc;
                    return true;
                }
                if (m_Lenient && (m_Text.size() - m_Pos >= 3) &&
                    (EqualsIgnoreCase(m_Text.substr(m_Pos, 3), "GMT") || EqualsIgnoreCase(m_Text.substr(m_Pos, 3), "UTC"))) {
                    m_Pos += 3;
                    parts.zone = Parts::Zone::Utc;
                    return true;
                }
                int64_t offset = 0;
                if (ReadOffset(offset)) {
                    parts.zone = Parts::Zone::Offset;
                    parts.offset = offset;
                    return true;
                }
                // No zone mark: nothing was read, and what follows must match the rest.
                m_Pos = start;
                return true;
            }
            case 'z': {
                if (m_Lenient) SkipSpaces();
                int64_t offset = 0;
                if (!ReadOffset(offset)) return false;
                parts.zone = Parts::Zone::Offset;
                parts.offset = offset;
                return true;
            }
            default: return false;
        }
    }

    std::string_view m_Text;  // the text being read
    bool m_Lenient;           // general-reader rules instead of exact ones
    size_t m_Pos = 0;         // next character to read
};

// Assembles and checks the date of the parts and applies zone and styles.
bool Build(const Parts& p, DateTimeStyles styles, DateTime& result) {
    int year = p.year, month = p.month, day = p.day;
    // A text with only a time falls on today's local date, taken from the engine clock. Once any
    // date part was read, a missing year is the current one but a missing month or day is 1, so
    // "2024 March" is 1 March 2024.
    if (year < 0 && month < 0 && day < 0) {
        const DateTime today = DateTime::Today();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    } else {
        if (year < 0) year = DateTime::Today().Year();
        if (month < 0) month = 1;
        if (day < 0) day = 1;
    }
    // Two-digit years cover 1950 to 2049: 49 becomes 2049 and 50 becomes 1950. The separate flag
    // is needed because "0049" in a four-digit field means the year 49.
    if (p.twoDigitYear && year < 100) year += year <= 49 ? 2000 : 1900;
    // This has to come before the call to DaysInMonth, which throws std::out_of_range for such
    // values. A bad date must return false here, since the Try functions do not catch that
    // exception.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) return false;

    int hour = p.hour < 0 ? 0 : p.hour;
    if (p.meridiem >= 0) {
        if (hour > 12) return false;
        // The remainder maps 12 to 0 before the half day is added: 12 AM is hour 0, 12 PM is 12
        // and 3 PM is 15.
        hour = hour % 12 + (p.meridiem == 1 ? 12 : 0);
    }
    const int minute = p.minute < 0 ? 0 : p.minute;
    const int second = p.second < 0 ? 0 : p.second;
    if (hour > 23 || minute > 59 || second > 59) return false;

    const DateTime date(year, month, day, hour, minute, second);
    // The weekday is compared with the date as written, before any offset is applied, because a
    // conversion can move the time to a neighbouring day.
    if (p.dayOfWeek >= 0 && static_cast<int>(date.DayOfWeek()) != p.dayOfWeek) return false;
    const int64_t ticks = date.Ticks() + p.fraction;
    if (ticks > DateTime::MaxTicks) return false;

    const bool toUniversal = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    // A zone mark in the text outranks both Assume flags, and AssumeUniversal outranks AssumeLocal
    // when both are set.
    if (p.zone != Parts::Zone::None || HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        // The offset is what local time is ahead of UTC, so it is subtracted: 10:00+02:00 is 08:00
        // UTC. Near either end of the calendar this can leave the valid range, hence the check
        // before the constructor, which would throw.
        const int64_t utcTicks = ticks - (p.zone == Parts::Zone::Offset ? p.offset : 0);
        if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return false;
        const DateTime utc(utcTicks, DateTimeKind::Utc);
        const bool keepUtc = toUniversal || (HasStyle(styles, DateTimeStyles::RoundtripKind) && p.zone == Parts::Zone::Utc);
        // Without AdjustToUniversal the moment is turned into local time, even for a text marked
        // "Z", unless RoundtripKind asks to keep that mark's kind.
        result = keepUtc ? utc : utc.ToLocalTime();
        return true;
    }
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        const DateTime local(ticks, DateTimeKind::Local);
        result = toUniversal ? local.ToUniversalTime() : local;
        return true;
    }
    // With no mark and no Assume flag the digits stay as written, even under AdjustToUniversal,
    // since nothing says which zone to convert from.
    result = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
}

// The general reader's patterns, tokenized once.
const std::vector<std::vector<Token>>& GeneralPatterns() {
    // A function-local static is initialized once even when several threads arrive together, and
    // the list is only read afterwards. It holds 47 patterns: 18 for the year-first dates, 25 for
    // the other dates and 4 for times alone.
    static const std::vector<std::vector<Token>> patterns = [] {
        const std::vector<std::string> isoDates = {"yyyy-M-d", "yyyy/M/d"};
        const std::vector<std::string> otherDates = {"M/d/yyyy",           "MMMM d, yyyy",       "d MMMM yyyy",
                                                     "dddd, MMMM d, yyyy", "dddd, d MMMM yyyy"};
        const std::vector<std::string> times = {"H:m", "H:m:s.FFFFFFF", "h:m tt", "h:m:s.FFFFFFF tt"};
        std::vector<std::string> list;
        for (const auto& date : isoDates) {
            list.push_back(date);
            for (const auto& time : times) {
                // Every time pattern ends in K and no date-only pattern does, so a zone mark is
                // read only after a time.
                list.push_back(date + "'T'" + time + "K");
                list.push_back(date + " " + time + "K");
            }
        }
        for (const auto& date : otherDates) {
            list.push_back(date);
            for (const auto& time : times) list.push_back(date + " " + time + "K");
        }
        for (const auto& time : times) list.push_back(time + "K");
        std::vector<std::vector<Token>> out;
        for (const auto& pattern : list) out.push_back(Tokenize(pattern, DateCulture::Invariant));
        return out;
    }();
    return patterns;
}

}  // namespace

// The switch has no default because Tokenize produces only literals and the letters that
// IsFieldLetter accepts.
std::string DateTimeFormat::Format(const DateTime& value, std::string_view format, DateCulture culture) {
    const std::vector<Token> tokens = Tokenize(format, culture);
    std::string out;
    for (const Token& token : tokens) {
        const int count = token.count;
        switch (token.field) {
            case 0: out += token.literal; break;
            case 'd':
                if (count <= 2) AppendNumber(out, value.Day(), count);
                else out += (count == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                if (count <= 2) AppendNumber(out, value.Month(), count);
                else out += (count == 3 ? kMonthAbbreviations : kMonthNames)[value.Month() - 1];
                break;
            case 'y':
                if (count <= 2) AppendNumber(out, value.Year() % 100, count);
                else AppendNumber(out, value.Year(), count);
                break;
            case 'h': {
                // Hours 0 and 12 both leave 0 and are written as 12, and 13 becomes 1.
                const int h = value.Hour() % 12;
                AppendNumber(out, h == 0 ? 12 : h, count >= 2 ? 2 : 1);
                break;
            }
            case 'H': AppendNumber(out, value.Hour(), count >= 2 ? 2 : 1); break;
            case 'm': AppendNumber(out, value.Minute(), count >= 2 ? 2 : 1); break;
            case 's': AppendNumber(out, value.Second(), count >= 2 ? 2 : 1); break;
            case 'f': AppendNumber(out, FractionDigits(value.Ticks(), count), count); break;
            case 'F': {
                long long digits = FractionDigits(value.Ticks(), count);
                int width = count;
                // Trailing zeros are dropped together with their width, so leading zeros survive:
                // for 0.05 s and count 7, 500000 shrinks to 5 with width 2 and is written as "05".
                // A zero fraction runs down to width 0, and then the '.' already written is
                // removed too.
                while (width > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --width;
                }
                if (width > 0) AppendNumber(out, digits, width);
                else if (!out.empty() && out.back() == '.') out.pop_back();
                break;
            }
            case 't': {
                const char* mark = value.Hour() < 12 ? "AM" : "PM";
                out.append(mark, count >= 2 ? 2 : 1);
                break;
            }
            case 'K':
                // An unspecified value gets no mark at all, so the round-trip format keeps that
                // kind apart from UTC and local time.
                if (value.Kind() == DateTimeKind::Utc) out.push_back('Z');
                else if (value.Kind() == DateTimeKind::Local) AppendOffset(out, DateTime::LocalUtcOffset(value).Ticks(), 3);
                break;
            case 'z':
                // Unlike K, this field always prints an offset; an unspecified value is treated as
                // a local reading.
                AppendOffset(out, value.Kind() == DateTimeKind::Utc ? 0 : DateTime::LocalUtcOffset(value).Ticks(), count);
                break;
        }
    }
    return out;
}

// A malformed pattern throws from Tokenize before the text is looked at, while a text that does
// not fit returns false. Callers that must not throw have to catch FormatError, as
// DateTime::TryParseExact does.
bool DateTimeFormat::ParseExact(std::string_view text, std::string_view format, DateCulture culture,
                                DateTimeStyles styles, DateTime& result) {
    const std::vector<Token> tokens = Tokenize(format, culture);
    Parts parts;
    Matcher matcher(text, false);
    if (!matcher.Match(tokens, parts)) return false;
    return Build(parts, styles, result);
}

// A pattern that matches but gives an impossible date does not end the search; the next one is
// tried. result is assigned only when Build succeeds, so after a false return it still holds the
// caller's old value.
bool DateTimeFormat::ParseGeneral(std::string_view text, DateTimeStyles styles, DateTime& result) {
    for (const std::vector<Token>& tokens : GeneralPatterns()) {
        Parts parts;
        Matcher matcher(text, true);
        if (matcher.Match(tokens, parts) && Build(parts, styles, result)) return true;
    }
    return false;
}

}  // namespace engine
