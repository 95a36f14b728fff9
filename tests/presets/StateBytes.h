/*
 * Builds byte vectors in the framework's binary tree layout through chained calls. A tree is the
 * text of its type, then a count of properties. Each property is its name text, a count of its
 * value bytes, a kind byte and the value, and the tree ends with a count of nested trees. block()
 * copies the bytes into a MemoryBlock for setStateInformation, and helloWorldState gives the
 * expected Hello World state.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace preset_tests
{
/** Bytes of the framework's binary tree format, written out independently of its writer:
    NUL-terminated UTF-8 strings, and counts as a size byte followed by that many
    little-endian bytes. */
struct Bytes
{
    // Holds the bytes in write order; each builder call appends to them and returns *this for
    // chaining.
    std::vector<uint8_t> data;

    Bytes& raw (std::initializer_list<int> bytes)
    {
        for (auto b : bytes)
            data.push_back ((uint8_t) b);
        return *this;
    }

    Bytes& text (const std::string& s)
    {
        for (auto c : s)
            data.push_back ((uint8_t) c);
        data.push_back (0);
        return *this;
    }

    Bytes& count (uint32_t n)
    {
        // Zero is written as a lone zero size byte with nothing after it.
        if (n == 0)
            return raw ({ 0 });

        std::vector<uint8_t> le;
        // The count is written lowest byte first, using only as many bytes as it needs: 18 gives
        // size 1 then 0x12, and 300 gives size 2 then 0x2c, 0x01.
        for (auto v = n; v != 0; v >>= 8)
            le.push_back ((uint8_t) v);

        data.push_back ((uint8_t) le.size());
        data.insert (data.end(), le.begin(), le.end());
        return *this;
    }

    template <typename T>
    Bytes& littleEndian (T value)
    {
        uint8_t b[sizeof (T)];
        std::memcpy (b, &value, sizeof (T));   // x86-64 is little-endian
        for (auto byte : b)
            data.push_back (byte);
        return *this;
    }

    // The value count covers the kind byte plus the payload. 5 is 1 + 4 for an int32 and 9 is 1 +
    // 8 for a double. 1 is the kind byte alone for a bool, and text adds its NUL, so size + 2.
    Bytes& intValue (const std::string& key, int32_t v)  { text (key).count (5).raw ({ 1 }); return littleEndian (v); }
    Bytes& doubleValue (const std::string& key, double v) { text (key).count (9).raw ({ 4 }); return littleEndian (v); }
    Bytes& boolValue (const std::string& key, bool v)     { return text (key).count (1).raw ({ v ? 2 : 3 }); }
    Bytes& textValue (const std::string& key, const std::string& v)
    {
        text (key).count ((uint32_t) v.size() + 2).raw ({ 5 });
        return text (v);
    }

    Bytes& append (const Bytes& other)
    {
        data.insert (data.end(), other.data.begin(), other.data.end());
        return *this;
    }

    // Copies data into a new MemoryBlock, and the Bytes stays usable afterwards.
    juce::MemoryBlock block() const { return { data.data(), data.size() }; }
};

/** The state block of the "Hello World" block, in record order and kinds. */
inline Bytes helloWorldState()
{
    Bytes b;
    // Floats are widened to double before writing, so the stored doubles equal what a float field
    // holds. The final count(0) gives the tree no nested trees.
    b.text ("Parameters").count (18)   // "name" and the 17 parameter keys
        .textValue ("name", "Hello World")
        .intValue ("bucket", 75)
        .intValue ("energy", -500)
        .doubleValue ("history", 500.0)
        .doubleValue ("convergence", (double) 0.09f)
        .doubleValue ("interval", (double) 0.02f)
        .textValue ("color0", "ff470252").textValue ("color1", "ff15008e").textValue ("color2", "ff0a97a5")
        .textValue ("color3", "ff0abbe1").textValue ("color4", "ff4ace0b").textValue ("color5", "ffffe419")
        .textValue ("background", "ff171515")
        .boolValue ("rainbow", true)
        .doubleValue ("cameraPosition", (double) -12.57037353515625f)
        .doubleValue ("x", 0.0)
        .doubleValue ("y", (double) 1.617799997329712f)
        .doubleValue ("z", (double) 1.306519985198975f)
        .count (0);
    return b;
}
} // namespace preset_tests
