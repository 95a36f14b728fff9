#pragma once

#include <juce_core/juce_core.h>

/**
    Reads the values of a parameter record the way the framework's conversions read them,
    but defined for every input: a record from a hand-edited file or a foreign state block
    can hold NaN, numbers far outside any range, or texts whose exponent or digits overflow
    the framework's integer arithmetic. Pure functions, callable from any thread.
*/
namespace RecordValueReader
{
    /** A number: text as the framework reads it (the number at the start of the text, 0 when
        there is none; "nan" and "inf" included), other kinds converted as the framework
        converts them; missing reads 0. */
    double readNumber (const juce::var& value);

    /** Nearest integer, halves to the even neighbour as the framework's fast rounding does;
        NaN gives 0 and values beyond the int range give its nearest end. */
    int roundToInt (double value) noexcept;

    /** The double narrowed to float as IEEE arithmetic does it: values beyond the float range
        become infinities, NaN stays NaN. */
    float narrowToFloat (double value) noexcept;

    /** A flag: text is on when it begins with a non-zero integer or, trimmed, is "true" or
        "yes" in any case; other kinds as the framework converts them; missing is off. */
    bool readBoolean (const juce::var& value);

    /** The value as text, as the framework writes it; a NaN double reads "nan". */
    juce::String readText (const juce::var& value);
}
