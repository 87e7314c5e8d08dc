// Construction of the scene: the sun and the layout of the nine planets.
#include <new>

#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {

struct BodyLayout {
  float radius;
  float orbitDistance;
  int32_t image;  // JPG resource with the surface map
};

constexpr float kSunRadius = 0.5f;
constexpr float kSunSpeed = 1.2f;
constexpr int32_t kSunImage = 147;
constexpr int32_t kPlanetCount = 9;

// Body 0 orbits inside the sun's radius; image 154 serves bodies 6 and 8.
constexpr BodyLayout kPlanets[kPlanetCount] = {
    {0.02f, 0.48f, 149}, {0.04f, 0.58f, 145}, {0.06f, 0.78f, 148}, {0.05f, 0.98f, 150}, {0.15f, 1.33f, 151},
    {0.10f, 1.73f, 152}, {0.09f, 2.03f, 154}, {0.08f, 2.33f, 153}, {0.02f, 2.63f, 154},
};

// Each planet turns 0.1 slower than the body before it: 1.1, 1.0, ... 0.3.
float nextSpeed(float previous) {
  return static_cast<float>(static_cast<double>(previous) - static_cast<double>(0.1f));
}

void addPlanets(Planet& sun) {
  float speed = sun.speed;
  for (int32_t k = 0; k < kPlanetCount && k < sun.childCount; ++k) {
    speed = nextSpeed(speed);
    const BodyLayout& body = kPlanets[k];
    sun.children[k] = createPlanet(body.radius, false, body.orbitDistance, 0, body.image, speed);
  }
}

}  // namespace

SolarScene* createSolarScene(SceneCredits credits, const DisplaySettings& settings) {
  SolarScene* scene = new (std::nothrow) SolarScene{};
  if (scene == nullptr) return nullptr;
  scene->anim = SceneAnimation{};  // orbits closed until t = 1000, scale 0.5, shafts off
  scene->credits = credits;
  scene->sizes = viewSizesFrom(settings);

  scene->sun = createPlanet(kSunRadius, true, 0.0f, kPlanetCount, kSunImage, kSunSpeed);
  if (scene->sun != nullptr) {
    scene->sun->InitSun(scene->sizes);
    scene->sun->orbitScale = 0.0f;  // all planets at the sun's centre until the orbits open
  }
  initFbo(scene->shafts, scene->sizes);
  log_printf("  Create Skybox");  // the next line continues this one
  scene->skybox = createSkybox(100.0f);
  if (scene->sun != nullptr) addPlanets(*scene->sun);
  setUpLightShafts(scene->shafts);
  log_gl_error();
  return scene;
}

void resizeSceneTargets(SolarScene& scene, int32_t framebufferWidth, int32_t framebufferHeight) {
  scene.sizes.framebufferWidth = framebufferWidth;
  scene.sizes.framebufferHeight = framebufferHeight;
  destroy_render_target(&scene.shafts.godraysTarget);
  initFbo(scene.shafts, scene.sizes);
  if (scene.shafts.fast.made) resizeFastLightShafts(scene.shafts);
  if (scene.sun != nullptr) scene.sun->layer.resizeTargets(scene.sizes);
}
