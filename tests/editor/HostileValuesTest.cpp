#include "EditorFixture.h"
#include "processor/RecordValueReader.h"
#include "view/ViewFixture.h"

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

using testing_support::pumpMessages;
using testing_support::pumpUntil;

namespace
{
/** One value a hand-edited preset file or a foreign state block can hold where a number belongs. */
struct HostileValue
{
    const char* label;
    juce::var inStateBlock; // as the binary state stream carries it
    const char* inPresetFile; // as an XML attribute carries it
};

const std::vector<HostileValue>& hostileValues()
{
    static const std::vector<HostileValue> values {
        { "NaN", std::numeric_limits<double>::quiet_NaN(), "nan" },
        { "+inf", std::numeric_limits<double>::infinity(), "inf" },
        { "-inf", -std::numeric_limits<double>::infinity(), "-inf" },
        { "1e308", 1.0e308, "1e308" },
        { "-1e308", -1.0e308, "-1e308" },
        { "huge integer", (juce::int64) 9000000000000000000LL, "99999999999999999999999" },
        { "text", "not a number", "not a number" },
        { "empty", "", "" },
    };
    return values;
}

const char* const numericKeys[] = { "bucket", "energy", "history", "convergence", "interval",
                                    "cameraPosition", "x", "y", "z" };

/** Counts every change of every slider's value in a component tree: a control that never
    settles keeps changing its value from the message loop. */
class SliderChangeCounter : private juce::Value::Listener
{
public:
    explicit SliderChangeCounter (juce::Component& root) { watch (root); }

    ~SliderChangeCounter() override
    {
        for (auto& value : values)
            value.removeListener (this);
    }

    int changes = 0;

private:
    void watch (juce::Component& component)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        {
            values.emplace_back();
            values.back().referTo (slider->getValueObject());
            values.back().addListener (this);
        }

        for (auto* child : component.getChildren())
            watch (*child);
    }

    void valueChanged (juce::Value&) override { ++changes; }

    std::list<juce::Value> values;
};

/**
    The whole editor on the desktop, fed with hostile values through both roads by which
    stored values reach it: a state block (a state file loaded while the window is open, and
    the settings file restored before the editor opens at the next start), and a user preset
    chosen in the selector.
*/
class HostileValues : public EditorTest,
                      public ::testing::WithParamInterface<const char*>
{
protected:
    /** The record of the factory preset the processor starts with, one key replaced. */
    juce::ValueTree recordWith (const char* key, const juce::var& value)
    {
        QuarvelProcessor fresh;
        juce::ValueTree record ("Parameters");
        fresh.presetManager.createState (record, "Hostile");
        record.setProperty (key, value, nullptr);
        return record;
    }

    /** The program has settled: for a while no slider changes any more, and a frame is drawn
        with whatever the block now holds. */
    void expectSettled (const juce::String& what)
    {
        // Whatever the values set going must stop: the loop has to come back at all.
        testing_support::pumpMessagesWithin (150, 5000, what.toStdString());

        SliderChangeCounter counter (view());
        pumpMessages (150);
        EXPECT_EQ (counter.changes, 0) << what << ": a control keeps changing";

        auto& p = block();
        const float marker = 4321.0f;
        const float kept = p.cameraPosition[0].load();
        p.cameraPosition[0].store (marker);
        EXPECT_TRUE (pumpUntil ([&] { return p.currentCameraPosition[0].load() == marker; }, 10000))
            << what << ": no frame was drawn";
        p.cameraPosition[0].store (kept);
    }

    /** A NaN, which no slider can show, shows the value a new engine starts with. */
    void expectNaNShowsStartValue (const char* key, const HostileValue& value, const juce::String& what)
    {
        if (! std::isnan (RecordValueReader::readNumber (value.inStateBlock)))
            return;

        auto& tessmer = view().tessmer;
        const juce::String k (key);

        // The start values are written out here rather than taken from the engine.
        if (k == "history")
        {
            EXPECT_EQ (TessmerProbe::historySlider (tessmer).getValue(), 44.0) << what;
        }
        else if (k == "convergence")
        {
            EXPECT_EQ (TessmerProbe::convergenceSlider (tessmer).getValue(), (double) 0.078f) << what;
        }
        else if (k == "interval")
        {
            EXPECT_EQ (TessmerProbe::intervalSlider (tessmer).getValue(), (double) 0.1f) << what;
        }
        else if (k == "cameraPosition")
        {
            EXPECT_EQ (view().heightSlider.getValue(), 0.0) << what;
        }
    }
};

TEST_P (HostileValues, StateBlock)
{
    const char* key = GetParam();

    for (const auto& value : hostileValues())
    {
        const auto what = juce::String (key) + " = " + value.label;
        juce::MemoryOutputStream stream;
        recordWith (key, value.inStateBlock).writeToStream (stream);

        // "Load a saved state..." with the window open: the block changes under the picture.
        processor = std::make_unique<QuarvelProcessor>();
        openEditor();
        pumpMessages (50);
        processor->setStateInformation (stream.getData(), (int) stream.getDataSize());
        expectSettled (what + " (window open)");
        close();

        // A start with that state in the settings: it is restored before the editor builds
        // its controls from it.
        processor = std::make_unique<QuarvelProcessor>();
        processor->setStateInformation (stream.getData(), (int) stream.getDataSize());
        openEditor();
        expectSettled (what);
        expectNaNShowsStartValue (key, value, what);

        // What the wrapper does when the window closes: the state can be saved and read back.
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        EXPECT_TRUE (juce::ValueTree::readFromData (state.getData(), state.getSize()).isValid()) << what;

        close();
    }
}

TEST_P (HostileValues, PresetFileChosenInTheSelector)
{
    const char* key = GetParam();
    processor = std::make_unique<QuarvelProcessor>();
    openEditor();
    pumpMessages (100);

    for (const auto& value : hostileValues())
    {
        const auto what = juce::String (key) + " = " + value.label;

        auto xml = recordWith (key, {}).createXml();
        xml->setAttribute (key, value.inPresetFile);
        const auto file = PresetManager::presetsDirectory.getChildFile (juce::String ("Hostile ") + value.label + ".preset");
        ASSERT_TRUE (xml->writeTo (file));

        auto& box = view().presetBox;
        box.populate();
        int itemId = 0;
        for (int i = 0; i < box.comboBox.getNumItems(); ++i)
            if (box.comboBox.getItemText (i) == file.getFileNameWithoutExtension())
                itemId = box.comboBox.getItemId (i);
        ASSERT_GE (itemId, 100) << what;

        // From a factory preset first, so every slider has something to change from.
        box.comboBox.setSelectedId (1, juce::sendNotificationSync);
        pumpMessages (50);
        box.comboBox.setSelectedId (itemId, juce::sendNotificationSync);
        expectSettled (what);
        expectNaNShowsStartValue (key, value, what);

        juce::MemoryBlock state;
        processor->getStateInformation (state);
        EXPECT_TRUE (juce::ValueTree::readFromData (state.getData(), state.getSize()).isValid()) << what;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryNumericKey, HostileValues, ::testing::ValuesIn (numericKeys),
                          [] (const auto& info) { return juce::String (info.param).toStdString(); });
} // namespace
