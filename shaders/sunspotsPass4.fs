// Copy step of the sun layer's post-processing: the source at the very pixel written.
#version 110
uniform sampler2D textureToBlur;
uniform float surfaceWidth;
uniform float surfaceHeight;

void main() {
  vec2 w = gl_FragCoord.xy / vec2(surfaceWidth, surfaceHeight);
  gl_FragColor = texture2D(textureToBlur, w);
}
