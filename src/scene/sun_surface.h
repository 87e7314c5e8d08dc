// The sun's animated layer: three shader passes draw the sun's sphere again, as
// the camera sees it, into off-screen targets of the framebuffer size (cloud mask,
// second mask turning the other way, fire colours); with post-processing on the
// result is bloomed. Once the glow has started, a full-window additive quad lays the
// layer over the picture. The operations are Planet members (planet.h).
#pragma once
#include <GL/gl.h>

#include "gfx/render_target.h"

// Uniform locations, looked up once after the programs are built (-1: the program
// lacks the uniform and GL ignores its values).
struct SunUniforms {
  GLint pass1Sunspot;
  GLint pass2Sunspot, pass2FirstPass, pass2Width, pass2Height;
  GLint pass3Fire, pass3SecondPass, pass3Width, pass3Height;
  GLint bloomRendered;
  GLint pass4ToBlur, pass4Width, pass4Height;
  GLint pass5Base, pass5Blend;
};

struct SunSurface {
  GLuint sunspotMask1;                     // PNG 171, read by pass 1
  GLuint sunspotMask2;                     // PNG 172, read by pass 2
  GLuint fireRamp;                         // PNG 190, read by pass 3
  GLuint sunspots1, sunspots2, sunspots3;  // the surface passes
  GLuint sunspots4;                        // copy step of the post-processing chain
  GLuint sunspots5;                        // built and looked up, drawn by no pass
  GLuint bloom;                            // bloom step of the post-processing chain
  SunUniforms uniforms;
};

// 16-bit float RGB targets of the framebuffer size. After a frame, the layer to
// show is in thirdPass (no post-processing) or firstPass (bloomed).
struct SunTargets {
  RenderTarget firstPass;
  RenderTarget secondPass;
  RenderTarget thirdPass;
};
