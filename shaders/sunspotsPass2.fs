// Surface pass 2: a second mask, turning the other way, over the result of pass 1.
// Only where the two together are brighter than 1 does anything remain; elsewhere
// the target keeps its cleared black.
#version 110
uniform sampler2D sunspotTexture;
uniform sampler2D firstPassTexture;
uniform float surfaceWidth;
uniform float surfaceHeight;

void main() {
  vec2 w = gl_FragCoord.xy / vec2(surfaceWidth, surfaceHeight);  // same pixel in pass 1
  vec4 a = texture2D(sunspotTexture, gl_TexCoord[0].st);
  vec4 b = texture2D(firstPassTexture, w);
  if (a.r + b.r > 1.0) {
    gl_FragColor = (a + b) / 2.0;
  } else {
    discard;
  }
}
