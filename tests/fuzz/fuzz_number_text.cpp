// The number texts' round trip. Every float and double the writers print
// must read back to the same value (NaN as some NaN, -0 as 0), every integer exactly; any
// text the readers accept must print and read back to the same value; the
// JSON token check must agree with the JSON float reader; and no reader
// throws anything but FormatException or OverflowException.
//
// Input: the first 8 bytes are a double, the next 4 a float, the next 8 a
// 64-bit integer (missing bytes read as zero); the whole input is also
// read as number text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONNumberText.h"
#include "foundation/text/NumberText.h"

namespace {

template <class T>
T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Equal values; the number texts print -0 as "0" by design (the save
// writer keeps the sign itself), so zeros of either sign are alike.
template <class F>
bool SameValue(F a, F b) {
    if (std::isnan(a)) return std::isnan(b);
    return a == b;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void RoundTripDouble(double value) {
    double back = 0;
    Check(NumberText::TryParseDouble(NumberText::FormatDoubleRoundTrip(value), back) && SameValue(value, back));
}

void RoundTripFloat(float value) {
    const std::string text = NumberText::FormatFloatRoundTrip(value);
    float back = 0;
    Check(NumberText::TryParseFloat(text, back) && SameValue(value, back));
    // The JSON reader reads every finite round-trip text back the same way.
    if (std::isfinite(value)) {
        float json = 0;
        Check(JSONNumberText::TryParseSingle(text, json) && SameValue(value, json));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint8_t* at = data;
    size_t left = size;
    RoundTripDouble(Take<double>(at, left));
    RoundTripFloat(Take<float>(at, left));
    const int64_t integer = Take<int64_t>(at, left);
    int64_t backInteger = 0;
    Check(NumberText::TryParseInteger(NumberText::FormatInteger(integer), backInteger) && backInteger == integer);

    // Text the readers accept prints and reads back to the same value.
    double d = 0;
    if (NumberText::TryParseDouble(text, d)) RoundTripDouble(d);
    float f = 0;
    if (NumberText::TryParseFloat(text, f)) RoundTripFloat(f);
    int64_t i = 0;
    if (NumberText::TryParseInteger(text, i)) {
        Check(NumberText::TryParseInteger(NumberText::FormatInteger(i), backInteger) && backInteger == i);
    }
    float single = 0;
    const bool isSingle = JSONNumberText::TryParseSingle(text, single);
    Check(isSingle == JSONNumberText::IsNumberToken(text));
    if (isSingle && std::isfinite(single)) RoundTripFloat(single);
    int32_t small = 0;
    if (JSONNumberText::TryParseInt32(text, small)) Check(isSingle && single == static_cast<float>(small));

    // The throwing forms fail only with the two documented errors.
    try {
        NumberText::ParseDouble(text, true);
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    }
    try {
        NumberText::ParseInteger<int32_t>(text);
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    }
    return 0;
}
