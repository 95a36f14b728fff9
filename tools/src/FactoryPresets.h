#pragma once

#include <juce_core/juce_core.h>

namespace presets
{
/** The factory preset set as the application embeds it: plain ASCII XML
    without a declaration, root "Presets" with one "Parameters" element per
    preset. Stops the tool with a message if a value would not come out in
    the text form the set is known by. */
juce::String createFactoryPresetsXml();
} // namespace presets
