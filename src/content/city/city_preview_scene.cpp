/*
 * Dresses the built city with sample models and aims one camera at them. Place makes and turns an
 * object, a model builder fills it with parts, and Pose then turns parts by name, so it has to
 * come after the builder. The view number matters only at the end, where it picks the camera's eye
 * and target; view 1 also moves the shared fog distances and view 3 adds a robot. The layout
 * BuildCity returns is read only by view 2, to find a ramp.
 */
#include "content/city/city_preview_scene.h"

#include "content/city/city.h"
#include "content/models/models.h"
#include "content/models/part_spinner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

namespace mech::content {
namespace {

GameObject& Place(Engine& engine, const char* name, const Vec3& at, float yaw) {
  GameObject& go = engine.CreateObject(name);
  go.transform().SetPosition(at);
  go.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
  return go;
}

// A part name that isn't found is skipped silently, so a misspelt one just leaves the model in its
// built pose.
void Pose(GameObject& model, const char* part, const Vec3& euler) {
  if (Transform* t = model.transform().FindDeep(part)) t->SetLocalEulerAngles(euler);
}

}  // namespace

void BuildCityPreviewScene(Engine& engine, int view) {
  CityLayout city = BuildCity(engine);
  using namespace models;

  // The models stand in the plaza's southern half, facing the camera on its south edge.
  GameObject& robot = Place(engine, "PreviewRobot", Vec3(0.0f, 0.0f, -11.5f), 180.0f);
  BuildRobotModel(robot, FormSkins(0)[0]);
  Pose(robot, "RightArm", Vec3(-80.0f, 0, 0));  // cannon raised
  GameObject& robot2 = Place(engine, "PreviewRobotBlue", Vec3(-2.8f, 0.0f, -9.5f), 200.0f);
  BuildRobotModel(robot2, FormSkins(0)[1]);
  Pose(robot2, "LeftLeg", Vec3(-25.0f, 0, 0));
  Pose(robot2, "RightLeg", Vec3(20.0f, 0, 0));
  BuildCarModel(Place(engine, "PreviewCar", Vec3(4.2f, 0.0f, -7.0f), 205.0f), FormSkins(1)[1]);
  BuildAnimalModel(Place(engine, "PreviewAnimal", Vec3(-7.0f, 0.0f, -3.2f), 150.0f), FormSkins(3)[0]);
  GameObject& ranged = Place(engine, "PreviewSoldier", Vec3(2.4f, 0.0f, -14.0f), 160.0f);
  BuildSoldierModel(ranged, true);
  Pose(ranged, "RightArm", Vec3(-90.0f, 0, 0));
  Pose(ranged, "LeftArm", Vec3(-80.0f, 30.0f, 0));
  BuildSoldierModel(Place(engine, "PreviewSoldierMelee", Vec3(3.8f, 0.0f, -13.2f), 200.0f), false);
  BuildCivilianModel(Place(engine, "PreviewCivilian", Vec3(-2.4f, 0.0f, -14.2f), 170.0f), 1);
  BuildCivilianModel(Place(engine, "PreviewCivilian2", Vec3(-3.7f, 0.0f, -15.2f), 190.0f), 4);
  GameObject& coin = Place(engine, "PreviewCoin", Vec3(-0.9f, 1.0f, -16.5f), 20.0f);
  BuildCoinModel(coin);
  coin.AddComponent<PartSpinner>(Vec3(0, 1, 0), 140.0f);
  BuildHealthPickupModel(Place(engine, "PreviewHealth", Vec3(0.9f, 1.0f, -16.5f), -20.0f));
  BuildCheckpointModel(Place(engine, "PreviewCheckpoint", Vec3(-11.0f, 0.0f, -2.0f), 0.0f));
  BuildTankModel(Place(engine, "PreviewTank", Vec3(12.5f, 0.0f, -3.0f), 235.0f));
  GameObject& jet = Place(engine, "PreviewJet", Vec3(-6.0f, 9.0f, 2.0f), 120.0f);
  BuildJetModel(jet, FormSkins(2)[0]);
  // Place sets yaw alone; this replaces the whole rotation to add pitch and bank, so the 120 has
  // to be repeated.
  jet.transform().SetEulerAngles(Vec3(-6.0f, 120.0f, -18.0f));
  BuildHelicopterModel(Place(engine, "PreviewHelicopter", Vec3(8.0f, 11.0f, 6.0f), 210.0f));
  // The two cars keep to the lanes of the street centred on x = 30, 3 units either side, facing
  // opposite ways.
  BuildTrafficCarModel(Place(engine, "PreviewTrafficCar", Vec3(27.0f, 0.0f, -14.0f), 180.0f),
                       Vec4(0.2f, 0.5f, 0.9f, 1.0f));
  BuildTrafficCarModel(Place(engine, "PreviewTrafficCar2", Vec3(33.0f, 0.0f, 6.0f), 0.0f),
                       Vec4(0.95f, 0.85f, 0.2f, 1.0f));

  GameObject& camGo = engine.CreateObject("Main Camera");
  camGo.SetTag("MainCamera");
  auto& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 55.0f;
  cam.farClipPlane = 700.0f;
  cam.hasAudioListener = true;
  // These stand for view 0, for an unknown view, and for view 2 when no building has a ramp.
  Vec3 eye(0.5f, 5.0f, -25.0f), target(0.0f, 2.6f, -6.0f);
  if (view == 1) {
    eye = Vec3(-190.0f, 150.0f, -200.0f);
    target = Vec3(0.0f, 0.0f, 10.0f);
    // From this high the city should read to its far wall.
    RenderSettings::Current().fogStartDistance = 200.0f;
    // The map's far corner (160, 160) is about 524 units from this eye, short of both this
    // distance and the 700 clip plane.
    RenderSettings::Current().fogEndDistance = 720.0f;
  } else if (view == 2) {
    // From the street, looking at the first ramp and the roof it leads to.
    for (const CityBuilding& b : city.buildings)
      if (b.hasRamp) {
        // Level when the foot is at y = 0. For a ramp falling toward +Z, side is +X, and the eye
        // lands 16 beyond the foot, 9 across and 4 up.
        Vec3 down = glm::normalize(b.rampFoot - Vec3(b.rampTop.x, 0.0f, b.rampTop.z));
        Vec3 side = glm::cross(kUp, down);
        eye = b.rampFoot + down * 16.0f + side * 9.0f + Vec3(0.0f, 4.0f, 0.0f);
        target = b.rampTop;
        break;
      }
  } else if (view == 3) {
    // What the player sees: behind a robot at a crossing, looking up a street.
    GameObject& player = Place(engine, "PreviewPlayer", Vec3(30.0f, 0.0f, -88.0f), 0.0f);
    BuildRobotModel(player, FormSkins(0)[4]);
    eye = Vec3(31.5f, 4.2f, -96.0f);
    target = Vec3(30.0f, 2.2f, -80.0f);
  }
  // Position first: LookAt aims from where the camera stands.
  camGo.transform().SetPosition(eye);
  camGo.transform().LookAt(target);
}

}  // namespace mech::content
