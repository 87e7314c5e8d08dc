// Shared vertex stage of the sun's shader passes: the fixed pipeline's transform,
// texture coordinate set 0 passed through unchanged.
#version 110

void main() {
  gl_Position = ftransform();
  gl_TexCoord[0] = gl_MultiTexCoord0;
}
