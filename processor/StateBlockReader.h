#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    Reads a state block (a ValueTree in the framework's binary stream format) from bytes
    that nobody vouches for: the wrapper's settings file and any state file the user picks.

    The framework's reader believes every count and size it finds, so a few bytes claiming
    a huge property or child count make it spin or allocate gigabytes, and deep nesting
    runs it out of stack. This reader first walks the whole structure itself, checking each
    count, size and string against the bytes actually present and against the limits in
    InputGuard, and only hands the bytes to the framework when all of it holds together.
    Callable from any thread; allocates nothing while checking.
*/
struct StateBlockReader
{
    /** True when the bytes hold one complete, well-formed tree within the limits. Bytes
        after the tree are ignored, as the framework's reader ignores them. */
    static bool isSafeToRead (const void* data, size_t numBytes) noexcept;

    /** The tree the bytes hold, or an invalid tree when they are refused or hold none. */
    static juce::ValueTree read (const void* data, size_t numBytes);
};
