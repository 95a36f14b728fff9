/*
 * Builds the stereo image view's controls and ties each one to the engine's parameter block. The
 * constructor attaches the GL context and starts the engine's analysis thread. It then loads every
 * control from the block without notification and installs callbacks that write each change back
 * to the block; values the render thread reads also go to an atomic copy. Once the callbacks
 * exist, it sets the values again. The destructor detaches the context before dropping the shader,
 * so the render side can delete the program while its context is still current.
 */
#include "view/Tessmer.h"

#include "view/ControlValue.h"

#include <cmath>

namespace
{
// Rounds a slider value to a whole band count: 2.5 gives 2, 3.5 gives 4.
int roundHalfEven (double value)
{
    return (int) std::lrint (value); // the default rounding mode sends ties to the even neighbour
}
} // namespace

Tessmer::Tessmer (QuarvelProcessor& owner, std::array<ColorRadioButton, 7>& swatches)
    : processor (owner.processor),
      audioProcessor (owner),
      colorButtons (swatches),
      bucketLabel ("Bucket", "Bucket"),
      bucketSlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      energyLabel ("Energy", "Energy"),
      energySlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      historyLabel ("History", "History"),
      historySlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      convergenceLabel ("Convergence", "Convergence"),
      convergenceSlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      intervalLabel ("Interval", "Interval"),
      intervalSlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      rainbowToggle ("Rainbow"),
      resetViewButton ("Reset view"),
      invertCameraToggle ("Invert camera"),
      invertLineThicknessToggle ("Invert line thickness"),
      renderPointsToggle ("Render points"),
      pointSizeSlider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow),
      colourPicker (juce::ColourSelector::showColourspace, 10, 5),
      closeColourPickerButton ("CloseButton")
{
    // The native context and the render thread only come once the view is showing with a size.
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // This object receives the context's creation, render and closing callbacks, and continuous
    // repainting calls renderOpenGL() again without repaint requests.
    openGLContext.setRenderer (this);
    openGLContext.setContinuousRepainting (true);
    openGLContext.attachTo (*this);

    processor.startThread();

    // addChildComponent adds each control hidden; it shows only once something calls setVisible.
    for (auto* child : { (juce::Component*) &bucketLabel, (juce::Component*) &bucketSlider,
                         (juce::Component*) &energyLabel, (juce::Component*) &energySlider,
                         (juce::Component*) &historyLabel, (juce::Component*) &historySlider,
                         (juce::Component*) &convergenceLabel, (juce::Component*) &convergenceSlider,
                         (juce::Component*) &intervalLabel, (juce::Component*) &intervalSlider,
                         (juce::Component*) &renderPointsToggle, (juce::Component*) &pointSizeSlider,
                         (juce::Component*) &rainbowToggle })
        addChildComponent (child);

    rainbowToggle.setToggleState (processor.rainbow.load(), juce::dontSendNotification);
    // The render thread reads this atomic copy instead of the button.
    rainbowToggleState.store (rainbowToggle.getToggleState());
    rainbowToggle.onClick = [this]
    {
        processor.rainbow.store (rainbowToggle.getToggleState());
        rainbowToggleState.store (rainbowToggle.getToggleState());
    };

    for (auto* child : { (juce::Component*) &cameraAngleEditor, (juce::Component*) &cameraXEditor,
                         (juce::Component*) &cameraYEditor, (juce::Component*) &cameraZEditor,
                         (juce::Component*) &resetViewButton, (juce::Component*) &invertCameraToggle,
                         (juce::Component*) &invertLineThicknessToggle })
        addChildComponent (child);

    // Only the band count is set with notification: its callback also re-tunes the bank.
    bucketSlider.setRange (2.0, 100.0, 0.0);
    // The slider limits the stored count to its range before the asynchronous callback runs, so a
    // block holding 150 gets 100 written back.
    bucketSlider.setValue ((double) processor.numBuckets.load(), juce::sendNotificationAsync);
    bucketSlider.setNumDecimalPlacesToDisplay (0);
    bucketSlider.onValueChange = [this]
    {
        const int bands = roundHalfEven (bucketSlider.getValue());
        // Both stores take the same rounded count, so the engine's band count and the bank's stay
        // equal after each change.
        processor.numBuckets.store (bands);
        processor.bandpassBank.bandCount.store (bands);
    };

    // No callback is installed for this slider in this constructor, so moving it writes nothing to
    // minDb here.
    energySlider.setRange (-500.0, -10.0, 0.0);
    energySlider.setValue ((double) processor.minDb.load(), juce::dontSendNotification);
    energySlider.setNumDecimalPlacesToDisplay (0);

    historySlider.setRange (1.0, (double) historyMax, 0.0);
    historySlider.setValue (sliderValueFor (processor.history.load(), Processor::StartValues::history), juce::dontSendNotification);
    historySlider.setNumDecimalPlacesToDisplay (0);
    historySlider.onValueChange = [this] { processor.history.store ((float) historySlider.getValue()); };

    convergenceSlider.setRange (0.0001, 0.2, 0.0);
    convergenceSlider.setValue (sliderValueFor (processor.convergence.load(), Processor::StartValues::convergence), juce::dontSendNotification);
    // Set directly because dontSendNotification skips the callback that would otherwise fill this
    // copy.
    convergenceSliderValue.store ((float) convergenceSlider.getValue());
    convergenceSlider.setNumDecimalPlacesToDisplay (4);
    convergenceSlider.onValueChange = [this]
    {
        const auto value = (float) convergenceSlider.getValue();
        processor.convergence.store (value);
        convergenceSliderValue.store (value);
    };

    intervalSlider.setRange (0.001, 1.0, 0.0);
    intervalSlider.setValue (sliderValueFor (processor.interval.load(), Processor::StartValues::interval), juce::dontSendNotification);
    intervalSlider.setNumDecimalPlacesToDisplay (4);
    intervalSlider.onValueChange = [this] { processor.interval.store ((float) intervalSlider.getValue()); };

    pointSizeSlider.setRange (1.0, 50.0, 0.0);
    pointSizeSlider.setValue ((double) pointSize.load(), juce::dontSendNotification);
    pointSizeSlider.setNumDecimalPlacesToDisplay (0);
    // pointSize is an atomic that the render thread reads, so the message thread can write it on
    // every drag step.
    pointSizeSlider.onValueChange = [this] { pointSize.store ((float) pointSizeSlider.getValue()); };

    // onStateChange also fires on hover and press changes; it re-reads the toggle each time, so
    // repeats store the same value.
    renderPointsToggle.onStateChange = [this]
    {
        renderPoints.store (renderPointsToggle.getToggleState());
        pointSizeSlider.setVisible (renderPoints.load());
    };

    for (int i = 0; i < 6; ++i)
    {
        // The lock is taken per editor, so reading its colour does not overlap another holder of
        // colourLock.
        const juce::ScopedLock lock (processor.colourLock);
        auto& editor = colourEditors[(size_t) i];

        addChildComponent (editor);
        // No callback is installed yet, so this posts nothing and the block keeps its colour bit for bit.
        editor.setText (processor.colours[(size_t) i].toString(), true);
        editor.onTextChange = [this, i]
        {
            const juce::ScopedLock colourScope (processor.colourLock);
            processor.colours[(size_t) i] = juce::Colour::fromString (colourEditors[(size_t) i].getText());
        };
    }

    // getFloatValue gives 0 for text that does not start with a number, and 0 is then stored.
    cameraAngleEditor.onTextChange = [this] { processor.cameraAngle.store (cameraAngleEditor.getText().getFloatValue()); };
    cameraXEditor.onTextChange = [this] { processor.cameraPosition[0].store (cameraXEditor.getText().getFloatValue()); };
    cameraYEditor.onTextChange = [this] { processor.cameraPosition[1].store (cameraYEditor.getText().getFloatValue()); };
    cameraZEditor.onTextChange = [this] { processor.cameraPosition[2].store (cameraZEditor.getText().getFloatValue()); };

    resetViewButton.onClick = [this]
    {
        // currentCameraPosition is reset at once; the editors below then post change messages
        // whose callbacks store the defaults into cameraPosition as well.
        processor.cameraAngle.store (0.0f);

        for (size_t i = 0; i < 3; ++i)
            processor.currentCameraPosition[i].store (processor.defaultCameraPosition[i]);

        // The renderer copies cameraPosition into the live eye every frame; the editors'
        // callbacks are what make the reset last.
        cameraAngleEditor.setText (juce::String (processor.cameraAngle.load()), true);
        cameraXEditor.setText (juce::String (processor.defaultCameraPosition[0]), true);
        cameraYEditor.setText (juce::String (processor.defaultCameraPosition[1]), true);
        cameraZEditor.setText (juce::String (processor.defaultCameraPosition[2]), true);
    };

    // Each click flips the stored flag rather than copying the button's state.
    invertLineThicknessToggle.onClick = [this] { invertLineThickness.store (! invertLineThickness.load()); };
    invertCameraToggle.onClick = [this] { invertCamera.store (! invertCamera.load()); };

    // Without notification: a block value outside a slider's range stays in the block.
    historySlider.setValue (sliderValueFor (processor.history.load(), Processor::StartValues::history), juce::dontSendNotification);
    intervalSlider.setValue (sliderValueFor (processor.interval.load(), Processor::StartValues::interval), juce::dontSendNotification);
    energySlider.setValue ((double) processor.minDb.load(), juce::dontSendNotification);
    convergenceSlider.setValue (sliderValueFor (processor.convergence.load(), Processor::StartValues::convergence), juce::dontSendNotification);
    bucketSlider.setValue ((double) processor.numBuckets.load(), juce::dontSendNotification);
    // Re-read because the call above skipped the callback that would update this copy.
    convergenceSliderValue.store ((float) convergenceSlider.getValue());

    // With the callbacks now installed, each of these posts a change whose callback stores the
    // parsed text back into the block.
    cameraAngleEditor.setText (juce::String (processor.cameraAngle.load()), true);
    cameraXEditor.setText (juce::String (processor.cameraPosition[0].load()), true);
    cameraYEditor.setText (juce::String (processor.cameraPosition[1].load()), true);
    cameraZEditor.setText (juce::String (processor.cameraPosition[2].load()), true);

    addChildComponent (colourPicker);
    addChildComponent (closeColourPickerButton);
    closeColourPickerButton.onClick = [this]
    {
        colourPicker.setVisible (false);
        closeColourPickerButton.setVisible (false);
    };

    // referTo makes both Value objects share one underlying value, so a change through either is
    // seen by the other.
    selectedColour.referTo (audioProcessor.selectedColour);
}

Tessmer::~Tessmer()
{
    // Closing the context releases the line buffers and the shader's program on the render
    // side; the analysis thread keeps running until the engine itself goes.
    openGLContext.detach();
    // Runs after detach, once closing the context has released the program, so
    // canBeDestroyedHere() allows a plain reset.
    disposeShader (shader);
}

void Tessmer::disposeShader (std::unique_ptr<Shader>& old)
{
    // A view whose shader was already dropped has nothing to do here.
    if (old == nullptr)
        return;

    if (old->canBeDestroyedHere())
    {
        old.reset();
        return;
    }

    // Its program belongs to a context that is not current here (or no longer exists):
    // deleting it would hit whatever context is current. Leave it to go with its context.
    jassertfalse;
    // release() gives up ownership without running the destructor, so neither the object nor its
    // program is freed here; jassertfalse acts only in debug builds.
    [[maybe_unused]] auto* abandoned = old.release();
}
