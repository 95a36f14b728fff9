#pragma once

#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace preset_tests
{
/** Everything a preset or state load writes, with floats kept as bits so that NaN and
    signed zeros compare exactly. */
struct Block
{
    int numBuckets = 0, bandCount = 0, minDb = 0;
    std::array<uint32_t, 7> floats {};   // history, convergence, interval, angle, x, y, z
    std::array<uint32_t, 6> colours {};
    uint32_t background = 0;
    bool rainbow = false;
    juce::String name;

    static uint32_t bitsOf (float f)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        return bits;
    }

    static Block of (Processor& p, const PresetManager& presets)
    {
        Block b;
        b.numBuckets = p.numBuckets.load();
        b.bandCount = p.bandpassBank.bandCount.load();
        b.minDb = p.minDb.load();
        b.floats = { bitsOf (p.history.load()), bitsOf (p.convergence.load()), bitsOf (p.interval.load()),
                     bitsOf (p.cameraAngle.load()), bitsOf (p.cameraPosition[0].load()),
                     bitsOf (p.cameraPosition[1].load()), bitsOf (p.cameraPosition[2].load()) };
        {
            const juce::ScopedLock lock (p.colourLock);
            for (size_t i = 0; i < 6; ++i)
                b.colours[i] = p.colours[i].getARGB();
            b.background = p.background.getARGB();
        }
        b.rainbow = p.rainbow.load();
        b.name = presets.currentPresetName;
        return b;
    }

    bool operator== (const Block& o) const
    {
        return numBuckets == o.numBuckets && bandCount == o.bandCount && minDb == o.minDb && floats == o.floats
               && colours == o.colours && background == o.background && rainbow == o.rainbow && name == o.name;
    }
};

/** The "Hello World" row as the block holds it: every number is the float nearest to the
    text of the row, every colour the row's hexadecimal value. */
inline Block helloWorld()
{
    Block b;
    b.numBuckets = 75;
    b.bandCount = 75;
    b.minDb = -500;
    b.floats = { Block::bitsOf (500.0f), Block::bitsOf (0.09000000357627869f), Block::bitsOf (0.01999999955296516f),
                 Block::bitsOf (-12.57037353515625f), Block::bitsOf (0.0f), Block::bitsOf (1.617799997329712f),
                 Block::bitsOf (1.306519985198975f) };
    b.colours = { 0xff470252u, 0xff15008eu, 0xff0a97a5u, 0xff0abbe1u, 0xff4ace0bu, 0xffffe419u };
    b.background = 0xff171515u;
    b.rainbow = true;
    b.name = "Hello World";
    return b;
}

inline void PrintTo (const Block& b, std::ostream* os)
{
    *os << "{ bucket " << b.numBuckets << " band " << b.bandCount << " energy " << b.minDb << " floats";
    for (auto bits : b.floats)
    {
        float f;
        std::memcpy (&f, &bits, sizeof f);
        *os << ' ' << f;
    }
    *os << " colours";
    for (auto c : b.colours)
        *os << ' ' << std::hex << c << std::dec;
    *os << " bg " << std::hex << b.background << std::dec << " rainbow " << b.rainbow
        << " name \"" << b.name.toStdString() << "\" }";
}

/** Puts odd values, matching no preset, into every member a load writes. */
inline void scramble (Processor& p, PresetManager& presets)
{
    p.numBuckets.store (13);
    p.bandpassBank.bandCount.store (13);
    p.minDb.store (-77);
    p.history.store (12.25f);
    p.convergence.store (0.0625f);
    p.interval.store (0.375f);
    {
        const juce::ScopedLock lock (p.colourLock);
        for (size_t i = 0; i < 6; ++i)
            p.colours[i] = juce::Colour ((uint32_t) (0x10203040u + i));
        p.background = juce::Colour (0x0a0b0c0du);
    }
    p.rainbow.store (false);
    p.cameraAngle.store (-3.5f);
    p.cameraPosition[0].store (7.0f);
    p.cameraPosition[1].store (8.0f);
    p.cameraPosition[2].store (9.0f);
    p.resetBuffersRequested.store (false);
    presets.currentPresetName = "scrambled";
}

/** The engine and preset manager, without the audio processor around them. They are built
    only once the presets folder is known to lie inside the test home, since the manager
    creates that folder. */
class PresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* home = std::getenv ("ORBISK_TEST_HOME");
        ASSERT_NE (home, nullptr) << "run through ctest, or set HOME and ORBISK_TEST_HOME to a temporary folder";
        testHome = juce::File (juce::String::fromUTF8 (home));
        ASSERT_TRUE (PresetManager::presetsDirectory.isAChildOf (testHome))
            << "the presets folder " << PresetManager::presetsDirectory.getFullPathName() << " is outside the test home";
        engine = std::make_unique<Engine>();
        ASSERT_TRUE (PresetManager::presetsDirectory.isDirectory());

        logsBefore = sessionLogs();
    }

    void TearDown() override
    {
        for (auto& f : created)
            f.deleteRecursively();

        // Every QuarvelProcessor a test builds begins a session log; remove those too.
        for (auto& f : sessionLogs())
            if (! logsBefore.contains (f))
                f.deleteFile();
    }

    juce::Array<juce::File> sessionLogs() const
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile ("Tessmer logs")
            .findChildFiles (juce::File::findFiles, false, "Tessmer_log*.txt");
    }

    /** A file of the given bytes in the presets folder, removed after the test. */
    juce::File writePresetFile (const juce::String& fileName, const void* data, size_t size)
    {
        auto file = PresetManager::presetsDirectory.getChildFile (fileName);
        created.push_back (file);
        EXPECT_TRUE (file.replaceWithData (data, size));
        return file;
    }

    juce::File writePresetFile (const juce::String& fileName, const std::string& text)
    {
        return writePresetFile (fileName, text.data(), text.size());
    }

    /** Any other file or folder the test makes; removed after the test. */
    juce::File track (const juce::File& f)
    {
        created.push_back (f);
        return f;
    }

    Processor& processor() { return engine->processor; }
    PresetManager& presets() { return engine->presets; }
    Block block() { return Block::of (processor(), presets()); }
    void scramble() { preset_tests::scramble (processor(), presets()); }

    struct Engine
    {
        Processor processor;
        PresetManager presets { processor };
    };

    juce::File testHome;
    std::vector<juce::File> created;
    juce::Array<juce::File> logsBefore;
    std::unique_ptr<Engine> engine;
};

/** A "Parameters" record with every key set from text, as a preset file would give it. */
inline juce::ValueTree textRecord (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::ValueTree record ("Parameters");
    for (auto& [key, value] : values)
        record.setProperty (key, juce::String::fromUTF8 (value), nullptr);
    return record;
}
} // namespace preset_tests
