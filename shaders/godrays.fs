// Light shafts: from each pixel, 100 samples of the silhouette image walking towards
// the light's screen position (stopping at `density` of the way), summed with
// decaying weight. The result is added to the picture, scaled by its own alpha.
#version 110
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;
uniform sampler2D myTexture;

void main() {
  const int kSamples = 100;
  vec2 position = gl_TexCoord[0].st;
  vec2 delta = (position - lightPositionOnScreen) * (1.0 / float(kSamples) * density);
  float illumination = 1.0;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < kSamples; i++) {
    position -= delta;
    sum += texture2D(myTexture, position) * illumination * weight;
    illumination *= decay;
  }
  gl_FragColor = sum * exposure;
}
