in vec3 colourOut;
out vec4 fragColour;
uniform float alpha;

void main()
{
    fragColour = vec4(colourOut.r, colourOut.g, colourOut.b, alpha);
}
