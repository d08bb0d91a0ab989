/*
 * Checks the automation driver's protocol, one JSON line in and one JSON answer out, at two
 * levels. The fixture tests run a driver in process over a bare engine holding one probe object,
 * and their port callbacks log key events and count frames, so a test sees side effects as well as
 * answers. The binary tests start the built program with a scripted input and judge its answers,
 * exit code and error text. State lasts from one command to the next within a test, so the order
 * of the lines matters.
 */
#include <gtest/gtest.h>

#include "app/automation_driver.h"
#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"
#include "run_binary.h"

namespace mech {
namespace {

using app::AutomationDriver;
using app::DriverPorts;

// The refusal text "(0 to 1)" and the numeric writes in the tests below depend on these two
// values, 0 and 1.
enum class ProbeMode { Calm, Angry };

}  // namespace
}  // namespace mech

// Names follow enumerator order: writing 1 to a field of this type reads back as "Angry".
MECH_ENUM_NAMES(mech::ProbeMode, "Calm", "Angry")

namespace mech {
namespace {

// The target of the get, set, call and count commands, with an integer field, an enum field, an op
// that changes state and one that returns a value.
class Probe : public Behaviour {
  MECH_COMPONENT(Probe, Behaviour)
 public:
  int hits = 0;
  ProbeMode mode = ProbeMode::Calm;
  void Hit(int n) { hits += n; }
  int Doubled(int v) { return 2 * v; }
  // Commands reach members by these strings, so a name not bound here, such as "missing", is
  // answered with an error.
  static void Bind(TypeBinder<Probe>& b) {
    b.Field("hits", &Probe::hits).Field("mode", &Probe::mode).Op("Hit", &Probe::Hit).Op("Doubled", &Probe::Doubled);
  }
};

class DriverTest : public ::testing::Test {
 protected:
  // The memory store comes first and keeps these tests off the disk. Parenting the probe to the
  // HUD gives it the path "HUD/Probe".
  void SetUp() override {
    Prefs::UseMemory();
    GameObject& hud = engine.CreateObject("HUD");
    engine.CreateObject("Probe", &hud.transform()).AddComponent<Probe>();
    // Each entry is the key, + for down or - for up, and the number of frames finished by then:
    // "Space+0" is a press before the first frame.
    ports.key = [this](const std::string& n, bool d) {
      keyEvents.push_back(n + (d ? "+" : "-") + std::to_string(frames));
    };
    ports.frame = [this] {
      engine.Frame(1.0 / 60);
      frames++;
    };
  }
  Json Ask(const std::string& line) { return Json::parse(driver().Handle(line)); }
  // Built on first use, after SetUp has filled the ports, then kept for the whole test. Its step
  // equals the one in ports.frame, so seconds and counted frames agree.
  AutomationDriver& driver() {
    if (!driver_) driver_ = std::make_unique<AutomationDriver>(engine, ports, 1.0 / 60);
    return *driver_;
  }
  Engine engine;
  DriverPorts ports;
  std::vector<std::string> keyEvents;
  int frames = 0;
  // Declared last, so it is destroyed first, while the engine it was given still exists.
  std::unique_ptr<AutomationDriver> driver_;
};

TEST_F(DriverTest, EveryLineGetsExactlyOneAnswerAndErrorsDoNotStopTheRun) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {
      {"not json", false},
      {"[1,2]", false},
      {R"({"cmd":"nope"})", false},
      {R"({"cmd":"get","path":"HUD/Missing"})", false},
      {R"({"cmd":"get","path":"HUD/Probe","field":"missing"})", false},
      {R"({"cmd":"call","path":"HUD/Probe","op":"Hit","args":["x"]})", false},
      {R"({"cmd":"axis","name":"Horizontal","value":3})", false},
      {R"({"cmd":"prefs","op":"set_int","key":"K","value":4294967296})", false},
      {R"({"cmd":"screenshot","file":"x.png"})", false},
      {R"({"cmd":"time"})", true},
  };
  // One driver takes all the cases, so the closing "time" succeeds only if the nine refusals
  // before it left the driver working.
  for (const auto& c : cases) {
    std::string answer = driver().Handle(c.line);
    Json j = Json::parse(answer);
    EXPECT_EQ(j["ok"], c.ok) << c.line << " -> " << answer;
    // Searching backwards from position 0 can match only at the start, so this demands that "ok"
    // is the first key.
    EXPECT_EQ(answer.rfind("{\"ok\":", 0), 0u);
    if (!c.ok) {
      EXPECT_TRUE(j["error"].is_string());
    }
  }
}

TEST_F(DriverTest, HostileLinesAreRefusedWithTheReasonAndChangeNothing) {
  // The large integers catch narrowing: 4294967297 is 2^32 + 1 and would become scene 1 in 32
  // bits, while 18446744073709551615 is 2^64 - 1 and would become -1 if read as signed.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  struct Case {
    std::string line;
    const char* reason;
  } cases[] = {
      {R"({"cmd":"call","path":"HUD/Probe","op":"Hit","args":)" + deep + "}", "nests deeper than 64 levels"},
      {R"({"cmd":"set","path":"HUD/Probe","field":"mode","value":99})", "mode: 99 is not a member (0 to 1)"},
      {R"({"cmd":"set","path":"HUD/Probe","field":"mode","value":-1})", "mode: -1 is not a member"},
      {R"({"cmd":"set","path":"HUD/Probe","field":"mode","value":18446744073709551615})", "mode: "},
      {R"({"cmd":"set","path":"HUD/Probe","field":"mode","value":"Sleepy"})", "mode: \"Sleepy\" is not a member"},
      {R"({"cmd":"step","seconds":1e300})", "too many frames"},
      {R"({"cmd":"scene","load":4294967297})", "no scene with build index 4294967297"},
      {R"({"cmd":"scene","load":18446744073709551615})", "no scene with build index"},
  };
  // Failure output is cut short because the nested case alone is over 400,000 characters long.
  for (const auto& c : cases) {
    Json j = Ask(c.line);
    EXPECT_EQ(j["ok"], false) << c.line.substr(0, 80);
    EXPECT_NE(j.value("error", "").find(c.reason), std::string::npos) << j.dump().substr(0, 200);
  }
  // Four bad writes went to this field. It still holds its initial value, and a valid write still
  // works.
  EXPECT_EQ(Ask(R"({"cmd":"get","path":"HUD/Probe","field":"mode"})")["value"], "Calm");
  EXPECT_EQ(Ask(R"({"cmd":"set","path":"HUD/Probe","field":"mode","value":1})")["ok"], true);
  EXPECT_EQ(Ask(R"({"cmd":"get","path":"HUD/Probe","field":"mode"})")["value"], "Angry");
  // The 1e300 second step was turned down before a single frame ran.
  EXPECT_EQ(frames, 0);
  // A clock pushed past the calendar stops at its end instead of wrapping round to year 1.
  Ask(R"({"cmd":"clock","now":"2026-12-22T20:00:00"})");
  EXPECT_EQ(Ask(R"({"cmd":"clock","advance":1e300})")["now"], "9999-12-31T23:59:59.9999999");
  EXPECT_EQ(Ask(R"({"cmd":"clock","advance":-1e300})")["now"], "0001-01-01T00:00:00");
}

