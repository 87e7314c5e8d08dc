// Surface pass 3: what pass 2 left becomes fire. The red value picks a column of the
// ramp (0.99 keeps a value of 1 short of the ramp's wrapping edge); the gain of 2
// lets the bright end exceed 1, which the floating-point targets keep.
#version 110
uniform sampler2D fireTexture;
uniform sampler2D secondPassFboTexture;
uniform float surfaceWidth;
uniform float surfaceHeight;

void main() {
  vec2 w = gl_FragCoord.xy / vec2(surfaceWidth, surfaceHeight);
  vec4 c = texture2D(secondPassFboTexture, w);
  if (c.r > 0.0) {
    gl_FragColor = texture2D(fireTexture, vec2(c.r * 0.99, 0.0)) * 2.0;
  } else {
    discard;
  }
}
