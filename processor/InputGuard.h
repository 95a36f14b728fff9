#pragma once

#include <cstddef>
#include <cstdint>

/**
    Shared limits and checks for the two readers of untrusted bytes (state blocks and user
    preset files). Both are handed whatever sits in a settings file, a state file or the
    presets folder, so they look at the bytes before the framework's parsers do: those
    trust their input and can hang, exhaust memory, overflow the stack or read past the
    end of the text on hostile data. Pure functions, callable from any thread.
*/
namespace InputGuard
{
    /** Largest state block or preset file we accept. A real one is well under 1 KiB. */
    constexpr size_t maxInputBytes = 1024 * 1024;

    /** Deepest nesting of elements / child trees / arrays we accept (ours have depth 1). */
    constexpr int maxNestingDepth = 32;

    /** Most trees or elements in one input. Every one names a type the framework pools. */
    constexpr int maxNodes = 1024;

    /** Most properties or attributes in one input, all nodes together. Their names are
        pooled by the framework and looked up linearly, so the count has to stay small. */
    constexpr int maxProperties = 4096;

    /** True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
        nothing above U+10FFFF) and hold no NUL. */
    bool isStrictUtf8 (const uint8_t* data, size_t numBytes) noexcept;
}