TEST_F(DriverTest, GetSetCallCountAndPrefs) {
  EXPECT_EQ(Ask(R"({"cmd":"call","component":"Probe","op":"Hit","args":[5]})")["ok"], true);
  EXPECT_EQ(Ask(R"({"cmd":"get","path":"HUD/Probe","field":"hits"})")["value"], 5);
  EXPECT_EQ(Ask(R"({"cmd":"call","path":"**/Probe","op":"Doubled","args":[21]})")["value"], 42);
  EXPECT_EQ(Ask(R"({"cmd":"set","component":"Probe","field":"hits","value":1})")["ok"], true);
  EXPECT_EQ(Ask(R"({"cmd":"get","component":"Probe","field":"hits"})")["value"], 1);
  EXPECT_EQ(Ask(R"({"cmd":"count","component":"Probe"})")["value"], 1);
  Json summary = Ask(R"({"cmd":"get","path":"HUD/Probe"})");
  EXPECT_EQ(summary["path"], "HUD/Probe");
  EXPECT_EQ(summary["position"], Json::array({0.0, 0.0, 0.0}));
  // A key that was never written yields the default sent with the request.
  EXPECT_EQ(Ask(R"({"cmd":"prefs","op":"get_int","key":"COINS","default":100})")["value"], 100);
  Ask(R"({"cmd":"prefs","op":"set_text","key":"T","value":"-5"})");
  EXPECT_EQ(Ask(R"({"cmd":"prefs","op":"get_text","key":"T"})")["value"], "-5");
  EXPECT_EQ(Ask(R"({"cmd":"prefs","op":"has","key":"T"})")["value"], true);
  Ask(R"({"cmd":"prefs","op":"delete","key":"T"})");
  EXPECT_EQ(Ask(R"({"cmd":"prefs","op":"has","key":"T"})")["value"], false);
}

