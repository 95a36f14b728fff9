/*
 * Exercises the Shader and Buffer wrappers against a real OpenGL 3.2 context. GLHost puts a small
 * window on the desktop with a context attached, and its run hands each test's GL work to the
 * context's thread. verticesDrawn wraps a draw call in a GL_PRIMITIVES_GENERATED query to count
 * what reaches the pipeline. The tests check that the shader links and finds its inputs, and that
 * a shader made on the GL thread may be destroyed elsewhere only after its program is released.
 * They also check that buffers upload, patch, draw and delete as their offsets and counts say, and
 * that the fixed blend states are set.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"

#include "view/Buffer.h"
#include "view/Shader.h"

using namespace juce::gl;

namespace
{
/** A bare OpenGL 3.2 context on the display, to run GL work on its thread. */
struct GLHost
{
    // The required version is set before attachTo, because JUCE needs it fixed before the context
    // is attached. The component is then sized and put on the desktop so the context gets a
    // surface to render into.
    GLHost()
    {
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.attachTo (component);
        component.setBounds (0, 0, 64, 64);
        component.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        component.setVisible (true);
    }

    ~GLHost()
    {
        context.detach();
        component.removeFromDesktop();
    }

    void run (std::function<void()> work)
    {
        // Passing true blocks until work has run on the GL thread. That keeps the by-reference
        // captures alive and lets callers check results as soon as run returns.
        context.executeOnGLThread ([&] (juce::OpenGLContext&) { work(); }, true);
    }

    juce::Component component;
    juce::OpenGLContext context;
};

