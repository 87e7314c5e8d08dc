// Fast light shafts, stage 2 of 3: the walk towards the light over the blurred
// silhouette (godraysBlur.fs), into targets smaller than the window (a finer one around
// the light, a coarser one for the rest of it). 8 taps, one per step in log s, each
// weighing the number of the exact pass's steps it stands for. The result is stored
// premultiplied, as the exact pass's blend (GL_SRC_ALPHA, GL_ONE) would add it;
// godraysStretch.fs lays it over the window.
#version 110
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float weight;
uniform sampler2D myTexture;
uniform vec4 places[2];
uniform vec4 weights[2];

vec4 taps(vec2 ray, vec4 p, vec4 w) {
  return texture2D(myTexture, lightPositionOnScreen + ray * p.x) * w.x +
         texture2D(myTexture, lightPositionOnScreen + ray * p.y) * w.y +
         texture2D(myTexture, lightPositionOnScreen + ray * p.z) * w.z +
         texture2D(myTexture, lightPositionOnScreen + ray * p.w) * w.w;
}

void main() {
  vec2 ray = gl_TexCoord[0].st - lightPositionOnScreen;
  vec4 sum = taps(ray, places[0], weights[0]) + taps(ray, places[1], weights[1]);
  vec4 shaft = clamp(sum * (exposure * weight), 0.0, 1.0);
  gl_FragColor = vec4(shaft.rgb * shaft.a, shaft.a * shaft.a);
}
