#pragma once

#include <cmath>

/**
    The number a slider is given for a value of the parameter block.

    A slider limits any number to its range by itself, infinities included. A NaN it cannot
    limit: a NaN compares unequal to everything, so the slider takes it again every time its
    own value object reports the change, and the message loop never gets out of that. A
    stored NaN therefore shows `startValue`, the value a new engine holds. The block keeps
    what it holds unless the control's own callback writes the shown value back.
*/
inline double sliderValueFor (double blockValue, double startValue) noexcept
{
    return std::isnan (blockValue) ? startValue : blockValue;
}
