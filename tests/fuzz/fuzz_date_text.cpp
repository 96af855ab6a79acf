// Feeds arbitrary text to the date readers. The general reader either refuses
// the text or gives a date whose round-trip form reads back to the same ticks
// and kind. The exact reader takes a pattern from the text's first line: a
// malformed pattern is a format error, and a date it reads can be written
// with the same pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/time/DateTime.h"
#include "engine/core/errors/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool zoned = engine::DateTime::SetLocalTimeZone("America/New_York");
    (void)zoned;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    engine::DateTime parsed;
    if (engine::DateTime::TryParse(input, parsed)) {
        const std::string text = parsed.ToString("o");
        engine::DateTime back;
        if (!engine::DateTime::TryParseExact(text, "o", back, engine::DateCulture::Invariant,
                                             engine::DateTimeStyles::RoundtripKind))
            std::abort();
        if (back.Ticks() != parsed.Ticks() || back.Kind() != parsed.Kind()) std::abort();
    }

    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view format = input.substr(0, newline);
    const std::string_view text = input.substr(newline + 1);
    try {
        const engine::DateTime exact = engine::DateTime::ParseExact(text, format);
        (void)exact.ToString(format);
        (void)exact.ToString(format, engine::DateCulture::EnUS);
    } catch (const engine::FormatError&) {
    }
    return 0;
}
