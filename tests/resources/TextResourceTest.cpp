#include <gtest/gtest.h>

#include "EmbeddedResources.h"

#include <algorithm>
#include <string>

using resource_tests::textOf;

// The readers build strings from these resources as zero-terminated text, and
// the view compiles the shaders with a version line of its own in front.
TEST (TextResources, AreSevenBitAsciiAndTheShadersHaveNoVersionLine)
{
    struct TextCase
    {
        const char* fileName;
        std::string text;
        bool shader;
    };

    const TextCase cases[] = {
        { "FactoryPresets.xml", textOf (BinaryData::FactoryPresets_xml, BinaryData::FactoryPresets_xmlSize), false },
        { "Shader.frag", textOf (BinaryData::Shader_frag, BinaryData::Shader_fragSize), true },
        { "Shader.vert", textOf (BinaryData::Shader_vert, BinaryData::Shader_vertSize), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        ASSERT_FALSE (c.text.empty());
        const auto nonAscii = std::find_if (c.text.begin(), c.text.end(), [] (char ch)
                                            { return (unsigned char) ch > 127 || ch == '\0'; });
        EXPECT_EQ (nonAscii, c.text.end()) << "byte " << (nonAscii - c.text.begin()) << " is not 7-bit text";

        if (c.shader)
        {
            EXPECT_EQ (c.text.find ("#version"), std::string::npos);
            EXPECT_NE (c.text.find ("void main()"), std::string::npos);
        }
    }
}
