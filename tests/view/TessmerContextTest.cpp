#include <gtest/gtest.h>

#include "ViewFixture.h"

using namespace view_testing;
using testing_support::pumpMessages;

TEST (TessmerContext, JuceBindsAVertexArrayForTheCoreContext)
{
    // Vertex attribute pointers need a bound vertex array object in a core profile; the
    // framework binds one of its own for core contexts, around every frame.
    ScreenRig rig;
    auto& view = rig.show();
    ASSERT_TRUE (rig.waitForFrames (2));

    using namespace juce::gl;
    GLint major = 0, minor = 0, profile = 0, vertexArray = 0;
    TessmerProbe::context (view).executeOnGLThread ([&] (juce::OpenGLContext&)
    {
        glGetIntegerv (GL_MAJOR_VERSION, &major);
        glGetIntegerv (GL_MINOR_VERSION, &minor);
        glGetIntegerv (GL_CONTEXT_PROFILE_MASK, &profile);
        glGetIntegerv (GL_VERTEX_ARRAY_BINDING, &vertexArray);
    }, true);

    EXPECT_GE (major * 10 + minor, 32);
    EXPECT_NE (profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_NE (vertexArray, 0);
}

TEST (TessmerContext, DetachStopsDrawingAndAttachBuildsAnew)
{
    ScreenRig rig;
    auto& view = rig.show();
    ASSERT_TRUE (rig.waitForFrames (2));
    ASSERT_NE (TessmerProbe::shader (view), nullptr);

    view.setVisible (false); // as the main view does before detaching
    view.detachContext();
    EXPECT_EQ (TessmerProbe::shader (view), nullptr);
    EXPECT_FALSE (TessmerProbe::context (view).isAttached());
    EXPECT_EQ (juce::OpenGLContext::getCurrentContext(), nullptr);
    view.detachContext(); // a second detach changes nothing
    EXPECT_EQ (TessmerProbe::shader (view), nullptr);

    // No frame while detached: the eye no longer follows the block; the analysis runs on.
    EXPECT_FALSE (rig.waitForFrames (1, 300));
    EXPECT_TRUE (rig.block().isThreadRunning());

    view.attachContext();
    view.attachContext(); // attaches once
    view.setVisible (true);
    EXPECT_TRUE (TessmerProbe::context (view).isAttached());
    ASSERT_TRUE (rig.waitForFrames (3));

    // A new shader, fresh buffers, and the picture is drawn again.
    auto& block = rig.block();
    block.stopThread (2000);
    {
        const juce::ScopedLock lock (block.colourLock);
        block.background = juce::Colour (0xff204060);
    }
    ASSERT_TRUE (rig.waitForFrames (2));
    int w = 0, h = 0;
    const auto picture = rig.readPicture (w, h);
    ASSERT_EQ (w, 608);
    EXPECT_EQ (picture[(size_t) (10 * w + 10)], 0x204060u);

    bool hasProgram = false;
    TessmerProbe::context (view).executeOnGLThread ([&] (juce::OpenGLContext&)
    {
        auto* shader = TessmerProbe::shader (view);
        hasProgram = shader != nullptr && shader->holdsProgram()
                     && juce::gl::glIsProgram (shader->shaderProgram.getProgramID()) == juce::gl::GL_TRUE;
    }, true);
    EXPECT_TRUE (hasProgram);
}

TEST (TessmerContext, DestroyingTheViewLeavesTheAnalysisRunning)
{
    ScreenRig rig;
    rig.show();
    ASSERT_TRUE (rig.waitForFrames (2));
    ASSERT_TRUE (rig.block().isThreadRunning());

    rig.view.reset();
    EXPECT_TRUE (rig.block().isThreadRunning());

    // A later view for the same processor finds the thread running and draws again.
    rig.show();
    EXPECT_TRUE (rig.block().isThreadRunning());
    EXPECT_TRUE (rig.waitForFrames (2));
}

TEST (TessmerContext, ConvergenceFollowsTheTransportAtEveryFrame)
{
    ScreenRig rig;
    auto& view = rig.show();
    auto& block = rig.block();

    block.isPlaying.store (false);
    ASSERT_TRUE (rig.waitForFrames (2));
    EXPECT_EQ (block.convergence.load(), 0.5f);

    block.isPlaying.store (true);
    ASSERT_TRUE (rig.waitForFrames (2));
    EXPECT_EQ (block.convergence.load(), TessmerProbe::convergenceSliderValue (view));
    block.isPlaying.store (false);
}

TEST (TessmerContext, WheelMovesTheCameraForGood)
{
    ScreenRig rig;
    auto& view = rig.show();
    ASSERT_TRUE (rig.waitForFrames (2));

    auto& block = rig.block();
    block.cameraAngle.store (-30.0f);
    ASSERT_TRUE (rig.waitForFrames (2)); // the renderer has written the tilted forward vector

    const float before[3] = { block.cameraPosition[0].load(), block.cameraPosition[1].load(), block.cameraPosition[2].load() };

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent event (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    view.mouseWheelMove (event, wheel);

    // Forward at -30 degrees is (0, -1/2, -cos 30): the eye goes down and in.
    ASSERT_TRUE (rig.waitForFrames (5));
    EXPECT_EQ (block.cameraPosition[0].load(), before[0]);
    EXPECT_NEAR (block.cameraPosition[1].load(), before[1] - 0.5f, 1.0e-5f);
    EXPECT_NEAR (block.cameraPosition[2].load(), before[2] - 0.8660254f, 1.0e-5f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (block.currentCameraPosition[i].load(), block.cameraPosition[i].load()) << i;
}
