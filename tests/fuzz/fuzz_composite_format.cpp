// Feeds format strings and arguments to the composite formatter. Format
// strings come from the language files, so any text must either format or
// throw FormatException, nothing else; and a format without braces is its
// own result.
//
// Input, as FuzzedDataProvider splits it: the argument count, each
// argument's kind and value are taken from the end of the input; what is
// left at its front is the format string.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLangGroupEnum.h"

namespace {

FormatArg NextArgument(FuzzedDataProvider& in, std::vector<std::string>& texts) {
    switch (in.ConsumeIntegralInRange<int>(0, 12)) {
        case 0: return FormatArg(nullptr);
        case 1: return FormatArg(in.ConsumeBool());
        case 2: return FormatArg(in.ConsumeIntegral<int32_t>());
        case 3: return FormatArg(in.ConsumeIntegral<int64_t>());
        case 4: return FormatArg(in.ConsumeIntegral<uint64_t>());
        case 5: return FormatArg(in.ConsumeIntegral<uint8_t>());
        case 6: return FormatArg(in.ConsumeIntegral<int16_t>());
        case 7: return FormatArg(in.ConsumeFloatingPoint<float>());
        case 8: return FormatArg(in.ConsumeFloatingPoint<double>());
        case 9: return FormatArg(static_cast<char16_t>(in.ConsumeIntegral<uint16_t>()));
        case 10: return FormatArg(static_cast<TextResGroupEnum>(in.ConsumeIntegralInRange<int32_t>(-2, 40)));
        case 11: return FormatArg(static_cast<GameConfig::BuildTarget>(in.ConsumeIntegral<int32_t>()));  // flags
        default:
            texts.push_back(in.ConsumeRandomLengthString(64));
            return FormatArg(std::string_view(texts.back()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int count = in.ConsumeIntegralInRange<int>(0, 7);
    std::vector<std::string> texts;
    texts.reserve(8);  // arguments view these texts
    std::vector<FormatArg> args;
    for (int i = 0; i < count; ++i) args.push_back(NextArgument(in, texts));
    const std::string format = in.ConsumeRemainingBytesAsString();
    std::string result;
    try {
        result = CompositeFormat::FormatArgs(format, args);
    } catch (const FormatException&) {
        return 0;
    }
    if (format.find_first_of("{}") == std::string::npos && result != format) std::abort();
    // Each argument alone through an item of the format's own text as its format.
    for (const FormatArg& arg : args) {
        try {
            CompositeFormat::FormatValue(arg, format);
        } catch (const FormatException&) {
        }
    }
    return 0;
}
