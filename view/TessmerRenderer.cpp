#include "view/Tessmer.h"

#include <algorithm>

// The renderer side of the view: everything here runs on the render thread of the view's
// OpenGL context, with that context current.

void Tessmer::newOpenGLContextCreated()
{
    auto previous = std::move (shader);
    shader = std::make_unique<Shader> (openGLContext);
    disposeShader (previous); // its program went when its own context closed

    resetBuffers();

    const float aspect = viewWidth.load() / viewHeight.load();
    frame::projectionMatrix (aspect, projectionMatrix);
}

void Tessmer::openGLContextClosing()
{
    leftLine.destroy();
    rightLine.destroy();

    // The program goes now, while the context that owns it is still current; the Shader
    // object itself is dropped later on the message thread without any GL call.
    if (shader != nullptr)
        shader->releaseProgram();
}

void Tessmer::resetBuffers()
{
    leftLine.create ((unsigned int) vertexCapacity, false);
    rightLine.create ((unsigned int) vertexCapacity, false);

    leftLine.fillVbo (Buffer::vbo0, nullptr, (long) vertexCapacity * 8, Buffer::dynamicDraw);
    leftLine.fillVbo (Buffer::vbo1, nullptr, (long) vertexCapacity * 12, Buffer::dynamicDraw);
    rightLine.fillVbo (Buffer::vbo0, nullptr, (long) vertexCapacity * 8, Buffer::dynamicDraw);
    rightLine.fillVbo (Buffer::vbo1, nullptr, (long) vertexCapacity * 12, Buffer::dynamicDraw);

    parkRings();
}

void Tessmer::parkRings()
{
    // Far beyond the far plane to the side, whatever the camera does within reason: a strip
    // of such points is clipped away entirely.
    static constexpr int chunkFloats = 2048;
    static const auto farAway = []
    {
        std::array<float, chunkFloats> values;
        values.fill (1.0e7f);
        return values;
    }();

    const long total = (long) vertexCapacity * 8;

    for (long offset = 0; offset < total; offset += (long) sizeof (farAway))
    {
        const long size = std::min ((long) sizeof (farAway), total - offset);
        auto* data = const_cast<float*> (farAway.data());
        leftLine.appendVbo (Buffer::vbo0, data, size, (unsigned int) offset);
        rightLine.appendVbo (Buffer::vbo0, data, size, (unsigned int) offset);
    }
}

