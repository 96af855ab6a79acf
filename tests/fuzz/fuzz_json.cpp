// Feeds arbitrary text to the JSON reader. It either throws FormatException or
// gives a tree; a tree must print (compact and indented) to text that reads
// back to a tree printing the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JSONObjectPtr tree;
    try {
        tree = JSONObjectParser::parseJSONObject(text);
    } catch (const FormatException&) {
        return 0;
    }
    if (!tree) return 0;
    const std::string printed = JSONObjectParser::print(tree);
    JSONObjectPtr again;
    try {
        again = JSONObjectParser::parseJSONObject(printed);
    } catch (const FormatException&) {
        std::abort();  // printed text must always read back
    }
    if (!again || JSONObjectParser::print(again) != printed) std::abort();
    JSONObjectPtr fromIndented = JSONObjectParser::parseJSONObject(JSONObjectParser::formatJSONObject(tree));
    if (!fromIndented || JSONObjectParser::print(fromIndented) != printed) std::abort();
    return 0;
}
