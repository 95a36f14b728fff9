#include "processor/PresetFileReader.h"

#include "processor/InputGuard.h"

#include <cstring>
#include <filesystem>
#include <iterator>

namespace
{
using CharPointer = juce::String::CharPointerType;

/** The parser's classification of characters in tag and attribute names. */
bool isNameChar (juce::juce_wchar c) noexcept
{
    static const uint32_t asciiNameChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    if (c >= 0 && (int) c < (int) (std::size (asciiNameChars) * 32))
        return (asciiNameChars[(size_t) c >> 5] & (1u << (c & 31))) != 0;

    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

CharPointer findEndOfName (CharPointer p) noexcept
{
    while (isNameChar (*p))
        ++p;

    return p;
}

/** Moves past the reference at p (which points at '&') when it is one of the five standard
    entities or a well-formed character reference to a character other than NUL and the
    surrogates. Anything else would send the parser into its DTD entity expansion, or into
    its lenient handling of broken references that can read past the end of the text. */
bool skipReference (CharPointer& p) noexcept
{
    auto q = p + 1;

    static const char* const standard[] = { "amp;", "quot;", "apos;", "lt;", "gt;" };

    for (auto* name : standard)
    {
        const auto length = (int) std::strlen (name);

        if (q.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
        {
            p = q + length;
            return true;
        }
    }

    if (*q != '#')
        return false;

    ++q;
    const bool hex = (*q == 'x' || *q == 'X');
    if (hex)
        ++q;

    uint64_t code = 0;
    int digits = 0;

    // The parser takes up to 8 hexadecimal or 12 decimal digits.
    for (; *q != ';'; ++q)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (*q)
                              : (juce::CharacterFunctions::isDigit (*q) ? (int) (*q - '0') : -1);

        if (digit < 0 || ++digits > (hex ? 8 : 12))
            return false;

        code = code * (hex ? 16u : 10u) + (uint64_t) digit;
    }

    if (digits == 0 || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return false;

    p = q + 1;
    return true;
}

/**
    Walks a text the way juce::XmlDocument parses it, without building anything, and answers
    whether the parser will get through it cleanly. It refuses wherever the parser would
    record an error, and also where the parser is lenient about a document that is not
    well-formed (a text that ends inside a tag, a quote or a comment, an attribute without
    a quoted value, a close tag without '>'): those are not preset files either, and the
    parser's recovery paths are where its recursion and reading run unchecked. One path
    the parser never leaves, a processing instruction followed by text inside an element,
    is refused too. It also
    refuses a DTD, CDATA sections, and anything beyond the depth and count limits. On every
    text it accepts, the parser therefore takes exactly the path walked here.
*/
class StructureWalker
{
public:
    explicit StructureWalker (CharPointer start) noexcept : p (start) {}

    bool walkDocument() noexcept
    {
        if (p.isEmpty() || ! skipSpaceAndComments())
            return false;

        if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("?>"));

            if (headerEnd.isEmpty())
                return false;

            p = headerEnd + 2;

            if (! skipSpaceAndComments())
                return false;
        }

        if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return false;

        if (! skipSpaceAndComments() || *p != '<')
            return false;

        bool opened = false;
        if (! walkStartTag (opened))
            return false;

        int depth = opened ? 1 : 0;

        // Everything after the outer element is never looked at by the parser.
        while (depth > 0)
        {
            if (! walkContentUpToTag())
                return false;

            if (p[1] == '/')
            {
                const auto close = p.indexOf ((juce::juce_wchar) '>');

                if (close < 0)
                    return false;

                p += close + 1;
                --depth;
                continue;
            }

            if (p[1] == '!')
                return false;   // CDATA or a stray declaration: never in a preset

            if (! walkStartTag (opened))
                return false;

            if (opened && ++depth > InputGuard::maxNestingDepth)
                return false;
        }

        return true;
    }

private:
    /** Over the opener of a comment or processing instruction and on past its terminator;
        false when the text ends before the terminator comes. */
    bool skipPast (int openerLength, const char* terminator) noexcept
    {
        p += openerLength;
        const auto close = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (close < 0)
            return false;

        p += close + (int) std::strlen (terminator);
        return true;
    }

    /** Blanks, comments and processing instructions; false when the text ends first. */
    bool skipSpaceAndComments() noexcept
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (p.isEmpty())
                return false;

            if (*p == '<')
            {
                if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                {
                    if (! skipPast (4, "-->"))
                        return false;

                    continue;
                }

                if (p[1] == '?')
                {
                    if (! skipPast (2, "?>"))
                        return false;

                    continue;
                }
            }

            return true;
        }
    }

    /** From '<' to the end of a start tag; opened tells whether content follows. */
    bool walkStartTag (bool& opened) noexcept
    {
        ++p;
        auto end = findEndOfName (p);

        if (end == p)
        {
            if (! skipSpaceAndComments())
                return false;

            end = findEndOfName (p);

            if (end == p)
                return false;
        }

        if (++elements > InputGuard::maxNodes)
            return false;

        p = end;

        for (;;)
        {
            if (! skipSpaceAndComments())
                return false;

            const auto c = *p;

            if (c == '/' && p[1] == '>')
            {
                p += 2;
                opened = false;
                return true;
            }

            if (c == '>')
            {
                ++p;
                opened = true;
                return true;
            }

            if (! isNameChar (c))
                return false;

            p = findEndOfName (p);

            if (! skipSpaceAndComments() || *p != '=')
                return false;

            ++p;

            if (! skipSpaceAndComments() || (*p != '"' && *p != '\''))
                return false;

            if (++attributes > InputGuard::maxProperties || ! walkQuoted())
                return false;
        }
    }

    bool walkQuoted() noexcept
    {
        const auto quote = *p;
        ++p;

        for (;;)
        {
            const auto c = *p;

            if (c == quote)
            {
                ++p;
                return true;
            }

            if (c == 0)
                return false;

            if (c == '&')
            {
                if (! skipReference (p))
                    return false;

                continue;
            }

            ++p;
        }
    }

    /** Element content up to the next tag, leaving p on its '<'. */
    bool walkContentUpToTag() noexcept
    {
        for (;;)
        {
            const auto beforeBlanks = p;

            if (! skipSpaceAndComments())
                return false;

            if (*p == '<')
                return true;

            // The parser goes back to before the blanks and reads character data from
            // there. When that stops at once (a processing instruction followed by text),
            // it ends up here again at the same place, for ever.
            p = beforeBlanks;

            if (! walkText() || p == beforeBlanks)
                return false;
        }
    }

    /** A run of character data, comments included, up to a '<' that is not a comment. */
    bool walkText() noexcept
    {
        for (;;)
        {
            const auto c = *p;

            if (c == '<')
            {
                if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                {
                    if (! skipPast (4, "-->"))
                        return false;

                    continue;
                }

                return true;
            }

            if (c == 0)
                return false;

            if (c == '&')
            {
                if (! skipReference (p))
                    return false;

                continue;
            }

            while (*p != '<' && *p != '&' && *p != 0)
                ++p;
        }
    }

    CharPointer p;
    int elements = 0;
    int attributes = 0;
};

