/*
 * Builds the editor's main screen. It holds the stereo view (tessmer), the tilt slider, the preset
 * box and buttons, seven colour swatches, the help screen and the side-panel toggles, all placed
 * in design coordinates and enlarged by one shared scale transform. The swatches and this
 * component share one selected-slot Value held by the processor. A change to it queues
 * handleAsyncUpdate, which loads that slot's colour into the picker. A colour picked there goes
 * back through the line-colour editors, or under colourLock into the block's background. Presets
 * are saved through a modal CreatePresetWindow, and the typed name is cleaned before it becomes a
 * file.
 */
#include "editor/MainComponent.h"

#include "view/ControlValue.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The constructor compares the stored editorWidth against the full width to choose which of the
// two side-panel toggles to show.
constexpr int fullDesignWidth = 849;
constexpr int collapsedDesignWidth = 707;
// Swatches 0-5 are line colours and swatch 6 is the background, so slot numbers run from 0 to 6.
constexpr int backgroundSlot = 6;

// This is also where the help screen goes, since resized gives it the view's bounds.
const juce::Rectangle<int> viewDesignBounds { 49, 41, 608, 462 };

juce::Image imageFromResource (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

/** One picture for the normal, over and down states of an image button. */
void setButtonImage (juce::DrawableButton& button, const char* data, int size)
{
    juce::DrawableImage picture;
    picture.setImage (imageFromResource (data, size));
    button.setImages (&picture, &picture, &picture);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The button fires its onClick on the press rather than on the release.
    button.setTriggeredOnMouseDown (true);
}

juce::String versionText()
{
    // __DATE__ is the date this file was compiled, so it changes only when this file is rebuilt.
    return juce::String ("v") + ORBISK_VERSION_STRING + ", Build date: " + __DATE__;
}
} // namespace

//==============================================================================
CreatePresetWindow::CreatePresetWindow()
    : juce::AlertWindow ("Save Preset", "Please choose a name for your preset.", juce::MessageBoxIconType::NoIcon)
{
    // The colours come first: the window lays out its title and message, colour included,
    // each time a field or a button is added, and never again afterwards.
    setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    setColour (juce::AlertWindow::outlineColourId, juce::Colours::white);
    setColour (juce::AlertWindow::textColourId, juce::Colour (150, 130, 230));

    // The field is created and later looked up under the same nameEditorName.
    addTextEditor (nameEditorName, {}, {}, false);
    // Save returns 1 and Cancel returns 0, and savePreset goes on only for 1.
    addButton ("Save", 1);
    addButton ("Cancel", 0);

    if (auto* nameEditor = getTextEditor (nameEditorName))
    {
        nameEditor->setBounds (45, 95, 250, 30);
        nameEditor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
        nameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    }

    setSize (350, 210);
}

CreatePresetWindow::~CreatePresetWindow() = default;

