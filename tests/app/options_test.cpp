/*
 * Checks the command-line parser in process, without starting the game. A helper turns a list of
 * strings into an argv and passes back the parsed options or the error text. One test feeds it a
 * table of bad flag and value pairs, the other accepted values, boundary ones included.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mech::app {
namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
  // Fills the program-name slot. It comes before the pointers are collected, because inserting
  // moves the strings and would leave earlier pointers stale.
  args.insert(args.begin(), "mechshift");
  std::vector<char*> argv;
  // The pointers refer into the by-value args, so they stay valid only until this function
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(OptionsTest, NonFiniteAbsurdAndEmptyValuesAreRefusedByName) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> args;
    // Text that the error must contain: usually the flag, but for a folder given as the script it
    // is the reason.
    const char* named;
  } cases[] = {
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "1e-300"}, "--dt"},
      {{"--dt", "0"}, "--dt"},
      {{"--quit-after", "nan"}, "--quit-after"},
      {{"--quit-after", "inf"}, "--quit-after"},
      {{"--quit-after", "1e300"}, "--quit-after"},
      {{"--quit-after", "-1"}, "--quit-after"},
      {{"--script", folder}, "is a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--render-scale", "0.2"}, "--render-scale"},
      {{"--render-scale", "nan"}, "--render-scale"},
      {{"--dynamic-resolution", "yes"}, "--dynamic-resolution"},
      {{"--instancing", "1"}, "--instancing"},
      {{"--occlusion", "true"}, "--occlusion"},
      {{"--fill-budget", "On"}, "--fill-budget"},
      {{"--bench-frames", "0"}, "--bench-frames"},
      {{"--bench-warmup", "-1"}, "--bench-warmup"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0] << " " << c.args[1];
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(OptionsTest, SensibleValuesStillPass) {
  std::string error;
  auto o = Parse({"--dt", "0.0001", "--quit-after", "0", "--script", "-", "--data-dir", "x"}, error);
  // Stops here on a refusal, since the lines below dereference the optional.
  ASSERT_TRUE(o) << error;
  EXPECT_DOUBLE_EQ(o->dt, 0.0001);
  EXPECT_EQ(*o->script, "-");
  EXPECT_EQ(*o->dataDir, "x");
  o = Parse({"--render-scale", "0.5", "--dynamic-resolution", "off", "--bench-frames", "60", "--bench-warmup", "0",
             "--instancing", "off", "--occlusion", "off", "--fill-budget", "on", "--base-instance", "off",
             "--rasteriser-cores", "off"},
            error);
  ASSERT_TRUE(o) << error;
  EXPECT_FLOAT_EQ(*o->renderScale, 0.5f);
  // Comparing with an engaged optional tells "off" from a flag never set: an empty optional does
  // not equal optional(false).
  EXPECT_EQ(o->dynamicResolution, std::optional<bool>(false));
  EXPECT_EQ(o->instancing, std::optional<bool>(false));
  EXPECT_EQ(o->occlusion, std::optional<bool>(false));
  EXPECT_EQ(o->fillBudget, std::optional<bool>(true));
  EXPECT_EQ(o->baseInstance, std::optional<bool>(false));
  EXPECT_EQ(o->rasteriserCores, std::optional<bool>(false));
  EXPECT_EQ(o->benchFrames, 60);
  EXPECT_EQ(o->benchWarmup, 0);
}

}  // namespace
}  // namespace mech::app
