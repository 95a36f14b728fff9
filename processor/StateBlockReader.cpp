#include "processor/StateBlockReader.h"

#include "processor/InputGuard.h"

#include <limits>

namespace
{
// Type markers of the framework's binary var format.
enum VarMarker : uint8_t
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8
};

/** Walks the stream exactly as ValueTree::readFromStream would consume it, refusing at the
    first thing the framework's writer would never produce or the bytes cannot back up. */
class StreamWalker
{
public:
    StreamWalker (const uint8_t* d, size_t n) noexcept : data (d), size (n) {}

    bool walkTree (int depth) noexcept
    {
        if (depth > InputGuard::maxNestingDepth || ++nodes > InputGuard::maxNodes)
            return false;

        // An empty type makes the framework stop reading; ours always have one.
        if (! walkNonEmptyString())
            return false;

        int numProperties = 0;
        if (! readCount (numProperties, 3))   // shortest property: one-letter name, NUL, void value
            return false;

        properties += numProperties;
        if (properties > InputGuard::maxProperties)
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (! walkNonEmptyString() || ! walkVar (depth))
                return false;

        int numChildren = 0;
        if (! readCount (numChildren, 4))     // shortest child: one-letter type, NUL, two zero counts
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (! walkTree (depth + 1))
                return false;

        return true;
    }

private:
    size_t remaining() const noexcept { return size - pos; }

    /** The framework's compressed int: a size byte (top bit the sign, low bits the number of
        little-endian bytes that follow, at most four). Magnitudes beyond the int range are
        refused: negating the smallest int is undefined. */
    bool readCompressedInt (int& result) noexcept
    {
        if (remaining() < 1)
            return false;

        const auto sizeByte = data[pos++];
        const auto numBytes = (size_t) (sizeByte & 0x7f);

        if (numBytes > 4 || remaining() < numBytes)
            return false;

        uint32_t magnitude = 0;
        for (size_t i = 0; i < numBytes; ++i)
            magnitude |= (uint32_t) data[pos + i] << (8 * i);

        pos += numBytes;

        if (magnitude > (uint32_t) std::numeric_limits<int>::max())
            return false;

        result = (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
        return true;
    }

    /** A count of items of at least minItemBytes each: never negative and never more items
        than the remaining bytes could hold, so no loop or allocation outgrows the input. */
    bool readCount (int& count, size_t minItemBytes) noexcept
    {
        return readCompressedInt (count) && count >= 0 && (size_t) count <= remaining() / minItemBytes;
    }

    /** A NUL-terminated UTF-8 string with at least one character before the NUL. */
    bool walkNonEmptyString() noexcept
    {
        const auto start = pos;

        while (pos < size && data[pos] != 0)
            ++pos;

        if (pos >= size || pos == start)
            return false;

        const bool valid = InputGuard::isStrictUtf8 (data + start, pos - start);
        ++pos;
        return valid;
    }

    bool walkVar (int depth) noexcept
    {
        int numBytes = 0;
        if (! readCompressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
            return true;                                   // void

        const auto payload = (size_t) numBytes - 1;
        if (remaining() < (size_t) numBytes)
            return false;

        const auto marker = data[pos++];

        switch (marker)
        {
            case markerInt:        return skipExactly (payload, 4);
            case markerInt64:
            case markerDouble:     return skipExactly (payload, 8);
            case markerBoolTrue:
            case markerBoolFalse:  return payload == 0;

            case markerString:
            {
                // The writer stores the text with its NUL; anything else is not ours.
                if (payload < 1 || data[pos + payload - 1] != 0
                    || ! InputGuard::isStrictUtf8 (data + pos, payload - 1))
                    return false;

                pos += payload;
                return true;
            }

            case markerArray:
            {
                if (depth + 1 > InputGuard::maxNestingDepth)
                    return false;

                const auto end = pos + payload;
                int numElements = 0;

                if (! readCount (numElements, 1))
                    return false;

                for (int i = 0; i < numElements; ++i)
                    if (! walkVar (depth + 1))
                        return false;

                // The framework reads the elements, not the size, so both must agree.
                return pos == end;
            }

            case markerBinary:
                // An empty binary value has no storage, and the framework compares two of
                // them (a repeated name) with memcmp on null pointers. Ours hold none.
                if (payload == 0)
                    return false;

                pos += payload;
                return true;

            default:
                pos += payload;   // the framework skips exactly this much
                return true;
        }
    }

    bool skipExactly (size_t payload, size_t expected) noexcept
    {
        if (payload != expected)
            return false;

        pos += payload;
        return true;
    }

    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    int nodes = 0;
    int properties = 0;
};
} // namespace

bool StateBlockReader::isSafeToRead (const void* data, size_t numBytes) noexcept
{
    if (data == nullptr || numBytes == 0 || numBytes > InputGuard::maxInputBytes)
        return false;

    StreamWalker walker (static_cast<const uint8_t*> (data), numBytes);
    return walker.walkTree (1);
}

juce::ValueTree StateBlockReader::read (const void* data, size_t numBytes)
{
    if (! isSafeToRead (data, numBytes))
        return {};

    juce::MemoryInputStream stream (data, numBytes, false);
    return juce::ValueTree::readFromStream (stream);
}
