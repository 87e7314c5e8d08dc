// Fast light shafts, stage 1 of 3: the silhouette blurred along the lines to the light.
//
// The exact pass (godrays.fs) sums 100 taps of the silhouette along the line from each
// pixel towards the light, at the fractions s = 0.9916, 0.9832, ... 0.16 of the way from
// the light: 100 times the mean of the image over s from about 0.156 to 0.996. The fast
// passes take that mean in log s, where every stretch of the line looks the same from
// every pixel: here each texel becomes the mean of 8 taps along its own line, over one
// of the walk's steps in log s (godraysWalk.fs sums 8 of them); the taps' places, as
// fractions of the way from the light, are the same for every texel and come computed.
#version 110
uniform vec2 lightPositionOnScreen;
uniform sampler2D myTexture;
uniform vec4 places[2];

vec4 taps(vec2 ray, vec4 p) {
  return texture2D(myTexture, lightPositionOnScreen + ray * p.x) +
         texture2D(myTexture, lightPositionOnScreen + ray * p.y) +
         texture2D(myTexture, lightPositionOnScreen + ray * p.z) +
         texture2D(myTexture, lightPositionOnScreen + ray * p.w);
}

void main() {
  vec2 ray = gl_TexCoord[0].st - lightPositionOnScreen;
  gl_FragColor = (taps(ray, places[0]) + taps(ray, places[1])) * 0.125;
}
