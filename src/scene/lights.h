// Fixed-function material and lights of the scene. Set every frame while the
// modelview matrix is the identity, so the lights stay fixed relative to the viewer.
#pragma once

void setMaterial();
// Each sets and enables one positional light (cutoff 180: a point light without
// attenuation) with the shared shading and light-model state. The third light is
// GL_LIGHT3; GL_LIGHT2 stays off.
void setLight0();
void setLight1();
void setLight3();
