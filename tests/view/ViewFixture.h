#pragma once

#include "common/TestHelpers.h"
#include "processor/PluginProcessor.h"
#include "view/Tessmer.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>
#include <vector>

/** Reaches the view's private controls and render-thread state for the tests. */
struct TessmerProbe
{
    static juce::Slider& bucketSlider (Tessmer& t) { return t.bucketSlider; }
    static juce::Slider& historySlider (Tessmer& t) { return t.historySlider; }
    static juce::Slider& convergenceSlider (Tessmer& t) { return t.convergenceSlider; }
    static juce::Slider& intervalSlider (Tessmer& t) { return t.intervalSlider; }
    static juce::Slider& pointSizeSlider (Tessmer& t) { return t.pointSizeSlider; }
    static juce::TextEditor& cameraXEditor (Tessmer& t) { return t.cameraXEditor; }
    static juce::TextEditor& cameraYEditor (Tessmer& t) { return t.cameraYEditor; }
    static juce::TextEditor& cameraZEditor (Tessmer& t) { return t.cameraZEditor; }
    static juce::TextButton& resetViewButton (Tessmer& t) { return t.resetViewButton; }
    static juce::ToggleButton& invertCameraToggle (Tessmer& t) { return t.invertCameraToggle; }
    static juce::ToggleButton& invertLineThicknessToggle (Tessmer& t) { return t.invertLineThicknessToggle; }
    static juce::ToggleButton& renderPointsToggle (Tessmer& t) { return t.renderPointsToggle; }
    static bool invertCamera (Tessmer& t) { return t.invertCamera.load(); }
    static bool invertLineThickness (Tessmer& t) { return t.invertLineThickness.load(); }
    static bool renderPoints (Tessmer& t) { return t.renderPoints.load(); }
    static bool rainbowToggleState (Tessmer& t) { return t.rainbowToggleState.load(); }
    static float convergenceSliderValue (Tessmer& t) { return t.convergenceSliderValue.load(); }
    static float viewWidth (Tessmer& t) { return t.viewWidth.load(); }
    static float viewHeight (Tessmer& t) { return t.viewHeight.load(); }
    static float viewDirection (Tessmer& t, size_t i) { return t.viewDirection[i].load(); }
    static juce::OpenGLContext& context (Tessmer& t) { return t.openGLContext; }
    static Shader* shader (Tessmer& t) { return t.shader.get(); } // only while no frame runs
    static juce::Component& child (Tessmer& t, const juce::String& which);
};

inline juce::Component& TessmerProbe::child (Tessmer& t, const juce::String& which)
{
    if (which == "bucketLabel") return t.bucketLabel;
    if (which == "bucketSlider") return t.bucketSlider;
    if (which == "energyLabel") return t.energyLabel;
    if (which == "energySlider") return t.energySlider;
    if (which == "historySlider") return t.historySlider;
    if (which == "rainbowToggle") return t.rainbowToggle;
    if (which == "resetViewButton") return t.resetViewButton;
    if (which == "cameraAngleEditor") return t.cameraAngleEditor;
    if (which == "cameraZEditor") return t.cameraZEditor;
    if (which == "invertCameraToggle") return t.invertCameraToggle;
    if (which == "invertLineThicknessToggle") return t.invertLineThicknessToggle;
    if (which == "colourEditor5") return t.colourEditors[5];
    return t.pointSizeSlider;
}

namespace view_testing
{
/** Seven swatches as the main view owns them. */
struct Swatches
{
    std::array<ColorRadioButton, 7> buttons { ColorRadioButton (0), ColorRadioButton (1), ColorRadioButton (2),
                                              ColorRadioButton (3), ColorRadioButton (4), ColorRadioButton (5),
                                              ColorRadioButton (6) };
};

/** A processor, its swatches and a view, the view not on screen. */
struct ViewRig
{
    QuarvelProcessor audioProcessor;
    Swatches swatches;
    std::unique_ptr<Tessmer> view;

    Processor& block() { return audioProcessor.processor; }

    Tessmer& build()
    {
        view = std::make_unique<Tessmer> (audioProcessor, swatches.buttons);
        return *view;
    }

    // The processor's destructor gives the analysis thread 200 ms and then kills it, which
    // takes the whole test process down. A sanitizer build on a busy machine can miss that
    // time, so the rig stops the thread itself, with room to spare, once the view is gone.
    ~ViewRig()
    {
        view.reset();
        block().stopThread (2000);
    }
};

/** The view on the display at its place in the main view, drawing frames continuously. */
struct ScreenRig : ViewRig
{
    juce::Component host;

    Tessmer& show()
    {
        auto& t = build();
        host.setBounds (0, 0, 700, 520);
        host.addAndMakeVisible (t);
        t.setBounds (49, 41, 608, 462);
        host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        host.setVisible (true);

        // Let the construction's own callbacks (camera fields, band count) settle first, so
        // they do not overwrite what the test puts into the block afterwards.
        testing_support::pumpMessages (100);
        return t;
    }

    ~ScreenRig()
    {
        view.reset();
        host.removeFromDesktop();
    }

    /** True once a frame has run since the call: frames copy cameraPosition into the live eye. */
    bool waitForFrames (int frames = 3, int timeoutMs = 10000)
    {
        auto& p = block();
        for (int i = 0; i < frames; ++i)
        {
            const float marker = 1000.0f + (float) (++frameMarker);
            const float keep = p.cameraPosition[0].load();
            p.cameraPosition[0].store (marker);
            const bool seen = testing_support::pumpUntil ([&] { return p.currentCameraPosition[0].load() == marker; }, timeoutMs);
            p.cameraPosition[0].store (keep);
            if (! seen)
                return false;
        }
        // and one more so the eye is back where the test put it
        return testing_support::pumpUntil ([&] { return p.currentCameraPosition[0].load() == p.cameraPosition[0].load(); }, timeoutMs);
    }

    /** The picture as last presented, rows top to bottom, as 0xRRGGBB. */
    std::vector<juce::uint32> readPicture (int& width, int& height);

    int frameMarker = 0;
};

inline std::vector<juce::uint32> ScreenRig::readPicture (int& width, int& height)
{
    using namespace juce::gl;
    std::vector<juce::uint8> rgba;
    int w = 0, h = 0;

    TessmerProbe::context (*view).executeOnGLThread ([&] (juce::OpenGLContext&)
    {
        GLint viewport[4] = {};
        glGetIntegerv (GL_VIEWPORT, viewport);
        w = viewport[2];
        h = viewport[3];
        rgba.resize ((size_t) (w * h * 4));
        // This runs before the next frame is drawn; the software rasteriser presents by
        // copying, so the back buffer still holds the frame just shown.
        glReadBuffer (GL_BACK);
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }, true);

    width = w;
    height = h;
    std::vector<juce::uint32> picture ((size_t) (w * h));

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto* p = rgba.data() + ((size_t) (h - 1 - y) * (size_t) w + (size_t) x) * 4;
            picture[(size_t) (y * w + x)] = ((juce::uint32) p[0] << 16) | ((juce::uint32) p[1] << 8) | p[2];
        }

    return picture;
}
} // namespace view_testing
