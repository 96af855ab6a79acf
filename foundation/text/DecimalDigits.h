#pragma once
// DecimalDigits — a finite number as its decimal digits, rounded the way the
// game's number texts round.
//
// std::to_chars rounds correctly but breaks exact ties to even. The game's
// number formats round ties away from zero instead (2.5 with no decimals
// shows "3", 0.125 with two decimals "0.13"), applied to the exact binary
// value. A tie can only occur when the exact value ends in a 5 at the first
// dropped digit; only then is the exact expansion consulted, so the common
// case costs one or two to_chars calls.

#include <cstdint>
#include <string>

class DecimalDigits {
public:
    bool negative = false;  // the value is below zero (never set for zero)
    std::string digits;     // significant digits, no leading or trailing zeros; empty for zero
    int32_t pointPos = 0;   // value = 0.<digits> x 10^pointPos

    bool IsZero() const { return digits.empty(); }

    // The exact decimal digits of an unsigned magnitude.
    static DecimalDigits FromInteger(uint64_t magnitude, bool negative);

    // A finite double rounded to `count` significant digits.
    static DecimalDigits Significant(double value, int count);

    // A finite double rounded to `decimals` digits after the point.
    static DecimalDigits Fixed(double value, int decimals);

    // Rounds the held digits again, halves away from zero.
    void RoundToSignificant(int count);
    void RoundToDecimals(int decimals);

    // Moves the decimal point: +2 multiplies by 100, -3 divides by 1000.
    void Shift(int places)
    {
        if (!IsZero()) pointPos += places;
    }

    // The general format with `precision` significant digits: fixed notation
    // unless the exponent is below -4 or not below `precision`, then
    // d.dddE+XX (at least two exponent digits); 'e' when lowerCase.
    std::string ToGeneralText(int precision, bool lowerCase = false) const;

    // Exactly `decimals` digits after the point, ',' between groups of three
    // integer digits when `group` is set; digits beyond the held ones are 0.
    std::string ToFixedText(int decimals, bool group) const;

    // The integer digits (at least "0" when the value is below 1).
    std::string IntegerDigits() const;
    // The digit at `place` after the point (0 = tenths), '0' beyond the held ones.
    char FractionDigit(int place) const;

private:
    void RoundAtDigit(int keep);  // keeps `keep` leading digits (may be 0 or negative)
    void Normalise();             // strips leading and trailing zeros
};