/** Every '&' anywhere in the text, comments included, must start an allowed reference, and
    no DTD declaration may appear: cheap, and independent of the walk above. */
bool hasOnlyAllowedMarkup (const juce::String& text) noexcept
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }

    return true;
}

/** The outer element as a tree: its name the type, every attribute a text property (the
    first of two equal names counts, as in a lookup), every child element a child tree. */
juce::ValueTree toTree (const juce::XmlElement& xml)
{
    juce::ValueTree tree (xml.getTagName());

    const int numAttributes = xml.getNumAttributes();

    for (int i = 0; i < numAttributes; ++i)
    {
        const juce::Identifier name (xml.getAttributeName (i));

        if (! tree.hasProperty (name))
            tree.setProperty (name, xml.getAttributeValue (i), nullptr);
    }

    for (auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (toTree (*child), nullptr);

    return tree;
}
} // namespace

bool PresetFileReader::isSafeToParse (const juce::String& text)
{
    if ((size_t) text.getNumBytesAsUTF8() > InputGuard::maxInputBytes || ! hasOnlyAllowedMarkup (text))
        return false;

    StructureWalker walker (text.getCharPointer());
    return walker.walkDocument();
}

juce::ValueTree PresetFileReader::readBytes (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes > InputGuard::maxInputBytes)
        return {};

    auto* bytes = static_cast<const uint8_t*> (data);

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (numBytes == 0 || ! InputGuard::isStrictUtf8 (bytes, numBytes))
        return {};

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);

    if (! isSafeToParse (text))
        return {};

    // Parsed from text, the document has no file to resolve anything against.
    juce::XmlDocument document (text);

    if (const auto xml = document.getDocumentElement())
        return toTree (*xml);

    return {};
}

juce::ValueTree PresetFileReader::readFile (const juce::File& file)
{
    // Only plain files: a pipe would block the message thread on open, a device never ends.
    std::error_code error;
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk() || in.getTotalLength() > (juce::int64) InputGuard::maxInputBytes)
        return {};

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) InputGuard::maxInputBytes + 1);

    if (bytes.getSize() > InputGuard::maxInputBytes)
        return {};

    return readBytes (bytes.getData(), bytes.getSize());
}
