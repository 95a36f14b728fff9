in vec2 vertexIn;
in vec3 colourIn;
out vec3 colourOut;
uniform float zPos;
uniform mat4 model;
uniform mat4 projection;

void main()
{
    colourOut = colourIn;
    gl_Position = projection * model * vec4(vertexIn.x, vertexIn.y, zPos, 1.0);
}
