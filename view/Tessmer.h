#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include "editor/ColorRadioButton.h"
#include "processor/PluginProcessor.h"
#include "view/Buffer.h"
#include "view/ColourChooser.h"
#include "view/FrameMath.h"
#include "view/Shader.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/**
    The stereo image view: an OpenGL component whose render thread turns the engine's
    per-band results into a landscape of the recent stereo history.

    Besides the picture it carries hidden parameter controls, the writers of the parameter
    block (presets set them, the main view writes into some of them, their callbacks store
    what they hold), and it hosts the colour chooser that the main view shows.
*/
class Tessmer : public juce::Component,
                public juce::OpenGLRenderer,
                public juce::ActionListener
{
public:
    Tessmer (QuarvelProcessor& audioProcessor, std::array<ColorRadioButton, 7>& colorButtons);
    ~Tessmer() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    /** Preset refresh: loads the broadcast preset and sets the controls and swatches from the block. */
    void actionListenerCallback (const juce::String& message) override;

    /** Gives the view its context back after detachContext(); does nothing while attached. */
    void attachContext();

    /** Takes the context away (no frame is drawn until attachContext()) and drops the shader. */
    void detachContext();

private:
    /** Creates both line buffers anew at full capacity. Render thread. */
    void resetBuffers();

    /** Puts every position of both rings outside the picture, so slots not yet written since
        the buffers were made, or written with another band count, draw nothing. Render thread. */
    void parkRings();

    /** Drops `old` on the calling thread without a GL call on a foreign context. */
    static void disposeShader (std::unique_ptr<Shader>& old);

    friend struct TessmerProbe; // lets the view's tests look at the render-thread state

    // Message thread unless said otherwise.
    Processor& processor;
    QuarvelProcessor& audioProcessor;
    std::array<ColorRadioButton, 7>& colorButtons;

    juce::Label bucketLabel;
    juce::Slider bucketSlider;
    juce::Label energyLabel;

public:
    juce::Slider energySlider;

private:
    juce::Label historyLabel;
    juce::Slider historySlider;
    juce::Label convergenceLabel;
    juce::Slider convergenceSlider;
    juce::Label intervalLabel;
    juce::Slider intervalSlider;

public:
    std::array<juce::TextEditor, 6> colourEditors;
    juce::ToggleButton rainbowToggle;
    juce::TextEditor cameraAngleEditor;

private:
    juce::TextEditor cameraXEditor;
    juce::TextEditor cameraYEditor;
    juce::TextEditor cameraZEditor;
    juce::TextButton resetViewButton;
    juce::ToggleButton invertCameraToggle;
    juce::ToggleButton invertLineThicknessToggle;
    juce::ToggleButton renderPointsToggle;
    juce::Slider pointSizeSlider;

public:
    ColourPickerCustom colourPicker;
    CloseColorPickerButton closeColourPickerButton;

private:
    std::atomic<float> pointSize { 1.0f };       // message thread writes, render thread reads
    std::atomic<bool> renderPoints { false };    // message thread writes, render thread reads
    int historyMax = 1000;
    int vertexCapacity = 100000;                 // per line buffer: historyMax slots of 100 bands

    std::vector<CartesianCoordinates<float>> coordinates; // render thread
    Buffer leftLine;                             // render thread (GL objects)
    Buffer rightLine;                            // render thread (GL objects)
    juce::OpenGLContext openGLContext;
    std::unique_ptr<Shader> shader;              // render thread; dropped on the message thread once detached
    std::array<std::atomic<float>, 3> viewDirection { 0.0f, 0.0f, -1.0f }; // render thread writes, wheel reads
    float viewMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };       // render thread
    float projectionMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }; // render thread
    std::atomic<float> viewWidth { 0.0f };       // message thread writes, render thread reads
    std::atomic<float> viewHeight { 0.0f };      // message thread writes, render thread reads
    std::atomic<bool> invertCamera { false };    // message thread writes, render thread reads
    std::atomic<bool> invertLineThickness { false }; // message thread writes, render thread reads
    std::atomic<bool> rainbowToggleState { false };  // copy of rainbowToggle for the render thread
    std::atomic<float> convergenceSliderValue { 0.0f }; // copy of convergenceSlider for the render thread
    juce::Value selectedColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tessmer)
};