//==============================================================================
MainComponent::MainComponent (QuarvelProcessor& p)
    : audioProcessor (p),
      tessmer (p, colorButtons),
      presetBox (p.presetManager)
{
    versionLabel.setText (versionText(), juce::dontSendNotification);

    backgroundImage = imageFromResource (BinaryData::Full_Plugin_Cropped_2_jpg, BinaryData::Full_Plugin_Cropped_2_jpgSize);

    addAndMakeVisible (tessmer);
    addAndMakeVisible (heightSlider);
    addAndMakeVisible (presetBox);
    addChildComponent (helpScreen);
    addChildComponent (versionLabel);

    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setFont (juce::Font (10.0f, juce::Font::plain));

    auto& block = audioProcessor.processor;

    // The range is continuous (interval 0) from -30 to 0, and the stored angle is converted by
    // sliderValueFor with the start value.
    heightSlider.setRange (-30.0, 0.0, 0.0);
    heightSlider.setValue (sliderValueFor (block.cameraAngle.load(), Processor::StartValues::cameraAngle),
                           juce::dontSendNotification);
    heightSlider.setNumDecimalPlacesToDisplay (2);
    heightSlider.onValueChange = [this]
    {
        auto& parameters = audioProcessor.processor;
        parameters.cameraAngle.exchange ((float) heightSlider.getValue());
        // Without a change message: the editor's own callback would store the same angle again.
        tessmer.cameraAngleEditor.setText (juce::String (parameters.cameraAngle.load()), false);
    };

    // For example, a slider value of -40.5 stores a minDb of -40.
    tessmer.energySlider.onValueChange = [this]
    {
        // nearbyint rounds a tie to the even neighbour in the default rounding mode.
        audioProcessor.processor.minDb.exchange ((int) std::nearbyint (tessmer.energySlider.getValue()));
    };

    setButtonImage (savePresetButton, BinaryData::SavePreset_jpeg, BinaryData::SavePreset_jpegSize);
    setButtonImage (prevPresetButton, BinaryData::prev_png, BinaryData::prev_pngSize);
    setButtonImage (nextPresetButton, BinaryData::next_png, BinaryData::next_pngSize);

    savePresetButton.onClick = [this] { savePreset(); };
    nextPresetButton.onClick = [this] { presetBox.next(); };
    prevPresetButton.onClick = [this] { presetBox.prev(); };

    for (auto& swatch : colorButtons)
    {
        addAndMakeVisible (swatch);
        {
            // colourLock guards colours and background, and changeListenerCallback takes it too
            // when it writes the background. Swatch 6 reads the background instead of a line
            // colour.
            const juce::ScopedLock lock (block.colourLock);
            swatch.colour = swatch.index < backgroundSlot ? block.colours[(size_t) swatch.index] : block.background;
        }
        swatch.repaint();
        // The swatch's own mouseDown has already selected its slot by the time this opens the
        // picker.
        swatch.onClick = [this]
        {
            tessmer.colourPicker.setVisible (true);
            tessmer.closeColourPickerButton.setVisible (true);
        };
    }

    tessmer.colourPicker.addChangeListener (this);
    // After referTo, every swatch and this component share the processor's value. A click on any
    // swatch therefore reaches valueChanged here.
    selectedColour.addListener (this);
    selectedColour.referTo (audioProcessor.selectedColour);
    for (auto& swatch : colorButtons)
        swatch.selectedColour.referTo (selectedColour);

    addAndMakeVisible (savePresetButton);
    addAndMakeVisible (prevPresetButton);
    addAndMakeVisible (nextPresetButton);

    addChildComponent (expandButton);
    addChildComponent (collapseButton);
    expandButton.setClickingTogglesState (true);
    collapseButton.setClickingTogglesState (true);
    // Any width other than the full one counts as collapsed and shows the expand button.
    if (audioProcessor.editorWidth == fullDesignWidth)
        collapseButton.setVisible (true);
    else
        expandButton.setVisible (true);
    expandButton.onClick = [this] { setSidePanelWidth (fullDesignWidth); };
    collapseButton.onClick = [this] { setSidePanelWidth (collapsedDesignWidth); };

    // The view must be told of a preset before this component; actionListenerCallback
    // does not rely on this order alone (see there).
    presetBox.addActionListener (&tessmer);
    presetBox.addActionListener (this);

    setSize (audioProcessor.editorWidth, audioProcessor.editorHeight);
    // This queues a first handleAsyncUpdate, so the picker starts with the selected swatch's
    // colour.
    triggerAsyncUpdate();
}

MainComponent::~MainComponent()
{
    selectedColour.removeListener (this);
}

