#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    Reads a user preset file into a tree: the outer element's type, every attribute as a
    text property and every child element as a child tree.

    Preset files can be edited or swapped by hand, and the framework's XML parser trusts
    what it reads: a DOCTYPE naming a file makes it read that file, a self-referencing
    entity recurses without end, deep nesting overflows the stack, and some truncated
    references make it read past the end of the text. So the bytes are checked first:
    at most InputGuard::maxInputBytes, strict UTF-8, no DTD, no entity other than the
    five standard ones and well-formed character references, and a document whose
    structure parses cleanly within the depth and size limits. Whatever fails that is
    treated as a file that cannot be read.

    Message thread in the program; the functions keep no state, so the fuzzer and the
    tests call them from wherever they run.
*/
struct PresetFileReader
{
    /** The file's tree, or an invalid tree when the file is missing, is not a regular file,
        is too large, or is refused by the checks. */
    static juce::ValueTree readFile (const juce::File& file);

    /** The same for the file's bytes. A UTF-8 byte-order mark is skipped. */
    static juce::ValueTree readBytes (const void* data, size_t numBytes);

    /** True when the framework's parser can be given this text: the structure check above,
        made by walking the text the way the parser will. */
    static bool isSafeToParse (const juce::String& text);
};
