#include "view/Shader.h"

#include <BinaryData.h>

#include <iostream>

using namespace juce::gl;

namespace
{
void reportFailure (const juce::OpenGLShaderProgram& program)
{
    std::cout << program.getLastError() << std::endl;
}
} // namespace

Shader::Shader (juce::OpenGLContext& context)
    : shaderProgram (context), ownerContext (context), nativeContext (context.getRawContext())
{
    const juce::String vertexText (BinaryData::Shader_vert);
    const juce::String fragmentText (BinaryData::Shader_frag);

    if (! shaderProgram.addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexText)))
        reportFailure (shaderProgram);

    if (! shaderProgram.addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentText)))
        reportFailure (shaderProgram);

    // The translated fragment text declares the framework's own unused colour output beside
    // ours; without a binding the linker may give ours a draw buffer that is never shown.
    glBindFragDataLocation (shaderProgram.getProgramID(), 0, "fragColour");

    if (! shaderProgram.link())
        reportFailure (shaderProgram);

    vertexIn = std::make_unique<juce::OpenGLShaderProgram::Attribute> (shaderProgram, "vertexIn");
    colourIn = std::make_unique<juce::OpenGLShaderProgram::Attribute> (shaderProgram, "colourIn");
    zPos = std::make_unique<juce::OpenGLShaderProgram::Uniform> (shaderProgram, "zPos");
    alpha = std::make_unique<juce::OpenGLShaderProgram::Uniform> (shaderProgram, "alpha");
    model = std::make_unique<juce::OpenGLShaderProgram::Uniform> (shaderProgram, "model");
    projection = std::make_unique<juce::OpenGLShaderProgram::Uniform> (shaderProgram, "projection");
}

Shader::~Shader()
{
    projection.reset();
    model.reset();
    alpha.reset();
    zPos.reset();
    colourIn.reset();
    vertexIn.reset();

    // shaderProgram goes next: with the program already released it makes no GL call,
    // otherwise it deletes the program in the current context (see canBeDestroyedHere).
    jassert (canBeDestroyedHere());
}

bool Shader::canBeDestroyedHere() const noexcept
{
    if (! programLive)
        return true;

    return juce::OpenGLContext::getCurrentContext() == &ownerContext
        && ownerContext.getRawContext() == nativeContext;
}

void Shader::releaseProgram()
{
    if (! programLive)
        return;

    shaderProgram.release();
    programLive = false;
}
