/*
 * Reads a levels file into a LevelSet, or returns one error text that says where the file is
 * wrong. LoadLevelSet reads the file and passes its text to ParseLevelSet, which parses the JSON
 * and walks the modes and their levels. A Reader checks each field and throws a Fault at the first
 * bad one; ParseLevelSet catches it and turns it into the result's error. A set is handed out only
 * when every mode and level has passed.
 */
#include "gameplay/level_data.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "foundation/data_files.h"
#include "platform/core/binding_json.h"
#include "platform/core/json_text.h"

namespace mech {
namespace {

// Objectives and names are a line on screen; a text this long is a broken file, and would cost a
// frame to lay out.
constexpr size_t kMaxLevelTextBytes = 1024;

// Thrown by Reader::Fail and caught in ParseLevelSet, so it does not leave this code.
struct Fault {
  std::string text;
};

// Checks the fields of one JSON object and names the place in its errors. It keeps a reference to
// `source`, which must outlive it, but owns `where`, which callers build as a temporary.
class Reader {
 public:
  Reader(const std::string& source, std::string where) : source_(source), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw Fault{source_ + ": " + where_ + ": field \"" + field + "\": " + what};
  }

  // An absent field gives `def`, which is not itself checked against the range. The value is read
  // as a long long and compared before it is narrowed, so 3000000000 is refused instead of
  // wrapping into a valid int.
  int Int(const Json& o, const char* field, int def, int lo, int hi) const {
    if (!o.contains(field)) return def;
    const Json& v = o[field];
    if (!v.is_number_integer()) Fail(field, "must be a whole number");
    long long n = v.get<long long>();
    if (n < lo || n > hi) Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(n);
  }
  bool Bool(const Json& o, const char* field, bool def) const {
    if (!o.contains(field)) return def;
    if (!o[field].is_boolean()) Fail(field, "must be true or false");
    return o[field].get<bool>();
  }
  // A required text must be present but may be empty. The limit counts bytes, not characters, so
  // accented letters use it up faster: 1024 bytes pass and 1025 fail.
  std::string Text(const Json& o, const char* field, bool required) const {
    if (!o.contains(field)) {
      if (required) Fail(field, "is missing");
      return {};
    }
    if (!o[field].is_string()) Fail(field, "must be a text");
    const std::string& text = o[field].get_ref<const std::string&>();
    if (text.size() > kMaxLevelTextBytes)
      Fail(field, "is " + std::to_string(text.size()) + " bytes long; a level text holds at most " +
                      std::to_string(kMaxLevelTextBytes));
    return text;
  }
  // Without this check a misspelt optional field would quietly fall back to its default.
  // "targetCont": 50, for instance, would leave targetCount at 1.
  void OnlyKnown(const Json& o, const char* what, std::initializer_list<const char*> known) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok |= it.key() == k;
      if (!ok) Fail(it.key(), std::string("is not a ") + what + " field (a typing mistake?)");
    }
  }
  // Replaces the binding error with one that gives the field and lists the accepted names, so the
  // author of a levels file can correct it without reading the code.
  template <class E>
  E Enum(const Json& v, const std::string& field) const {
    try {
      return FromJson<E>(v);
    } catch (const BindingError&) {
      std::string names;
      for (const char* n : EnumNames<E>::names) names += std::string(names.empty() ? "" : ", ") + n;
      Fail(field, "must be one of " + names);
    }
  }

 private:
  const std::string& source_;
  std::string where_;
};

// More than the lanes and pavements hold without crowding.
constexpr int kMaxStreetLife = 120;