/** Number of vertices a draw call hands to the pipeline. */
GLuint verticesDrawn (const std::function<void()>& draw)
{
    // GL_PRIMITIVES_GENERATED counts primitives, so it equals the vertex count only for points; a
    // line strip of 4 vertices counts 3. Reading GL_QUERY_RESULT waits for the result to be
    // available.
    GLuint query = 0, count = 0;
    glGenQueries (1, &query);
    glBeginQuery (GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery (GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv (query, GL_QUERY_RESULT, &count);
    glDeleteQueries (1, &query);
    return count;
}
} // namespace

TEST (GLWrappers, ShaderLinksAndFindsItsInputs)
{
    GLHost host;
    bool linked = false, released = false;
    GLint fragColourLocation = -1;
    int vertexIn = -1, colourIn = -1, zPos = -1, alpha = -1, model = -1, projection = -1;

    host.run ([&]
    {
        Shader shader (host.context);
        const auto program = shader.shaderProgram.getProgramID();
        GLint status = 0;
        glGetProgramiv (program, GL_LINK_STATUS, &status);
        linked = status == GL_TRUE;
        fragColourLocation = glGetFragDataLocation (program, "fragColour");
        vertexIn = (int) shader.vertexIn->attributeID;
        colourIn = (int) shader.colourIn->attributeID;
        zPos = shader.zPos->uniformID;
        alpha = shader.alpha->uniformID;
        model = shader.model->uniformID;
        projection = shader.projection->uniformID;

        EXPECT_TRUE (shader.canBeDestroyedHere());
        // Released on the GL thread, where the context is current. Afterwards GL no longer knows
        // the program ID and the shader reports holding none.
        shader.releaseProgram();
        released = glIsProgram (program) == GL_FALSE && ! shader.holdsProgram();
    });

    EXPECT_TRUE (linked);
    EXPECT_EQ (fragColourLocation, 0);
    EXPECT_GE (vertexIn, 0);
    EXPECT_GE (colourIn, 0);
    EXPECT_NE (vertexIn, colourIn);
    for (int uniform : { zPos, alpha, model, projection })
        EXPECT_GE (uniform, 0);
    EXPECT_TRUE (released);
}

TEST (GLWrappers, ShaderFromAnotherThreadIsNotDeletedThere)
{
    GLHost host;
    std::unique_ptr<Shader> shader;
    // Built on the GL thread, so its program belongs to a context that is current only there.
    host.run ([&] { shader = std::make_unique<Shader> (host.context); });

    // Here, on the message thread, its context is not current: it must not be destroyed here.
    EXPECT_FALSE (shader->canBeDestroyedHere());

    host.run ([&] { shader->releaseProgram(); });
    EXPECT_TRUE (shader->canBeDestroyedHere());
    shader.reset();
}

TEST (GLWrappers, BufferUploadsDrawsAndDeletes)
{
    GLHost host;

    host.run ([&]
    {
        Shader shader (host.context);
        shader.shaderProgram.use();

        Buffer buffer;
        EXPECT_EQ (buffer.vbos[0], 0u);
        // 10 vertices with no element buffer: every VBO gets a name and vertexCount is 10.
        buffer.create (10, false);
        EXPECT_FALSE (buffer.useElementBuffer);
        EXPECT_EQ (buffer.vertexCount, 10u);
        for (auto name : buffer.vbos)
            EXPECT_NE (name, 0u);

        // Overwriting a slice leaves every other byte alone.
        float initial[20];
        for (int i = 0; i < 20; ++i)
            initial[i] = (float) i;
        buffer.fillVbo (Buffer::vbo0, initial, sizeof (initial), Buffer::dynamicDraw);
        float patch[3] = { 100.0f, 101.0f, 102.0f };
        // The offset is in bytes: 16 bytes is float 4, so floats 4 to 6 become 100, 101 and 102,
        // as the loop below checks.
        buffer.appendVbo (Buffer::vbo0, patch, sizeof (patch), 16);

        float back[20] = {};
        glBindBuffer (GL_ARRAY_BUFFER, buffer.vbos[0]);
        glGetBufferSubData (GL_ARRAY_BUFFER, 0, sizeof (back), back);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ (back[i], i >= 4 && i < 7 ? 100.0f + (float) (i - 4) : (float) i) << "float " << i;

        // A null pointer only sizes the store: 10 vertices times a vec3 of 4-byte floats is 120
        // bytes.
        buffer.fillVbo (Buffer::vbo1, nullptr, 10 * 12, Buffer::dynamicDraw);
        buffer.linkVbo ((unsigned int) shader.vertexIn->attributeID, Buffer::vbo0, Buffer::vec2, Buffer::floatType);
        buffer.linkVbo ((unsigned int) shader.colourIn->attributeID, Buffer::vbo1, Buffer::vec3, Buffer::floatType);

        // A count of 0 draws all vertexCount vertices; otherwise count vertices are drawn from
        // first, so (2, 5) gives 5.
        EXPECT_EQ (verticesDrawn ([&] { buffer.render (Buffer::points, 0, 0); }), 10u);
        EXPECT_EQ (verticesDrawn ([&] { buffer.render (Buffer::points, 2, 5); }), 5u);
        EXPECT_EQ (verticesDrawn ([&] { buffer.render (Buffer::lineStrip, 0, 4); }), 3u); // 4 vertices, 3 segments

        // With an element buffer, count indices from its start whatever `first` says.
        Buffer indexed;
        indexed.create (4, true);
        EXPECT_TRUE (indexed.useElementBuffer);
        EXPECT_NE (indexed.ebo, 0u);
        unsigned int indices[6] = { 0, 1, 2, 3, 2, 1 };
        indexed.fillEbo (indices, sizeof (indices), Buffer::dynamicDraw);
        // With indices, first is ignored: (7, 3) draws the first 3 indices, and a count of 0 draws
        // vertexCount (4), not all 6 indices.
        EXPECT_EQ (verticesDrawn ([&] { indexed.render (Buffer::points, 7, 3); }), 3u);
        EXPECT_EQ (verticesDrawn ([&] { indexed.render (Buffer::points, 0, 0); }), 4u);

        unsigned int replacement[2] = { 3, 3 };
        // An offset of 8 bytes is index 2, so indices 2 and 3 become 3 while indices 1 and 4 keep
        // their values.
        indexed.appendEbo (replacement, sizeof (replacement), 8);
        unsigned int indexBack[6] = {};
        glGetBufferSubData (GL_ELEMENT_ARRAY_BUFFER, 0, sizeof (indexBack), indexBack);
        EXPECT_EQ (indexBack[1], 1u);
        EXPECT_EQ (indexBack[2], 3u);
        EXPECT_EQ (indexBack[3], 3u);
        EXPECT_EQ (indexBack[4], 2u);

        // Clears any earlier error flag so the check below sees only what the destroy calls raise.
        glGetError();
        const auto vbo = buffer.vbos[0];
        buffer.destroy();
        EXPECT_EQ (glIsBuffer (vbo), GL_FALSE);
        EXPECT_EQ (buffer.vbos[0], vbo); // the fields keep their values
        const auto ebo = indexed.ebo;
        indexed.destroy();
        EXPECT_EQ (glIsBuffer (ebo), GL_FALSE);

        Buffer never;
        never.destroy(); // deletes the names 0, which GL ignores
        EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);

        shader.releaseProgram();
    });
}

TEST (GLWrappers, FixedStatesBlendTheLayers)
{
    GLHost host;
    host.run ([&]
    {
        // Blending is switched off first so the check proves that setGLStates turns it on.
        glDisable (GL_BLEND);
        Buffer::setGLStates();
        EXPECT_EQ (glIsEnabled (GL_BLEND), GL_TRUE);
        EXPECT_EQ (glIsEnabled (GL_MULTISAMPLE), GL_TRUE);

        GLint source = 0, destination = 0;
        glGetIntegerv (GL_BLEND_SRC_RGB, &source);
        glGetIntegerv (GL_BLEND_DST_RGB, &destination);
        EXPECT_EQ (source, GL_SRC_ALPHA);
        EXPECT_EQ (destination, GL_ONE_MINUS_SRC_ALPHA);

        Buffer::setPointSize (7.0f);
        GLfloat size = 0.0f;
        glGetFloatv (GL_POINT_SIZE, &size);
        EXPECT_EQ (size, 7.0f);
        glGetError();
    });
}
