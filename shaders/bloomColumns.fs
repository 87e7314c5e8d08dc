// Fast bloom, second half: eight row sums (bloomRows.fs) up a column make the 6 x 8
// neighbourhood's sum; then as the bloom: squared and added to the centre, darker
// centres glowing the most.
#version 110
uniform sampler2D rows;
uniform sampler2D layer;

void main() {
  vec2 tc = gl_TexCoord[0].st;
  vec4 sum = vec4(0.0);
  for (int i = -4; i < 4; i++) {
    sum += texture2D(rows, tc + vec2(0.0, float(i) * 0.004)) * 0.25;
  }
  vec4 c = texture2D(layer, tc);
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
