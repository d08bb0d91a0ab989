// One seed plays one game: with or without the window's pass over the render world (culling, levels
// of detail, occlusion, the blob shadows' ground rays), and whatever order the render world lists
// its renderers in. The bot plays the shipped first level in the whole city; every second the
// state of every object (pose, activity) and of the level is compared to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "content/scene/gameplay_scene.h"
#include "foundation/pref_keys.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/player_vitals.h"
#include "platform/core/runtime.h"
#include "platform/render/blob_shadows.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_world.h"
#include "platform/store/prefs.h"
#include "player/autoplay_bot.h"
#include "player/player_controller.h"

namespace mech::content {
namespace {

enum class Pass { None, InOrder, Reshuffled };

struct Played {
  std::vector<uint64_t> states;  // one a second of play
  Vec3 player{0.0f};             // where the form in play ended up
  float walked = 0.0f;           // how far it went from where it stood ten seconds in
  uint64_t nextRandom = 0;       // the random source's next draw after the last frame
  int kills = 0;
  size_t blobs = 0, visible = 0;         // what the window's pass saw, over the run
  std::vector<std::string> firstListed;  // the render world's first renderers at the end
};

uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; i++) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Local values only: reading world values would bring caches up to date, which is what is on trial.
uint64_t StateOf(Engine& engine) {
  uint64_t h = 0xcbf29ce484222325ull;
  engine.ForEachObject([&](GameObject& go) {
    const Transform& t = go.transform();
    const Vec3 p = t.localPosition(), s = t.localScale();
    const Quat q = t.localRotation();
    const bool active = go.activeSelf();
    h = Mix(h, &p, sizeof p);
    h = Mix(h, &q, sizeof q);
    h = Mix(h, &s, sizeof s);
    h = Mix(h, &active, sizeof active);
  });
  if (GameplayController* gc = GameplayController::Instance()) {
    const int values[] = {gc->Part<PlayerVitals>().currentHealth, gc->Part<LevelTargets>().currentTargetAchieved,
                          Prefs::GetInt(keys::kCoins, 0)};
    h = Mix(h, values, sizeof values);
  }
  return h;
}

Played Play(Pass pass, int seconds) {
  Played out;
  Prefs::UseMemory();
  Random::InitState(1);
  Screen::Set(1280, 720, 96.0f);
  Engine engine;
  auto levels = LoadLevelSet(std::string(MECH_SOURCE_DIR) + "/data/levels.json");
  EXPECT_TRUE(levels.levels) << levels.error;
  GameplaySceneOptions options;
  options.levels = levels.levels.value_or(LevelSet{});
  BuildGameplayScene(engine, options);
  engine.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();

  // What the window runs inside each frame, after LateUpdate: every camera's draw list and blobs.
  DrawListBuilder builder;
  DrawList list;
  std::vector<BlobShadow> blobs;
  const ShadowBudget budget;
  std::mt19937 shuffle(99);  // its own source: the game's must see the same draws in every run
  int frame = 0;
  if (pass != Pass::None)
    engine.AddHook(Phase::Render, 0, [&] {
      RenderWorld& world = engine.System<RenderWorld>();
      if (pass == Pass::Reshuffled && frame % 90 == 0) {
        // Every renderer off and on again in a random order: the list comes out in another order.
        std::vector<MeshRenderer*> listed = world.renderers();
        std::shuffle(listed.begin(), listed.end(), shuffle);
        for (MeshRenderer* r : listed) r->SetEnabled(false);
        for (MeshRenderer* r : listed) r->SetEnabled(true);
      }
      for (Camera* camera : world.CamerasInDrawOrder()) {
        DrawListOptions o;
        o.viewHeightPixels = camera->pixelRect().w;
        builder.Build(world, *camera, o, list);
        GatherBlobShadows(engine, *camera, o.viewHeightPixels, list, world.settings(), &budget, blobs);
        out.visible += list.visible.size();
        out.blobs += blobs.size();
      }
    });
  auto formInPlay = [&]() -> PlayerController* {
    auto forms = engine.FindObjectsOfType<PlayerController>();
    return forms.empty() ? nullptr : forms.front();
  };
  Vec3 tenSecondsIn{0.0f};
  for (frame = 1; frame <= seconds * 60; frame++) {
    engine.Frame(1.0 / 60.0);
    if (frame % 60 == 0) out.states.push_back(StateOf(engine));
    if (frame == 600)
      if (PlayerController* pc = formInPlay()) tenSecondsIn = pc->transform().localPosition();
  }
  if (PlayerController* pc = formInPlay()) out.walked = glm::length(pc->transform().localPosition() - tenSecondsIn);
  if (GameplayController* gc = GameplayController::Instance())
    out.kills = gc->Part<LevelTargets>().currentTargetAchieved;
  if (PlayerController* pc = formInPlay()) out.player = pc->transform().position();
  out.nextRandom = Random::NextBits();
  const auto& listed = engine.System<RenderWorld>().renderers();
  for (size_t i = 0; i < std::min<size_t>(listed.size(), 8); i++) out.firstListed.push_back(listed[i]->name());
  return out;
}

std::string Describe(const Vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%a, %a, %a)", p.x, p.y, p.z);
  return text;
}

TEST(WindowPassDeterminism, TheGameFollowsNeitherTheWindowsPassNorTheRenderersOrder) {
  Log::SetEcho(false);
  constexpr int kSeconds = 40;
  const Played headless = Play(Pass::None, kSeconds);
  const Played inOrder = Play(Pass::InOrder, kSeconds);
  const Played reshuffled = Play(Pass::Reshuffled, kSeconds);
  Log::SetEcho(true);
  // The runs are worth comparing: the bot got going, the pass drew and cast rays, and the list's
  // order differed between the two windowed runs.
  ASSERT_EQ(headless.states.size(), static_cast<size_t>(kSeconds));
  EXPECT_GT(headless.walked, 5.0f);
  EXPECT_GT(inOrder.visible, 0u);
  EXPECT_GT(inOrder.blobs, 0u);
  EXPECT_NE(inOrder.firstListed, reshuffled.firstListed);
  for (const Played* run : {&inOrder, &reshuffled}) {
    const char* which = run == &inOrder ? "with the window's pass" : "with the renderers reshuffled";
    auto differs = std::mismatch(headless.states.begin(), headless.states.end(), run->states.begin());
    EXPECT_TRUE(differs.first == headless.states.end())
        << which << ": the game's state first differs at second " << (differs.first - headless.states.begin()) + 1;
    EXPECT_EQ(Describe(run->player), Describe(headless.player)) << which;
    EXPECT_EQ(run->nextRandom, headless.nextRandom) << which;
    EXPECT_EQ(run->kills, headless.kills) << which;
  }
}

}  // namespace
}  // namespace mech::content
