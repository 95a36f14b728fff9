/*
 * Keeps the editor's widgets in step with the processor's shared values and moves the OpenGL
 * context on and off the component. After a preset load, every slider, colour editor, swatch,
 * camera editor and the rainbow toggle is refreshed from the processor, with colour reads under
 * colourLock. Wheel moves shift the camera along viewDirection and push the result through the
 * camera editors. resized stores the view size that the renderer reads for its aspect ratio and
 * plane mapping.
 */
#include "view/Tessmer.h"

#include "view/ControlValue.h"

// The view's reactions on the message thread: preset refresh, mouse, layout, and taking the
// OpenGL context away and giving it back around the help screen.

void Tessmer::actionListenerCallback (const juce::String& message)
{
    audioProcessor.presetManager.loadPreset (message);

    // Asynchronous notification: a slider that had to limit the loaded value writes the
    // limited value back into the block a moment later.
    bucketSlider.setValue ((double) processor.numBuckets.load(), juce::sendNotificationAsync);
    energySlider.setValue ((double) processor.minDb.load(), juce::sendNotificationAsync);
    historySlider.setValue (sliderValueFor (processor.history.load(), Processor::StartValues::history), juce::sendNotificationAsync);
    convergenceSlider.setValue (sliderValueFor (processor.convergence.load(), Processor::StartValues::convergence),
                               juce::sendNotificationAsync);
    // The renderer reads this copy rather than the slider, so the new value applies from the next
    // frame without waiting for the async callback.
    convergenceSliderValue.store ((float) convergenceSlider.getValue());
    intervalSlider.setValue (sliderValueFor (processor.interval.load(), Processor::StartValues::interval), juce::sendNotificationAsync);

    {
        // Passing false to setText fires no text-change callbacks, so refreshing the editors does
        // not write the colours back.
        const juce::ScopedLock lock (processor.colourLock);

        for (size_t i = 0; i < colourEditors.size(); ++i)
            colourEditors[i].setText (processor.colours[i].toString(), false);
    }

    for (auto& swatch : colorButtons)
    {
        {
            const juce::ScopedLock lock (processor.colourLock);
            // Swatch indices 0 to 5 map to the band colours and any other index to the background.
            // The lock is released before the repaint.
            swatch.colour = swatch.index < 6 ? processor.colours[(size_t) swatch.index] : processor.background;
        }

        swatch.repaint();
    }

    // Listeners of the selected colour are told asynchronously to re-read it.
    selectedColour.getValueSource().sendChangeMessage (false);

    cameraAngleEditor.setText (juce::String (processor.cameraAngle.load()), false);
    cameraXEditor.setText (juce::String (processor.cameraPosition[0].load()), false);
    cameraYEditor.setText (juce::String (processor.cameraPosition[1].load()), false);
    cameraZEditor.setText (juce::String (processor.cameraPosition[2].load()), false);

    rainbowToggle.setToggleState (processor.rainbow.load(), juce::dontSendNotification);
    // The toggle is set without notification, so this mirror for the render thread has to be
    // stored by hand.
    rainbowToggleState.store (processor.rainbow.load());

    colourPicker.setVisible (false);
    closeColourPickerButton.setVisible (false);
}

void Tessmer::mouseDown (const juce::MouseEvent& event)
{
    // Both bounds are in this view's coordinates, so the click position can be tested directly.
    if (closeColourPickerButton.getBounds().contains (event.getPosition()))
    {
        colourPicker.setVisible (false);
        closeColourPickerButton.setVisible (false);
    }
}

void Tessmer::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float amount = wheel.deltaY;
    float moved[3];

    for (size_t i = 0; i < 3; ++i)
    {
        // For example, z 5 with direction z -1 and deltaY 0.5 gives 4.5.
        moved[i] = processor.currentCameraPosition[i].load() + viewDirection[i].load() * amount;
        processor.currentCameraPosition[i].store (moved[i]);
    }

    // The renderer re-reads cameraPosition every frame, so the move lasts only once the
    // editors' callbacks have stored it there.
    cameraXEditor.setText (juce::String (moved[0]), true);
    cameraYEditor.setText (juce::String (moved[1]), true);
    cameraZEditor.setText (juce::String (moved[2]), true);
}

void Tessmer::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int x = getX();
    const int y = getY();

    // The upper controls scale with the view, so w 800 gives them a width of 100 and a height of
    // 66. Rows from historyLabel down sit at fixed 40-pixel steps.
    bucketLabel.setBounds (0, 0, w / 8, w / 12);
    bucketSlider.setBounds (0, h / 20, w / 8, w / 12);
    energyLabel.setBounds (0, w / 10, w / 8, w / 12);
    energySlider.setBounds (0, (int) ((float) h / 5.5f), w / 8, w / 12);
    historyLabel.setBounds (0, 120, w / 8, w / 12);
    historySlider.setBounds (0, 160, w / 8, w / 12);
    convergenceLabel.setBounds (0, 200, w / 8, w / 12);
    convergenceSlider.setBounds (0, 240, w / 8, w / 12);
    intervalLabel.setBounds (0, 280, w / 8, w / 12);
    intervalSlider.setBounds (0, 320, w / 8, w / 12);
    renderPointsToggle.setBounds (0, 360, w / 8, w / 12);
    pointSizeSlider.setBounds (0, 400, w / 8, w / 12);
    resetViewButton.setBounds (10, y + h - 80, 60, 20);
    cameraAngleEditor.setBounds (10, y + h - 60, 60, 20);
    cameraXEditor.setBounds (80, y + h - 60, 60, 20);
    cameraYEditor.setBounds (150, y + h - 60, 60, 20);
    cameraZEditor.setBounds (220, y + h - 60, 60, 20);
    invertCameraToggle.setBounds (x + w - 175, 195, 150, 50);
    invertLineThicknessToggle.setBounds (x + w - 175, 225, 100, 50);

    // The six editors sit at a 20-pixel pitch, so the last one starts at 375, above the rainbow
    // toggle at 400.
    for (int i = 0; i < 6; ++i)
        colourEditors[(size_t) i].setBounds (x + w - 175, 275 + 20 * i, 100, 20);

    rainbowToggle.setBounds (x + w - 175, 400, w / 8, h / 30);

    // The projection aspect is taken from these only when a context is created.
    viewHeight.store ((float) h);
    viewWidth.store ((float) w);

    colourPicker.setBounds (x + w - 235, 10, 180, 90);
    // Placed inside the picker's top-left corner, which is the area that mouseDown tests.
    closeColourPickerButton.setBounds (colourPicker.getX() + 4, colourPicker.getY() + 5, 10, 10);
}

void Tessmer::detachContext()
{
    // Detaching runs openGLContextClosing, which releases the program. Clearing the renderer stops
    // further callbacks into this view, and disposeShader then runs on the message thread without
    // a current context.
    openGLContext.detach();
    juce::OpenGLContext::deactivateCurrentContext();
    openGLContext.setRenderer (nullptr);
    disposeShader (shader);
}

void Tessmer::attachContext()
{
    // The early return stops a second attach from setting the renderer again.
    if (openGLContext.isAttached())
        return;

    openGLContext.setRenderer (this);
    openGLContext.attachTo (*this);
}
