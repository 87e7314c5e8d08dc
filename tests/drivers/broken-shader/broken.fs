// A fragment stage with one fault the reference compiler refuses and some drivers
// let through: an int assigned to a float, which GLSL 1.10 has no conversion for.
#version 110
void main() {
  float brightness = 1;
  gl_FragColor = vec4(brightness);
}
