// Built with the others but drawn by no pass: the base texture as it is.
// blendTexture is declared and left unread.
#version 110
uniform sampler2D baseTexture;
uniform sampler2D blendTexture;

void main() {
  gl_FragColor = texture2D(baseTexture, gl_TexCoord[0].st);
}
