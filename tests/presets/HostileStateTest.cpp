#include "PresetTestSupport.h"

#include "StateBytes.h"
#include "processor/StateBlockReader.h"

using namespace preset_tests;

namespace
{
/** Each input must be refused before the framework reads it, and leave the block as it was. */
class HostileState : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        audioProcessor = std::make_unique<QuarvelProcessor>();
        preset_tests::scramble (audioProcessor->processor, audioProcessor->presetManager);
    }

    void expectRefused (const Bytes& bytes, const char* what)
    {
        const auto before = Block::of (audioProcessor->processor, audioProcessor->presetManager);

        EXPECT_FALSE (StateBlockReader::isSafeToRead (bytes.data.data(), bytes.data.size())) << what;
        audioProcessor->setStateInformation (bytes.data.data(), (int) bytes.data.size());

        EXPECT_EQ (Block::of (audioProcessor->processor, audioProcessor->presetManager), before) << what;
        EXPECT_FALSE (audioProcessor->processor.resetBuffersRequested.load()) << what;
    }

    std::unique_ptr<QuarvelProcessor> audioProcessor;
};

Bytes header() { return Bytes().text ("Parameters"); }

/** A compressed int of four bytes, as a hostile writer would put it. */
Bytes& hugeCount (Bytes& b) { return b.raw ({ 0x04, 0xff, 0xff, 0xff, 0x7f }); }

/** Void nested in an array nested in an array..., each size matching its content. The
    sizes are worked out from the inside first, then the bytes written from the outside. */
Bytes nestedArrays (int levels)
{
    auto lengthOfCount = [] (uint32_t n) -> uint32_t { return n == 0 ? 1 : n < 0x100 ? 2 : n < 0x10000 ? 3 : n < 0x1000000 ? 4 : 5; };

    std::vector<uint32_t> sizes;            // the size field of each level, innermost first
    uint32_t innerLength = 1;               // the void value
    for (int i = 0; i < levels; ++i)
    {
        const uint32_t size = 1 + lengthOfCount (1) + innerLength;   // marker, element count, element
        sizes.push_back (size);
        innerLength = lengthOfCount (size) + size;
    }

    Bytes b;
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        b.count (*it).raw ({ 7 }).count (1);

    return b.raw ({ 0 });
}
} // namespace

TEST_F (HostileState, ClaimedCountsBeyondTheBytesPresent)
{
    { auto b = header(); hugeCount (b);                      expectRefused (b, "2^31-1 properties"); }
    { auto b = header().count (0); hugeCount (b);            expectRefused (b, "2^31-1 children"); }
    { auto b = header().count (1).text ("a").raw ({ 0x01, 0x06, 7 }); hugeCount (b).count (0);
                                                             expectRefused (b, "2^31-1 array elements"); }
    { auto b = header().count (1).text ("a"); hugeCount (b).raw ({ 8 }).count (0);
                                                             expectRefused (b, "a 2 GiB binary value"); }
    { auto b = header().count (1).text ("a").raw ({ 0x01, 0x40, 5 }).text ("abc").count (0);
                                                             expectRefused (b, "a string longer than the data"); }
    { auto b = header().count (3).textValue ("name", "x").count (0);
                                                             expectRefused (b, "fewer properties than counted"); }
}

TEST_F (HostileState, MalformedCounts)
{
    expectRefused (header().raw ({ 0x81, 0x05 }).count (0), "a negative property count");
    expectRefused (header().raw ({ 0x84, 0x00, 0x00, 0x00, 0x80 }).count (0), "a count of minus 2^31");
    expectRefused (header().raw ({ 0x05, 1, 0, 0, 0, 0 }).count (0), "a count of five bytes");
    expectRefused (header().count (1).text ("a").raw ({ 0x81, 0x01, 2 }).count (0), "a negative value size");
    expectRefused (header().count (1).text ("a").count (9).raw ({ 1, 0, 0, 0, 0, 0, 0, 0, 0 }).count (0),
                   "an int whose size disagrees with its kind");
    expectRefused (header().count (1).text ("").raw ({ 0 }).count (0), "an empty property name");
}

TEST_F (HostileState, DeepNesting)
{
    // A chain of single children 200000 deep, just under the size limit.
    Bytes chain = header().count (0).count (1);
    for (int i = 0; i < 200000; ++i)
        chain.text ("a").count (0).count (1);
    chain.text ("a").count (0).count (0);
    ASSERT_LT (chain.data.size(), (size_t) 1024 * 1024);
    expectRefused (chain, "children 200000 deep");

    auto arrays = header().count (1).text ("a").append (nestedArrays (100000)).count (0);
    expectRefused (arrays, "arrays 100000 deep");
}

TEST_F (HostileState, OversizedAndBadText)
{
    auto padded = helloWorldState();
    padded.data.resize (1024 * 1024 + 1, 0);
    expectRefused (padded, "a valid block padded past 1 MiB");

    expectRefused (header().count (1).textValue ("name", "\xff\xfe").count (0), "a name that is not UTF-8");
    expectRefused (header().count (1).textValue ("name", "\xed\xa0\x80").count (0), "a UTF-8 surrogate");

    // Thousands of distinct names: every one is pooled and looked up linearly.
    Bytes many = header().count (5000);
    for (int i = 0; i < 5000; ++i)
        many.intValue ("k" + std::to_string (i), i);
    many.count (0);
    expectRefused (many, "5000 properties");
}

TEST_F (HostileState, UnusualButWellFormedBlocksStillLoad)
{
    // Children, arrays, binary and unknown kinds are all part of the format; the record
    // part of such a block loads, the rest is ignored.
    Bytes b = header().count (4)
                  .textValue ("name", "with extras")
                  .intValue ("bucket", 9);
    b.text ("list").append (nestedArrays (3));
    b.text ("blob").count (4).raw ({ 8, 1, 2, 3 });
    b.count (2);
    b.text ("Child").count (1).doubleValue ("v", 1.5).count (1).text ("Grandchild").count (0).count (0);
    b.text ("Child").count (0).count (0);

    ASSERT_TRUE (StateBlockReader::isSafeToRead (b.data.data(), b.data.size()));
    audioProcessor->setStateInformation (b.data.data(), (int) b.data.size());
    EXPECT_EQ (audioProcessor->presetManager.currentPresetName, "with extras");
    EXPECT_EQ (audioProcessor->processor.numBuckets.load(), 9);
}
