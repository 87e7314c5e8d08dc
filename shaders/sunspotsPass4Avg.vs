// Vertex stage of the four-tap variant of the copy step (embedded, never built).
#version 110

void main() {
  gl_Position = ftransform();
  gl_TexCoord[0] = gl_MultiTexCoord0;
}