//==============================================================================
void MainComponent::resized()
{
    // Children are scaled by height alone. For example, with a stored editorHeight of 500 and a
    // height of 750, the scale is 1.5 and a 15-pixel swatch shows 22.5 pixels wide.
    scale = (float) getHeight() / (float) audioProcessor.editorHeight;
    const auto transform = juce::AffineTransform::scale (scale);

    // Each child keeps design-sized local coordinates because only its transform enlarges it, and
    // HelpScreen's hot areas rely on this.
    auto place = [&transform] (juce::Component& child, juce::Rectangle<int> designBounds)
    {
        child.setBounds (designBounds);
        child.setTransform (transform);
    };

    for (auto& swatch : colorButtons)
    {
        // The line swatches sit 20 design pixels apart, at x = 716, 736, … 816.
        if (swatch.index < backgroundSlot)
            place (swatch, { 716 + 20 * swatch.index, 331, 15, 15 });
        else
            place (swatch, { 767, 404, 15, 15 });
    }

    place (tessmer, viewDesignBounds);
    place (heightSlider, { 748, 82, 55, 200 });
    place (presetBox, { 729, 40, 96, 17 });
    place (savePresetButton, { 768, 59, 20, 20 });
    place (prevPresetButton, { 716, 37, 20, 20 });
    place (nextPresetButton, { 815, 37, 20, 20 });
    // The help screen gets the view's untransformed bounds, which are still design coordinates.
    place (helpScreen, tessmer.getBounds());

    // This area is kept in this component's own scaled pixels, because mouseDown compares it
    // against unscaled event positions.
    helpButtonArea = { (int) (757.0f * scale), (int) (476.0f * scale), (int) (39.0f * scale), (int) (36.0f * scale) };

    const auto helpBounds = helpScreen.getBounds();
    // This is a strip at most 50 high along the help screen's bottom, inset by 3. With the view's
    // design bounds that gives (52, 456, 602, 44).
    place (versionLabel, helpBounds.withTop (helpBounds.getBottom() - juce::jmin (50, helpBounds.getHeight())).reduced (3));

    // Both toggles share one spot, and only one of them is visible at a time.
    place (expandButton, { 673, 253, 18, 37 });
    place (collapseButton, { 673, 253, 18, 37 });
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Each image pixel covers 0.3 design units before the component scale is applied. The offset
    // (1, 2) is in image pixels.
    g.addTransform (juce::AffineTransform::scale (0.3f));
    g.addTransform (juce::AffineTransform::scale (scale));
    g.drawImageAt (backgroundImage, 1, 2);
}

//==============================================================================
void MainComponent::mouseDown (const juce::MouseEvent& event)
{
    // Any click off the help button closes the help screen. This includes the click that
    // HelpScreen forwards from its close cross.
    if (helpButtonArea.contains (event.getPosition()))
        openHelpScreen();
    else
        closeHelpScreen();
}

void MainComponent::openHelpScreen()
{
    tessmer.setVisible (false);
    // The context is attached again in closeHelpScreen before the view is shown.
    tessmer.detachContext();
    helpScreen.setVisible (true);
    helpScreen.toFront (false);
    versionLabel.setVisible (true);
    versionLabel.toFront (false);
}

void MainComponent::closeHelpScreen()
{
    helpScreen.setVisible (false);
    tessmer.attachContext();
    tessmer.setVisible (true);
    versionLabel.setVisible (false);
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // Escape hides the colour picker and its close button.
    if (key == juce::KeyPress::escapeKey)
    {
        tessmer.closeColourPickerButton.setVisible (false);
        tessmer.colourPicker.setVisible (false);
    }

    // Every key that reaches the main view stops here.
    return true;
}

//==============================================================================
void MainComponent::setSidePanelWidth (int designWidth)
{
    // The next MainComponent built reads this width for its size and for which toggle it shows.
    audioProcessor.editorWidth = designWidth;
    expandButton.setVisible (designWidth != fullDesignWidth);
    collapseButton.setVisible (designWidth == fullDesignWidth);
    // The editor listens to this size and takes it, with the new design's aspect ratio.
    setSize (juce::jmax (0, (int) (scale * (double) designWidth)), getHeight());
}

int MainComponent::selectedSlot() const
{
    // Whatever the shared value holds, the result stays a usable index into colorButtons.
    return juce::jlimit (0, backgroundSlot, (int) selectedColour.getValue());
}

void MainComponent::valueChanged (juce::Value&)
{
    // Going through an async update lets several changes in a row result in a single picker
    // update.
    triggerAsyncUpdate();
}

