#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>

#include "processor/PluginProcessor.h"

/**
    The processor's editor: a frame around the main view, which always fills it.

    It takes the processor's design size, lets the window be resized between half and
    twice that size at the current design's aspect ratio, and follows the main view when
    the main view changes its own size (the side panel collapsing or expanding).
*/
class QuarvelEditor : public juce::AudioProcessorEditor,
                      public juce::ComponentListener
{
public:
    explicit QuarvelEditor (QuarvelProcessor& audioProcessor);
    ~QuarvelEditor() override;

    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Shows a new content of the given type, built from the arguments, unless the
        content already is one. */
    template <typename ContentType, typename... Arguments>
    void showContentComponent (Arguments&&... arguments)
    {
        if (dynamic_cast<ContentType*> (content.get()) != nullptr)
            return;

        content = std::make_unique<ContentType> (std::forward<Arguments> (arguments)...);
        addAndMakeVisible (*content);
        resized();
    }

    QuarvelProcessor& audioProcessor;
    std::unique_ptr<juce::Component> content; // message thread; empty only while the constructor runs
    juce::ComponentBoundsConstrainer boundsConstrainer;

private:
    /** The width to height ratio of the current design, divided in single precision. */
    double designAspectRatio() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarvelEditor)
};
