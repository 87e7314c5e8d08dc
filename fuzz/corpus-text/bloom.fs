// Bloom over the sun layer: a 6 x 8 tap neighbourhood (one tap further towards
// negative offsets than positive on both axes), squared and added to the centre.
// Darker centres get the strongest glow.
#version 110
uniform sampler2D bgl_RenderedTexture;

void main() {
  vec2 tc = gl_TexCoord[0].st;
  vec4 sum = vec4(0.0);
  for (int i = -4; i < 4; i++) {
    for (int j = -3; j < 3; j++) {
      sum += texture2D(bgl_RenderedTexture, tc + vec2(float(j), float(i)) * 0.004) * 0.25;
    }
  }
  vec4 c = texture2D(bgl_RenderedTexture, tc);
  float k;
  if (c.r < 0.3) {
    k = 0.012;
  } else if (c.r < 0.5) {
    k = 0.009;
  } else {
    k = 0.0075;
  }
  gl_FragColor = sum * sum * k + c;
}
