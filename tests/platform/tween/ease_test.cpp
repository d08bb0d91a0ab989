#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"

namespace mech {
namespace {

std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = 0; i < kEaseCount; i++) all.push_back(static_cast<Ease>(i));
  return all;
}

class EaseEnds : public ::testing::TestWithParam<Ease> {};

// Every tween must start exactly on its start value and finish exactly on its end value, whatever
// the curve; tweeny's exponential curves alone miss both ends by 2^-10.
TEST_P(EaseEnds, ATweenStartsOnItsStartAndFinishesOnItsEnd) {
  Engine engine;
  float value = -1.0f;
  Tween::Value(10.0f, 20.0f, 1.0f, [&](float v) { value = v; }).SetEase(GetParam());
  EXPECT_EQ(EaseValue(GetParam(), 0.0f), 0.0f);
  EXPECT_EQ(EaseValue(GetParam(), 1.0f), 1.0f);
  engine.Frame(0.0);  // starts: the value at progress 0
  EXPECT_FLOAT_EQ(value, 10.0f);
  for (int i = 0; i < 12; i++) engine.Frame(0.1);
  EXPECT_FLOAT_EQ(value, 20.0f);
}

// The names must match the curves: "In" curves start slowly, "Out" curves fast, "InOut" curves
// pass the middle at the middle.
TEST_P(EaseEnds, TheCurveMatchesItsName) {
  std::string name = EnumName(GetParam());
  float quarter = EaseValue(GetParam(), 0.25f);
  if (name == "Linear") {
    EXPECT_FLOAT_EQ(quarter, 0.25f);
  } else if (name.rfind("InOut", 0) == 0) {
    EXPECT_LT(quarter, 0.25f) << name;
    EXPECT_NEAR(EaseValue(GetParam(), 0.5f), 0.5f, 1e-3f) << name;
  } else if (name.rfind("In", 0) == 0) {
    EXPECT_LT(quarter, 0.25f) << name;
  } else {
    EXPECT_GT(quarter, 0.25f) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseEnds, ::testing::ValuesIn(AllEases()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST(EaseTest, ATweenWithoutAnEaseUsesTheDefaultSetting) {
  Engine engine;
  ASSERT_EQ(TweenSettings::defaultEase, Ease::OutQuad);
  float value = 0.0f;
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  for (int i = 0; i < 5; i++) engine.Frame(0.1);
  EXPECT_NEAR(value, 0.75f, 1e-4f);  // OutQuad at one half
  TweenSettings::defaultEase = Ease::Linear;
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  for (int i = 0; i < 5; i++) engine.Frame(0.1);
  TweenSettings::defaultEase = Ease::OutQuad;
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

// The sine curves' own cosine must agree with libm's over the whole quarter turn, both ends
// included, or every sine-eased tween would wobble off its path.
TEST(EaseTest, TheSineCurvesFollowTheTrueSine) {
  for (int i = 0; i <= 64; i++) {
    float x = static_cast<float>(i) / 64.0f;
    SCOPED_TRACE(x);
    EXPECT_NEAR(CosQuarterTurn(x), std::cos(static_cast<double>(x) * M_PI / 2), 2e-7);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, x), (1.0 - std::cos(static_cast<double>(x) * M_PI)) / 2, 2e-7);
    EXPECT_NEAR(EaseValue(Ease::OutSine, x), std::sin(static_cast<double>(x) * M_PI / 2), 2e-7);
  }
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

// Many values at once must give exactly what one at a time gives, for every curve, in runs of
// every length (the vector loops have tails) and outside 0..1 where the ends are pinned.
TEST(EaseTest, ManyAtOnceGivesExactlyWhatOneAtATimeGives) {
  const std::vector<float> samples = {-1.0f, -1e-7f, 0.0f, 1e-7f,  0.05f, 0.25f,        0.3333f, 0.5f,
                                      0.61f, 0.75f,  0.9f, 0.999f, 1.0f,  1.0f + 1e-6f, 2.0f};
  std::vector<Ease> eases;
  std::vector<float> t;
  for (int e = 0; e < kEaseCount; e++) {
    int run = 1 + e % 9;  // runs of 1 to 9 values of one curve
    for (int i = 0; i < run * static_cast<int>(samples.size()); i++) {
      eases.push_back(static_cast<Ease>(e));
      t.push_back(samples[static_cast<size_t>(i) % samples.size()]);
    }
  }
  std::vector<float> many(t.size(), -99.0f);
  EaseMany(eases.data(), t.data(), many.data(), static_cast<int>(t.size()));
  for (size_t i = 0; i < t.size(); i++) {
    SCOPED_TRACE(std::string(EnumName(eases[i])) + " at " + std::to_string(t[i]));
    EXPECT_EQ(many[i], EaseValue(eases[i], t[i]));
  }
}

}  // namespace
}  // namespace mech
