#pragma once

#include <juce_opengl/juce_opengl.h>

/**
    Four vertex buffers (and, when asked, one element buffer) of one OpenGL context, with
    the few operations the stereo image renderer needs.

    The object only holds buffer names; the storage lives in GL and belongs to the context
    in which create() ran. Every operation except the constructor needs that context to be
    current on the calling thread (the render thread).
*/
class Buffer
{
public:
    enum Vbo
    {
        vbo0 = 0,
        vbo1 = 1,
        vbo2 = 2,
        vbo3 = 3
    };

    enum Fill
    {
        dynamicDraw = 0x88E8 // GL_DYNAMIC_DRAW
    };

    enum RenderMode
    {
        points = 0,   // GL_POINTS
        lineStrip = 3 // GL_LINE_STRIP
    };

    enum ComponentSize
    {
        vec2 = 2,
        vec3 = 3
    };

    enum DataType
    {
        floatType = 0x1406 // GL_FLOAT
    };

    /** Makes no GL call, so it can run on the message thread while the view is built. */
    Buffer() = default;

    /** Blending for the fading history layers, plus smoothing and multisampling. */
    static void setGLStates();
    static void setLineWidth (float width);
    static void setPointSize (float size);

    /** Generates the buffer names; allocates no storage and keeps no earlier names. */
    void create (unsigned int count, bool withElementBuffer);

    /** (Re)allocates a vertex buffer's storage; size counts bytes, null data leaves it undefined. */
    void fillVbo (Vbo vbo, float* data, long size, Fill usage);
    void fillEbo (unsigned int* data, long size, Fill usage);

    /** Overwrites size bytes from the byte offset on; the storage never grows. */
    void appendVbo (Vbo vbo, float* data, long size, unsigned int offset);
    void appendEbo (unsigned int* data, long size, unsigned int offset);

    /** Feeds a tightly packed vertex buffer to a shader input. */
    void linkVbo (unsigned int attribute, Vbo vbo, ComponentSize size, DataType type);

    /** Draws count vertices (vertexCount when count is 0), from first or through the element buffer. */
    void render (RenderMode mode, int first, unsigned int count);

    /** Deletes the buffers of the last create(); the fields keep their values. */
    void destroy();

    // Render thread (or the thread that holds the context current).
    bool useElementBuffer = false;
    juce::uint32 ebo = 0;
    juce::uint32 vertexCount = 0;
    juce::uint32 vbos[4] = { 0, 0, 0, 0 };
};
