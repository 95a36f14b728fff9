/*
 * Checks the generated BinaryData tables against the list in allResources. It covers the name and
 * file-name tables in order, and both lookups for each exact name and for near misses. When
 * ORBISK_SOURCE_DIR is set, it also compares the embedded bytes with the files in resources/.
 */
#include <gtest/gtest.h>

#include "EmbeddedResources.h"

#include <juce_core/juce_core.h>

#include <cstring>

using resource_tests::allResources;

TEST (BinaryDataTables, NameTablesListTheTwelveResourcesInOrder)
{
    const auto expected = allResources();
    // Both counts are asserted, so the indexed loop cannot read past the end of either table.
    ASSERT_EQ (BinaryData::namedResourceListSize, 12);
    ASSERT_EQ (expected.size(), 12u);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].fileName);
        EXPECT_STREQ (BinaryData::namedResourceList[i], expected[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], expected[i].fileName);
    }
}

TEST (BinaryDataTables, LookupsFindEveryResourceByItsExactName)
{
    for (const auto& resource : allResources())
    {
        SCOPED_TRACE (resource.name);
        // -1 is never a resource size, so a lookup that leaves size untouched fails.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (resource.name, size), resource.data);
        EXPECT_EQ (size, resource.size);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (resource.name), resource.fileName);
    }

    // Not a resource name: the file name itself, another letter case, a prefix, the empty name.
    for (const char* stranger : { "next.png", "NEXT_PNG", "next_pn", "next_png ", "", "Shader_frag2" })
    {
        SCOPED_TRACE (stranger);
        // Starting from 99 checks that a failed lookup writes 0 rather than leaving size alone.
        int size = 99;
        EXPECT_EQ (BinaryData::getNamedResource (stranger, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (stranger), nullptr);
    }

    int size = 99;
    // A null name must be handled like any other unknown name.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (BinaryDataTables, EmbeddedBytesAreTheFilesBytesFollowedByAZero)
{
    const auto* sourceDir = std::getenv ("ORBISK_SOURCE_DIR");
    // Without the variable the test is skipped rather than failed.
    if (sourceDir == nullptr)
        GTEST_SKIP() << "ORBISK_SOURCE_DIR is not set (ctest sets it)";

    const auto resources = juce::File (sourceDir).getChildFile ("resources");
    for (const auto& resource : allResources())
    {
        SCOPED_TRACE (resource.fileName);
        juce::MemoryBlock file;
        // The file's size must equal the counted size. The byte just past that count is checked
        // separately below.
        ASSERT_TRUE (resources.getChildFile (resource.fileName).loadFileAsData (file));
        ASSERT_EQ ((int) file.getSize(), resource.size);
        EXPECT_EQ (std::memcmp (file.getData(), resource.data, file.getSize()), 0);
        // Uncounted terminator, so that a text resource reads as a zero-terminated string.
        EXPECT_EQ (resource.data[resource.size], '\0');
    }
}
