// numberToText: fixed-notation decimal text with a given number of significant digits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "surface/Surface.h"

namespace {

// Drops trailing zeros of a fraction, then a trailing point.
void trimFraction(std::string& digits)
{
    if (digits.find('.') == std::string::npos) return;
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
}

// Exponent form, never produced by the program: shortest mantissa, then E and the exponent.
std::string exponentForm(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*E", digits - 1, value);
    std::string all(text);
    std::size_t e = all.find('E');
    std::string mantissa = all.substr(0, e);
    trimFraction(mantissa);
    return mantissa + all.substr(e);
}

std::string fixedText(double value, int digits)
{
    if (value == 0.0) return "0";  // -0 too
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The exponent after rounding to the digits, so that 9999999.5 counts as 1E+07.
    char probe[64];
    std::snprintf(probe, sizeof probe, "%.*e", digits - 1, value);
    int exponent = std::atoi(std::string(probe).substr(std::string(probe).find('e') + 1).c_str());
    if (exponent < -1 || exponent >= digits) return exponentForm(value, digits);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits - 1 - exponent, value);
    std::string result(text);
    trimFraction(result);
    return result;
}

}  // namespace

std::string numberToText(float value) { return fixedText(value, 7); }
// 15 digits, all that a double carries exactly in decimal: a 16th is binary noise (9.8 would
// show as 9.800000000000001).
std::string numberToText(double value) { return fixedText(value, 15); }
