/*
 * Wraps the GL calls for four vertex buffers and an optional element buffer. Callers run create()
 * first, fill a buffer to allocate its storage, link it to a shader input, overwrite parts of it
 * with the append calls, draw with render() and end with destroy(). The static setters change only
 * global GL state.
 */
#include "view/Buffer.h"

using namespace juce::gl;

void Buffer::setGLStates()
{
    glEnable (GL_BLEND);
    glEnable (GL_LINE_SMOOTH);
    glEnable (GL_POINT_SMOOTH);
    glEnable (GL_MULTISAMPLE);
    // A fragment at alpha 0.25 adds a quarter of its colour over three quarters of what is already
    // drawn.
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Buffer::setLineWidth (float width)
{
    glLineWidth (width);
}

void Buffer::setPointSize (float size)
{
    glPointSize (size);
}

void Buffer::create (unsigned int count, bool withElementBuffer)
{
    glGenBuffers (4, vbos);

    if (withElementBuffer)
        glGenBuffers (1, &ebo);

    useElementBuffer = withElementBuffer;
    vertexCount = count;
}

void Buffer::fillVbo (Vbo vbo, float* data, long size, Fill usage)
{
    glBindBuffer (GL_ARRAY_BUFFER, vbos[vbo]);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) size, data, (GLenum) usage);
}

void Buffer::fillEbo (unsigned int* data, long size, Fill usage)
{
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) size, data, (GLenum) usage);
}

void Buffer::appendVbo (Vbo vbo, float* data, long size, unsigned int offset)
{
    glBindBuffer (GL_ARRAY_BUFFER, vbos[vbo]);
    glBufferSubData (GL_ARRAY_BUFFER, (GLintptr) offset, (GLsizeiptr) size, data);
}

void Buffer::appendEbo (unsigned int* data, long size, unsigned int offset)
{
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferSubData (GL_ELEMENT_ARRAY_BUFFER, (GLintptr) offset, (GLsizeiptr) size, data);
}

void Buffer::linkVbo (unsigned int attribute, Vbo vbo, ComponentSize size, DataType type)
{
    glBindBuffer (GL_ARRAY_BUFFER, vbos[vbo]);
    // The attribute reads from whichever buffer is bound at this call, hence the bind first;
    // stride 0 means tightly packed.
    glVertexAttribPointer (attribute, (GLint) size, (GLenum) type, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray (attribute);
}

void Buffer::render (RenderMode mode, int first, unsigned int count)
{
    if (count == 0)
        count = vertexCount;

    if (useElementBuffer)
    {
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, ebo);
        // On this path `first` is ignored: indices are read from the start of the element buffer.
        glDrawElements ((GLenum) mode, (GLsizei) count, GL_UNSIGNED_INT, nullptr);
    }
    else
    {
        glDrawArrays ((GLenum) mode, first, (GLsizei) count);
    }
}

void Buffer::destroy()
{
    if (useElementBuffer)
        glDeleteBuffers (1, &ebo);

    glDeleteBuffers (4, vbos);
}
