// Surface pass 1: the first cloud mask laid over the sun's sphere.
#version 110
uniform sampler2D sunspotTexture;

void main() {
  gl_FragColor = texture2D(sunspotTexture, gl_TexCoord[0].st);
}
