#pragma once

#include <gtest/gtest.h>

#include "common/TestHelpers.h"
#include "editor/MainComponent.h"
#include "editor/PluginEditor.h"

#include <memory>

/**
    The whole editor on the desktop, so that the view gets its OpenGL context and events
    arrive through its window as a user's would.

    Each test gets its own presets folder, so that tests running side by side in the same
    home folder never see each other's files.
*/
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedPresetsDirectory = PresetManager::presetsDirectory;
        // A random name: tests run in parallel processes, which could otherwise pick the
        // same "next free" folder at the same moment.
        sandbox = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("editor-test-" + juce::Uuid().toString());
        ASSERT_TRUE (sandbox.createDirectory());
        PresetManager::presetsDirectory = sandbox.getChildFile ("Quarvel");
        ASSERT_TRUE (PresetManager::presetsDirectory.createDirectory());
    }

    void TearDown() override
    {
        close();
        PresetManager::presetsDirectory = savedPresetsDirectory;
        sandbox.deleteRecursively();
    }

    juce::File presetsFolder() const { return PresetManager::presetsDirectory; }

    /** A new processor and its editor at the given height, at the full design's ratio. */
    MainComponent& open (int height = 542)
    {
        processor = std::make_unique<QuarvelProcessor>();
        return openEditor (height);
    }

    /** An editor for the processor there is, as the window builds it at start. */
    MainComponent& openEditor (int height = 542)
    {
        editor = std::make_unique<QuarvelEditor> (*processor);
        editor->setSize ((int) (849.0 * height / 542.0), height);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // The controls take their values from the block here; whatever they hold, the
        // message loop has to come back.
        testing_support::pumpMessagesWithin (100, 10000, "opening the editor");
        return view();
    }

    /** The editor goes first, then the processor, as at the application's exit. The
        processor's destructor kills an analysis thread that misses its 200 ms, which takes
        the whole test process down; a sanitizer build on a busy machine can miss that
        time, so the thread is stopped here first, with room to spare. */
    void close()
    {
        editor.reset();
        if (processor != nullptr)
            processor->processor.stopThread (2000);
        processor.reset();
        testing_support::pumpMessages (20);
    }

    MainComponent& view() { return *dynamic_cast<MainComponent*> (editor->content.get()); }
    Processor& block() { return processor->processor; }

    juce::File savedPresetsDirectory, sandbox;
    std::unique_ptr<QuarvelProcessor> processor;
    std::unique_ptr<QuarvelEditor> editor;
};