// Reads one level, of which only `levelObjective` and `players` are required. A new field has to
// be added to the known names as well as read below, or files that use it are refused.
LevelData ReadLevel(const Json& o, const Reader& r) {
  if (!o.is_object()) r.Fail("(level)", "must be an object");
  r.OnlyKnown(o, "level",
              {"targetType", "BigBossType", "isEndless", "isBuildingEnemySpawning", "isFlyingEnemySpawning",
               "levelObjective", "players", "targetCount", "maximumEnemiesAtATime", "EnemyHealth", "playerMinHeight",
               "playerMaxHeight", "trafficCars", "civilians", "enemyWaveAt", "offersGrabAndAirRaid", "flightHealth",
               "bossWaveEvery", "pickupEvery"});
  LevelData l;
  l.targetType = o.contains("targetType") ? r.Enum<TargetType>(o["targetType"], "targetType") : TargetType::Enemy;
  l.bigBossType =
      o.contains("BigBossType") ? r.Enum<BigBossType>(o["BigBossType"], "BigBossType") : BigBossType::Random;
  l.isEndless = r.Bool(o, "isEndless", false);
  l.isBuildingEnemySpawning = r.Bool(o, "isBuildingEnemySpawning", false);
  l.isFlyingEnemySpawning = r.Bool(o, "isFlyingEnemySpawning", false);
  l.levelObjective = r.Text(o, "levelObjective", true);
  if (!o.contains("players")) r.Fail("players", "is missing");
  if (!o["players"].is_array() || o["players"].empty()) r.Fail("players", "must be a non-empty list of forms");
  // Keeps the forms in file order, repeats included. The index goes into the field name, so a bad
  // second entry is reported as "players[1]".
  for (size_t i = 0; i < o["players"].size(); i++)
    l.players.push_back(r.Enum<PlayerType>(o["players"][i], "players[" + std::to_string(i) + "]"));
  l.targetCount = r.Int(o, "targetCount", 1, 1, 100000);
  l.maximumEnemiesAtATime = r.Int(o, "maximumEnemiesAtATime", 2, 1, 400);
  l.enemyHealth = r.Int(o, "EnemyHealth", 100, 1, 1000000);
  l.playerMinHeight = r.Int(o, "playerMinHeight", 20, 0, 10000);
  l.playerMaxHeight = r.Int(o, "playerMaxHeight", 60, 0, 10000);
  // Compares the values after defaults are applied. A file that sets only playerMinHeight to 80
  // fails here, because the maximum is still 60.
  if (l.playerMaxHeight < l.playerMinHeight) r.Fail("playerMaxHeight", "must not be below playerMinHeight");
  // The defaults for these two counts come from LevelData's own initial values, not from a number
  // written here.
  l.trafficCars = r.Int(o, "trafficCars", l.trafficCars, 0, kMaxStreetLife);
  l.civilians = r.Int(o, "civilians", l.civilians, 0, kMaxStreetLife);
  l.enemyWaveAt = r.Int(o, "enemyWaveAt", 0, 0, 100000);
  l.offersGrabAndAirRaid = r.Bool(o, "offersGrabAndAirRaid", true);
  l.flightHealth = r.Int(o, "flightHealth", 0, 0, 1000000);
  l.bossWaveEvery = r.Int(o, "bossWaveEvery", 15, 1, 100000);
  l.pickupEvery = r.Int(o, "pickupEvery", 3, 1, 100000);
  return l;
}

}  // namespace

LevelLoadResult ParseLevelSet(const std::string& text, const std::string& source) {
  LevelLoadResult result;
  // A file of nothing but white space gets a plainer message than the parser would give.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    result.error = source + ": is empty";
    return result;
  }
  JsonParse parsed = ParseJsonText(text);
  if (!parsed.ok()) {
    // A parser message that begins with "line " already holds a position, so it is joined with "
    // at " to read "not valid JSON at line ...". Other messages follow a colon.
    bool placed = parsed.error.rfind("line ", 0) == 0;
    result.error = source + ": not valid JSON" + (placed ? " at " : ": ") + parsed.error;
    return result;
  }
  const Json& root = parsed.value;
  try {
    Reader top(source, "top level");
    // The order of the tests matters: `contains` comes before the lookup because reading a missing
    // key of a const object is not allowed, and the type is checked before the list is asked
    // whether it is empty.
    if (!root.is_object() || !root.contains("modes") || !root["modes"].is_array() || root["modes"].empty())
      top.Fail("modes", "must be a non-empty list of modes");
    LevelSet set;
    for (size_t m = 0; m < root["modes"].size(); m++) {
      const Json& mj = root["modes"][m];
      Reader mr(source, "mode " + std::to_string(m));
      if (!mj.is_object()) mr.Fail("(mode)", "must be an object");
      mr.OnlyKnown(mj, "mode", {"name", "analytics", "levelsInARow", "levels"});
      ModeData mode;
      mode.name = mr.Text(mj, "name", false);
      if (mj.contains("analytics")) mode.analytics = mr.Enum<ModeAnalytics>(mj["analytics"], "analytics");
      mode.levelsInARow = mr.Int(mj, "levelsInARow", 0, 0, 100000);
      if (!mj.contains("levels") || !mj["levels"].is_array() || mj["levels"].empty())
        mr.Fail("levels", "must be a non-empty list of levels");
      for (size_t i = 0; i < mj["levels"].size(); i++) {
        // Mode and level numbers in the messages count from zero, as positions in the JSON lists
        // do.
        Reader lr(source, "mode " + std::to_string(m) + " level " + std::to_string(i));
        mode.levels.push_back(ReadLevel(mj["levels"][i], lr));
      }
      set.modes.push_back(std::move(mode));
    }
    // Set after the loops have finished, so a fault in the last level leaves the result with an
    // error and no half-read set.
    result.levels = std::move(set);
  } catch (const Fault& f) {
    result.error = f.text;
  }
  return result;
}

LevelLoadResult LoadLevelSet(const std::string& path) {
  std::error_code ec;
  // Tested first because some platforms open a directory as a stream without complaint, which
  // would then look like an empty file. The error_code form does not throw; a path that does not
  // exist gives false and is reported below as unreadable.
  if (std::filesystem::is_directory(path, ec)) return {std::nullopt, path + ": is a directory, not a levels file"};
  std::ifstream in(path);
  if (!in) return {std::nullopt, path + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseLevelSet(ss.str(), path);
}

std::string DefaultLevelsPath() { return ShippedDataFile("MECHSHIFT_LEVELS", "levels.json"); }

}  // namespace mech