void Tessmer::renderOpenGL()
{
    // The ring slot the next frame writes. Shared by every view the process makes, so a new
    // context, a buffer reset or a new view carries on where the last frame left it.
    static int startPos = 0;

    // A preset load that starts meanwhile waits for this frame; one already running is not waited for.
    auto& presetLock = audioProcessor.presetManager.presetLock;
    const bool holdsPresetLock = presetLock.tryEnter();

    if (processor.resetBuffersRequested.load())
    {
        processor.resetBuffersRequested.store (false);
        leftLine.destroy();
        rightLine.destroy();
        resetBuffers();
    }

    processor.convergence.store (processor.isPlaying.load() ? convergenceSliderValue.load() : 0.5f);

    {
        float forward[3] = { viewDirection[0].load(), 0.0f, 0.0f };
        float eye[3];

        for (size_t i = 0; i < 3; ++i)
        {
            eye[i] = processor.cameraPosition[i].load();
            processor.currentCameraPosition[i].store (eye[i]);
        }

        frame::viewMatrix (processor.cameraAngle.load(), invertCamera.load(), eye, forward, viewMatrix);
        viewDirection[1].store (forward[1]);
        viewDirection[2].store (forward[2]);
    }

    {
        const juce::ScopedLock lock (processor.colourLock);
        juce::OpenGLHelpers::clear (processor.background);
    }

    jassert (shader != nullptr);
    shader->shaderProgram.use();
    shader->model->setMatrix4 (viewMatrix, 1, false);
    shader->projection->setMatrix4 (projectionMatrix, 1, false);

    const auto results = processor.stereoInfoFront;
    const int numBands = (int) results.size();

    // A band count change leaves the older slots laid out for the old count: hide them
    // rather than draw them torn apart, until the ring has written them anew.
    if ((size_t) numBands != coordinates.size() && numBands > 0)
        parkRings();

    coordinates.resize ((size_t) numBands);

    if (processor.newDataReady.load())
    {
        std::swap (processor.stereoInfoBack, processor.stereoInfoFront);
        processor.newDataReady.store (false);
    }

    std::vector<float> leftPositions, rightPositions, leftColours, rightColours;
    leftPositions.reserve (200);
    rightPositions.reserve (200);
    leftColours.reserve (200);
    rightColours.reserve (200);

    const float history = processor.history.load();
    const float width = viewWidth.load();
    const float height = viewHeight.load();
    const int minDb = processor.minDb.load();
    const bool rainbow = rainbowToggleState.load();

    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = results[(size_t) i];
        auto& point = coordinates[(size_t) i];

        const auto x = frame::horizontalTargets (band.correlation, width);
        const float yLeft = frame::verticalTarget (band.energy.left, minDb, height);
        const float yRight = frame::verticalTarget (band.energy.right, minDb, height);

        frame::smoothTowards (point, x.left, yLeft, x.right, yRight, processor.convergence.load());

        leftPositions.push_back (frame::planeX (point.xLeft.current, width));
        leftPositions.push_back (frame::planeY (point.yLeft.current, height));
        rightPositions.push_back (frame::planeX (point.xRight.current, width));
        rightPositions.push_back (frame::planeY (point.yRight.current, height));

        juce::Colour colour;
        {
            const juce::ScopedLock lock (processor.colourLock);
            colour = frame::bandColour (i, numBands, rainbow, processor.colours);
        }

        for (auto* list : { &leftColours, &rightColours })
        {
            list->push_back (colour.getFloatRed());
            list->push_back (colour.getFloatGreen());
            list->push_back (colour.getFloatBlue());
        }
    }

    // However the block was hand-edited, neither the slot written nor any layer drawn may
    // reach past the buffers: past their capacity fewer bands, slots and layers are used.
    const int bands = std::min (numBands, vertexCapacity);
    const float slots = frame::drawableHistory (history, bands, vertexCapacity);

    startPos = frame::wrapStartPos (startPos, slots);

    if (bands > 0)
    {
        const long positionBytes = 8L * bands;
        const long colourBytes = 12L * bands;

        leftLine.appendVbo (Buffer::vbo0, leftPositions.data(), positionBytes, (unsigned int) (startPos * positionBytes));
        leftLine.appendVbo (Buffer::vbo1, leftColours.data(), colourBytes, (unsigned int) (startPos * colourBytes));
        rightLine.appendVbo (Buffer::vbo0, rightPositions.data(), positionBytes, (unsigned int) (startPos * positionBytes));
        rightLine.appendVbo (Buffer::vbo1, rightColours.data(), colourBytes, (unsigned int) (startPos * colourBytes));
    }

    Buffer::setGLStates();
    Buffer::setPointSize (pointSize.load());

    if (slots > 0.0f && bands > 0)
    {
        const bool points = renderPoints.load();
        const bool invertWidth = invertLineThickness.load();
        const auto mode = points ? Buffer::points : Buffer::lineStrip;
        const auto vertexLocation = (unsigned int) shader->vertexIn->attributeID;
        const auto colourLocation = (unsigned int) shader->colourIn->attributeID;

        int ring = startPos;
        float z = 0.0f;
        int layer = 0;

        do
        {
            shader->zPos->set (z);
            shader->alpha->set (frame::layerAlpha (layer, slots));

            if (! points)
                Buffer::setLineWidth (frame::layerLineWidth (layer, slots, invertWidth));

            for (auto* line : { &leftLine, &rightLine })
            {
                line->linkVbo (vertexLocation, Buffer::vbo0, Buffer::vec2, Buffer::floatType);
                line->linkVbo (colourLocation, Buffer::vbo1, Buffer::vec3, Buffer::floatType);
                line->render (mode, ring * bands, (unsigned int) bands);
            }

            ring = frame::previousRing (ring, slots);
            z = z - processor.interval.load();
            ++layer;
        }
        while ((float) layer < slots);
    }

    ++startPos;

    if (holdsPresetLock)
        presetLock.exit();
}
