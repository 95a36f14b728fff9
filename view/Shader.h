#pragma once

#include <juce_opengl/juce_opengl.h>

#include <memory>

/**
    The GLSL program that places every vertex of one history frame at that frame's depth,
    passes its colour through and gives the whole frame one opacity.

    Built on the render thread with its context current. The GL program belongs to that one
    native context: releaseProgram() deletes it while the context is still current, and from
    then on destroying the object makes no GL call, so it can be dropped on any thread after
    the context has gone.
*/
class Shader
{
public:
    explicit Shader (juce::OpenGLContext& context);
    ~Shader();

    /** Deletes the GL program; only with the context that built it current on this thread. */
    void releaseProgram();

    /** True until releaseProgram(): destroying the object would then delete a GL program. */
    bool holdsProgram() const noexcept { return programLive; }

    /** Whether destroying the object on this thread now is safe: it holds no program any
        more, or the very native context that built it is current here. */
    bool canBeDestroyedHere() const noexcept;

    // Render thread.
    juce::OpenGLShaderProgram shaderProgram;
    std::unique_ptr<juce::OpenGLShaderProgram::Attribute> vertexIn;
    std::unique_ptr<juce::OpenGLShaderProgram::Attribute> colourIn;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> zPos;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> alpha;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> model;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> projection;

private:
    juce::OpenGLContext& ownerContext;
    void* nativeContext = nullptr; // the native context the program was built in
    bool programLive = true;       // render thread; false once the program has been deleted

    JUCE_DECLARE_NON_COPYABLE (Shader)
};