// The parts of the memory answer add up, and a block the process writes shows in the heap and in
// its own resident part (not in the file-mapped one).
TEST_F(DriverTest, MemoryAnswerSplitsResidentMemoryAndSeesTheHeapGrow) {
  Json before = Ask(R"({"cmd":"memory"})");
  ASSERT_EQ(before["ok"], true) << before.dump();
  // At most, not equal: resident memory can also hold shared pages that belong to neither part.
  EXPECT_LE(before["anonKb"].get<long long>() + before["fileKb"].get<long long>(),
            before["residentKb"].get<long long>());
  EXPECT_GE(before["peakKb"].get<long long>(), before["residentKb"].get<long long>());
  if (!before.contains("heapInUseKb")) GTEST_SKIP() << "this C library does not report its heap";
  constexpr size_t kBlock = 48u << 20;
  auto block = std::make_unique<char[]>(kBlock);
  // One write in every 4096 bytes touches each page of that size, so the block becomes resident
  // and is not merely reserved.
  for (size_t i = 0; i < kBlock; i += 4096) block[i] = 1;
  asm volatile("" : : "r"(block.get()) : "memory");  // the writes must happen before the answer
  Json after = Ask(R"({"cmd":"memory"})");
  // The block is 49152 KB. The slack allows for unrelated pages coming and going, so the anonymous
  // part must grow by at least 45056 KB.
  constexpr long long kBlockKb = kBlock / 1024, kSlackKb = 4 * 1024;
  EXPECT_GE(after["heapInUseKb"].get<long long>() - before["heapInUseKb"].get<long long>(), kBlockKb);
  EXPECT_GE(after["anonKb"].get<long long>() - before["anonKb"].get<long long>(), kBlockKb - kSlackKb);
  EXPECT_LT(after["fileKb"].get<long long>() - before["fileKb"].get<long long>(), kSlackKb);
}

TEST_F(DriverTest, TapIsDownForOneFrameAndStepCountsSeconds) {
  Ask(R"({"cmd":"key","name":"Space","state":"tap"})");
  Json step = Ask(R"({"cmd":"step","seconds":0.5})");
  EXPECT_EQ(step["frames"], 30);
  EXPECT_NEAR(step["time"].get<double>(), 0.5, 1e-9);
  // The tap is pressed before frame one and released after it; the other 29 frames of the step add
  // no event.
  EXPECT_EQ(keyEvents, (std::vector<std::string>{"Space+0", "Space-1"}));
  Json clock = Ask(R"({"cmd":"clock","now":"2026-12-22T20:00:00"})");
  EXPECT_EQ(clock["now"], "2026-12-22T20:00:00");
  EXPECT_EQ(Ask(R"({"cmd":"clock","advance":90})")["now"], "2026-12-22T20:01:30");
}

TEST(BinaryTest, HeadlessScriptAnswersOneLinePerCommandAndQuits) {
  test::ScratchDir data("bin");
  auto run = test::RunBinary(
      "--headless --seed 1 --data-dir " + data.string(),
      {R"({"cmd":"time"})", R"({"cmd":"step","frames":3})", "junk",
       R"({"cmd":"prefs","op":"set_int","key":"COINS","value":7})", R"({"cmd":"quit"})", R"({"cmd":"time"})"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Six lines went in; the "time" after quit gets no answer.
  ASSERT_EQ(run.answers.size(), 5u);  // nothing after quit
  EXPECT_EQ(run.answers[1]["frames"], 3);
  EXPECT_EQ(run.answers[2]["ok"], false);
  EXPECT_EQ(run.answers[3]["onDisk"], true);
  // The store outlives the process.
  auto again = test::RunBinary("--headless --data-dir " + data.string(),
                               {R"({"cmd":"prefs","op":"get_int","key":"COINS","default":100})", R"({"cmd":"quit"})"});
  // A second process on the same folder reads the stored 7, not the default of 100.
  EXPECT_EQ(again.answers.at(0)["value"], 7);
}

// A settings file the game cannot open is left alone; the player is told once, on screen, and every
// write answers that it did not reach the disk.
TEST(BinaryTest, AnUnusableStoreIsShownOnScreenAndWritesSayTheyAreNotOnDisk) {
  test::ScratchDir data("notice");
  // A directory under the store's file name cannot be opened as a database. The last check of this
  // test confirms that it was not replaced.
  std::filesystem::create_directories(data.path() / "prefs.sqlite");
  auto run =
      test::RunBinary("--headless --scene 7 --data-dir " + data.string(),
                      {R"({"cmd":"step","frames":2})", R"({"cmd":"get","component":"StoreNotice","field":"shown"})",
                       R"({"cmd":"get","component":"StoreNotice","field":"text"})",
                       R"({"cmd":"prefs","op":"set_int","key":"COINS","value":7})", R"({"cmd":"quit"})"});
  ASSERT_EQ(run.answers.size(), 5u) << run.stderrText;
  EXPECT_EQ(run.answers[1]["value"], true);
  EXPECT_NE(run.answers[2]["value"].get<std::string>().find("Progress is not being saved"), std::string::npos);
  EXPECT_EQ(run.answers[3]["ok"], true);
  EXPECT_EQ(run.answers[3]["onDisk"], false);
  EXPECT_TRUE(std::filesystem::is_directory(data.path() / "prefs.sqlite"));
}

TEST(BinaryTest, BadCommandLineIsRefusedWithAMessage) {
  auto run = test::RunBinary("--size 12", {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("--size"), std::string::npos);
}

}  // namespace
}  // namespace mech
