#include "processor/RecordValueReader.h"

#include <cmath>
#include <limits>

namespace RecordValueReader
{
namespace
{
/** The framework's number reading accumulates exponent digits in an int, which overflows
    on a long run of them. Any exponent of more than five significant digits already means
    infinity or zero for a double, so such a run is replaced by 99999 before reading. */
juce::String withBoundedExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    bool pointSeen = false;

    for (;; ++p)
    {
        if (p.isDigit())
            continue;

        if (*p == '.' && ! pointSeen)
        {
            pointSeen = true;
            continue;
        }

        break;
    }

    if (*p != 'e' && *p != 'E')
        return text;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    const auto digitsStart = p;

    while (*p == '0')
        ++p;

    int significant = 0;

    for (; p.isDigit(); ++p)
        if (++significant > 5)
            return juce::String (text.getCharPointer(), digitsStart) + "99999";

    return text;
}
} // namespace

double readNumber (const juce::var& value)
{
    if (value.isString())
        return withBoundedExponent (value.toString()).getDoubleValue();

    return (double) value;
}

int roundToInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    // Exact for every double in the int range: floor and the difference lose nothing.
    auto whole = std::floor (value);
    const auto fraction = value - whole;

    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (whole, 2.0) != 0.0))
        whole += 1.0;

    return (int) whole;
}

float narrowToFloat (double value) noexcept
{
    constexpr auto largest = (double) std::numeric_limits<float>::max();

    if (value > largest || value < -largest)
    {
        // Beyond the float range: what the rounding would give, without relying on the
        // out-of-range conversion the language leaves undefined. Values just past the
        // largest float still round down to it.
        const auto halfStep = std::ldexp (1.0, 127 - 24);

        if (std::abs (value) < largest + halfStep)
            return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();

        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    return (float) value;
}

bool readBoolean (const juce::var& value)
{
    if (! value.isString())
        return (bool) value;

    const auto text = value.toString();

    // The framework reads the leading integer with wrapping arithmetic (and an overflowing
    // negation); whether it is non-zero only needs one digit that is not 0.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-')
        ++p;

    for (; p.isDigit(); ++p)
        if (*p != '0')
            return true;

    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
}

juce::String readText (const juce::var& value)
{
    // The framework's text of a double converts NaN to int on the way, which is undefined.
    if (value.isDouble() && std::isnan ((double) value))
        return "nan";

    return value.toString();
}
} // namespace RecordValueReader