void MainComponent::handleAsyncUpdate()
{
    const auto slot = selectedSlot();
    // This is done without a notification, so changeListenerCallback does not run and write the
    // colour straight back.
    tessmer.colourPicker.setCurrentColour (colorButtons[(size_t) slot].colour, juce::dontSendNotification);

    for (auto& swatch : colorButtons)
        swatch.repaint();
}

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto slot = selectedSlot();
    const auto chosen = tessmer.colourPicker.getCurrentColour();

    if (slot < backgroundSlot)
    {
        // The notification runs the rainbow toggle's own callback, so a hand-picked line colour
        // turns rainbow mode off.
        tessmer.rainbowToggle.setToggleState (false, juce::sendNotification);
        // The editor's own callback stores the colour into the block once this returns.
        tessmer.colourEditors[(size_t) slot].setText (chosen.toString(), true);
    }
    else
    {
        auto& block = audioProcessor.processor;
        const juce::ScopedLock lock (block.colourLock);
        // The background has no text editor, so it is stored here directly, under the same lock
        // the constructor reads it with.
        block.background = chosen;
    }

    // In both cases the swatch itself takes the new colour.
    colorButtons[(size_t) slot].colour = chosen;
    colorButtons[(size_t) slot].repaint();
}

void MainComponent::actionListenerCallback (const juce::String&)
{
    // The view loads the broadcast preset from its own message of the same broadcast.
    // That message is already queued when this one runs, whichever of the two the
    // broadcaster posted first, so re-reading the angle one message later always sees
    // the loaded preset, independently of the listeners' addresses.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<MainComponent> (this)]
    {
        // The call can run after this component is gone, and then the SafePointer is null.
        if (safeThis != nullptr)
            safeThis->heightSlider.setValue (sliderValueFor (safeThis->audioProcessor.processor.cameraAngle.load(),
                                                             Processor::StartValues::cameraAngle),
                                             juce::dontSendNotification);
    });
}

//==============================================================================
juce::String MainComponent::cleanPresetName (const juce::String& typedName)
{
    juce::String cleaned;

    // Characters are replaced one for one, so the length is kept and an empty name stays empty.
    // For example, "a/b\tc" becomes "a_b_c".
    for (auto character : typedName)
    {
        const bool separator = character == '/' || character == '\\';
        const bool control = character < 0x20 || character == 0x7f;
        cleaned += juce::String::charToString ((separator || control) ? juce::juce_wchar ('_') : character);
    }

    return cleaned;
}

juce::File MainComponent::presetFileForName (const juce::String& typedName)
{
    const auto file = PresetManager::presetFile (cleanPresetName (typedName));

    // A link could point anywhere, and writing through it would leave the folder.
    if (file.isSymbolicLink())
        return {};

    return file;
}

void MainComponent::savePreset()
{
    CreatePresetWindow dialog;

    const auto shown = presetBox.comboBox.getText();
    // A '*' in the shown name is cut off together with whatever follows its last occurrence. For
    // example, "Warm*" becomes "Warm" and "A*B*" becomes "A*B".
    const auto prefill = shown.containsChar ('*') ? shown.upToLastOccurrenceOf ("*", false, false) : shown;
    dialog.getTextEditor (CreatePresetWindow::nameEditorName)->setText (prefill, true);

    // The nested loop goes on delivering messages; should this view go meanwhile, do nothing.
    const juce::Component::SafePointer<MainComponent> safeThis (this);
    const int result = dialog.runModalLoop();

    if (safeThis == nullptr || result != 1)
        return;

    const auto typedName = dialog.getTextEditorContents (CreatePresetWindow::nameEditorName);
    const auto file = presetFileForName (typedName);
    // A default File is presetFileForName's sign of refusal.
    if (file == juce::File())
        return;

    // A missing file is created empty before the preset manager writes to it.
    if (! file.exists())
        file.create();

    if (audioProcessor.presetManager.savePreset (file))
    {
        presetBox.populate();
        // The box shows the cleaned name, which is the name the file was saved under.
        presetBox.comboBox.setText (cleanPresetName (typedName), juce::dontSendNotification);
    }
}
