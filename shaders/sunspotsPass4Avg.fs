// Four-tap variant of the copy step (embedded, never built): the average of the four
// neighbouring texels of a 512 x 512 source around the pixel written.
#version 110
uniform sampler2D textureToBlur;
uniform float surfaceWidth;
uniform float surfaceHeight;

void main() {
  const float texel = 1.0 / 512.0;
  vec2 w = gl_FragCoord.xy / vec2(surfaceWidth, surfaceHeight);
  vec4 sum = texture2D(textureToBlur, w + vec2(-texel, 0.0));
  sum += texture2D(textureToBlur, w + vec2(texel, 0.0));
  sum += texture2D(textureToBlur, w + vec2(0.0, -texel));
  sum += texture2D(textureToBlur, w + vec2(0.0, texel));
  gl_FragColor = sum * 0.25;
}
