// Fast light shafts, stage 3 of 3: one of the walk's small targets (godraysWalk.fs) laid
// over its part of the window by its linear filter, added with (GL_ONE, GL_ONE).
#version 110
uniform sampler2D myTexture;

void main() { gl_FragColor = texture2D(myTexture, gl_TexCoord[0].st); }
