// Fast bloom, first half: the six taps of one row of the bloom's 6 x 8 neighbourhood,
// summed. The second half (bloomColumns.fs) adds eight of these sums up a column,
// which is the whole neighbourhood again in 14 taps instead of 48.
#version 110
uniform sampler2D layer;

void main() {
  vec2 tc = gl_TexCoord[0].st;
  vec4 sum = vec4(0.0);
  for (int j = -3; j < 3; j++) {
    sum += texture2D(layer, tc + vec2(float(j) * 0.004, 0.0));
  }
  gl_FragColor = sum;
}
