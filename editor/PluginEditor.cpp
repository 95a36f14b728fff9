/*
 * Sizes the editor to the processor's design size, shows the main view as its content, and limits
 * resizing to between half and twice that size at the design's aspect ratio. When the host resizes
 * the frame, the content is stretched over it. When the content resizes itself, the frame copies
 * that size, and the setBounds that follows on the content is then a no-op.
 */
#include "editor/PluginEditor.h"

#include "editor/MainComponent.h"

QuarvelEditor::QuarvelEditor (QuarvelProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p)
{
    setSize (audioProcessor.editorWidth, audioProcessor.editorHeight);
    showContentComponent<MainComponent> (audioProcessor);
    content->addComponentListener (this);

    // The limits come from the design size once; only the ratio follows the side panel later.
    boundsConstrainer.setSizeLimits ((int) (audioProcessor.editorWidth * 0.5),
                                     (int) (audioProcessor.editorHeight * 0.5),
                                     (int) (audioProcessor.editorWidth * 2.0),
                                     (int) (audioProcessor.editorHeight * 2.0));
    boundsConstrainer.setFixedAspectRatio (designAspectRatio());
    setConstrainer (&boundsConstrainer);
    setResizable (true, true);
}

QuarvelEditor::~QuarvelEditor()
{
    if (content != nullptr)
        content->removeComponentListener (this);
}

double QuarvelEditor::designAspectRatio() const
{
    return (double) ((float) audioProcessor.editorWidth / (float) audioProcessor.editorHeight);
}

void QuarvelEditor::resized()
{
    if (content == nullptr)
        return;

    // The ratio is read again on each resize because the design width can change; a design of 849
    // by 542 gives about 1.566.
    boundsConstrainer.setFixedAspectRatio (designAspectRatio());
    setConstrainer (&boundsConstrainer);
    content->setBounds (getLocalBounds());
}

void QuarvelEditor::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (wasResized && dynamic_cast<MainComponent*> (&component) != nullptr)
        setSize (component.getWidth(), component.getHeight());
}
