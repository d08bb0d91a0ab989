/*
 * Turns one line of JSON into an answer line by acting on the running engine. Handle checks and
 * parses the text, Dispatch picks a method by the cmd field, and that method returns its answer
 * fields or throws, which Handle turns into an error answer. Commands that address an object share
 * TargetObject to find it and FindMember to find the bound field or operation. Within the driver
 * frames run only through step, so a tap's release or a scene load waits for the next one.
 */
#include "app/automation_driver.h"

#include <cmath>

#include "app/process_memory.h"
#include "platform/core/binding_json.h"
#include "platform/core/json_text.h"
#include "platform/core/runtime.h"
#include "platform/store/clock.h"
#include "platform/store/date_time.h"
#include "platform/store/prefs.h"

namespace mech::app {
namespace {

constexpr long long kMaxFramesPerStep = 10'000'000;

// Carries a refusal up to Handle, which sends its text back as the error field; the message is
// written for whoever sent the command.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a reference into cmd, valid only while cmd lives. The contains test must come first,
// because indexing a const Json with a missing key is undefined.
const std::string& Text(const Json& cmd, const char* field) {
  if (!cmd.contains(field) || !cmd[field].is_string()) throw CommandError(std::string("missing text field ") + field);
  return cmd[field].get_ref<const std::string&>();
}

// The object a command names: by path, or the first active object carrying `component`.
GameObject* TargetObject(Engine& engine, const Json& cmd, Component** component) {
  *component = nullptr;
  // A path decides the object even when a component is given too; the component must then sit on
  // that very object.
  if (cmd.contains("path")) {
    GameObject* go = engine.Find(Text(cmd, "path"));
    if (!go) throw CommandError("no object at " + Text(cmd, "path"));
    if (cmd.contains("component")) {
      *component = go->FindComponent(Text(cmd, "component"));
      if (!*component) throw CommandError(go->Path() + " has no " + Text(cmd, "component"));
    }
    return go;
  }
  if (cmd.contains("component")) {
    Component* c = engine.FindComponentByTypeName(Text(cmd, "component"));
    if (!c) throw CommandError("no active object with " + Text(cmd, "component"));
    *component = c;
    return &c->gameObject();
  }
  throw CommandError("give path or component");
}

// Looks for the field or operation on the named component, else on every component of the object.
template <class Pick>
std::pair<Component*, const std::invoke_result_t<Pick, const TypeInfo&>> FindMember(GameObject& go, Component* named,
                                                                                    Pick pick) {
  // A named component is searched alone. Its result may be null, so callers have to test the
  // binding before using it.
  if (named) return {named, pick(named->Type())};
  // The first component in the object's order that has the member wins; name a component to reach
  // the same member on a later one.
  for (const auto& c : go.components())
    if (auto m = pick(c->Type())) return {c.get(), m};
  return {nullptr, nullptr};
}

Json ObjectSummary(GameObject& go) {
  return Json{{"path", go.Path()},
              {"active", go.activeInHierarchy()},
              {"position", ToJson(go.transform().position())},
              {"euler", ToJson(go.transform().eulerAngles())}};
}

}  // namespace

AutomationDriver::AutomationDriver(Engine& engine, DriverPorts ports, double frameSeconds)
    : engine_(engine), ports_(std::move(ports)), frameSeconds_(frameSeconds) {}

std::string AutomationDriver::Handle(const std::string& line) {
  Json answer;
  try {
    // Measured on the raw text, before the parser builds a value from it.
    if (!JsonNestingWithin(line))
      throw CommandError("a command nests deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    Json cmd = Json::parse(line);
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string())
      throw CommandError("a command is a JSON object with a text field cmd");
    answer = Dispatch(cmd);
    // Commands that only act return an empty object and get their success mark here.
    if (!answer.contains("ok")) answer["ok"] = true;
  } catch (const Json::parse_error& e) {
    // Must stand before the general handler, since a parse error is a std::exception too and would
    // lose its "not JSON" prefix.
    answer = Json{{"ok", false}, {"error", std::string("not JSON: ") + e.what()}};
  } catch (const std::exception& e) {
    answer = Json{{"ok", false}, {"error", e.what()}};
  }
  // Keep "ok" first so that a reader can tell success at a glance.
  Json ordered = Json::object();
  // The answer is put together by hand because a Json object sorts its keys:
  // {"active":2,"ok":true} has to go out as {"ok":true,"active":2}.
  std::string out = "{\"ok\":" + std::string(answer["ok"].get<bool>() ? "true" : "false");
  for (auto it = answer.begin(); it != answer.end(); ++it) {
    if (it.key() == "ok") continue;
    // Bytes that are not valid UTF-8 are replaced in the values; by default dump would throw, and
    // this loop runs outside the try block.
    out += "," + Json(it.key()).dump() + ":" + it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return out + "}";
}

// Relies on Handle having checked that cmd holds a text field of that name. A new command needs
// its branch above the final throw.
Json AutomationDriver::Dispatch(const Json& cmd) {
  const std::string& name = cmd["cmd"].get_ref<const std::string&>();
  if (name == "step") return Step(cmd);
  if (name == "key") return Input(cmd, "key");
  if (name == "button") return Input(cmd, "button");
  if (name == "axis") {
    // The fallback 0 only keeps this read from throwing; a missing or non-number value is refused
    // on the next line and never reaches the port.
    float value = cmd.contains("value") && cmd["value"].is_number() ? cmd["value"].get<float>() : 0.0f;
    if (!cmd.contains("value") || !cmd["value"].is_number()) throw CommandError("axis needs a number value");
    if (value < -1.0f || value > 1.0f) throw CommandError("axis value must be within -1..1");
    if (!ports_.axis) throw CommandError("no input layer");
    ports_.axis(Text(cmd, "name"), value);
    return Json::object();
  }
  if (name == "click") {
    if (!ports_.click) throw CommandError("no UI layer");
    if (auto err = ports_.click(Text(cmd, "path"))) throw CommandError(*err);
    return Json::object();
  }
  if (name == "call") return Call(cmd);
  if (name == "get") return Get(cmd);
  if (name == "set") return Set(cmd);
  if (name == "count") return Count(cmd);
  if (name == "prefs") return Prefs(cmd);
  if (name == "clock") return Clock(cmd);
  if (name == "scene") return Scene(cmd);
  if (name == "time") return TimeInfo();
  if (name == "log") return LogLines();
  if (name == "objects") return Objects(cmd);
  if (name == "describe") return Describe(cmd);
  if (name == "memory") {
    auto m = ProcessMemory::Read();
    if (!m) throw CommandError("this system does not report the process's memory");
    Json answer{{"residentKb", m->residentKb}, {"peakKb", m->peakKb}, {"anonKb", m->anonKb}, {"fileKb", m->fileKb}};
    // A negative heapInUseKb means there is no heap figure, so both heap fields are left out. The
    // comma keeps the two assignments under the one condition.
    if (m->heapInUseKb >= 0) answer["heapInUseKb"] = m->heapInUseKb, answer["heapFreeKb"] = m->heapFreeKb;
    return answer;
  }
  if (name == "screenshot") {
    if (!ports_.screenshot) throw CommandError("screenshots need a window; this run is headless");
    if (auto err = ports_.screenshot(Text(cmd, "file"))) throw CommandError(*err);
    return Json::object();
  }
  if (name == "quit") {
    // Only raises the flag that quitRequested reports; a step handled afterwards runs no frames.
    quit_ = true;
    return Json::object();
  }
  throw CommandError("unknown command " + name);
}

// The frame runs before the releases, so a tapped key is down for one whole frame. After a tap, a
// step of 3 frames sees it pressed in the first and released for the other two.
void AutomationDriver::StepOneFrame() {
  if (ports_.frame)
    ports_.frame();
  else
    engine_.Frame(frameSeconds_);
  frames_++;
  if (!pendingRelease_.empty()) {
    // The list is moved out and emptied before the ports are called, so each release is sent once.
    auto releases = std::move(pendingRelease_);
    pendingRelease_.clear();
    for (auto& [n, isButton] : releases) {
      if (isButton && ports_.button) ports_.button(n, false);
      if (!isButton && ports_.key) ports_.key(n, false);
    }
  }
}

// The field frames wins over seconds, and with neither the step is one frame. A count of 0 is
// allowed: it runs nothing and leaves pending taps held.
Json AutomationDriver::Step(const Json& cmd) {
  long long frames = 0;
  if (cmd.contains("frames")) {
    if (!cmd["frames"].is_number_integer() || cmd["frames"].get<long long>() < 0)
      throw CommandError("frames must be a whole number");
    frames = cmd["frames"].get<long long>();
  } else if (cmd.contains("seconds")) {
    if (!cmd["seconds"].is_number() || cmd["seconds"].get<double>() < 0) throw CommandError("seconds must be a number");
    // Checked before rounding: a count beyond the integers does not round to anything.
    double wanted = std::round(cmd["seconds"].get<double>() / frameSeconds_);
    // Written as a negated comparison so that a NaN is refused as well. With a frame of 0.02
    // seconds, 1.5 seconds become 75 frames.
    if (!(wanted <= kMaxFramesPerStep)) throw CommandError("too many frames in one step");
    frames = static_cast<long long>(wanted);
  } else {
    frames = 1;
  }
  if (frames > kMaxFramesPerStep) throw CommandError("too many frames in one step");
  for (long long i = 0; i < frames && !quit_; i++) StepOneFrame();
  return Json{{"frames", frames}, {"time", engine_.time().gameTime}, {"realtime", engine_.time().realTime}};
}

Json AutomationDriver::Input(const Json& cmd, const char* kind) {
  // Made a std::string so that the text is compared and not the pointers.
  bool isButton = std::string(kind) == "button";
  auto& port = isButton ? ports_.button : ports_.key;
  if (!port) throw CommandError("no input layer");
  const std::string& n = Text(cmd, "name");
  const std::string& state = Text(cmd, "state");
  if (state == "down")
    port(n, true);
  else if (state == "up")
    port(n, false);
  else if (state == "tap") {
    port(n, true);
    // The kind is stored with the name so that StepOneFrame releases through the same port that
    // was pressed.
    pendingRelease_.emplace_back(n, isButton);
  } else {
    throw CommandError("state is down, up or tap");
  }
  return Json::object();
}

Json AutomationDriver::Call(const Json& cmd) {
  Component* named = nullptr;
  GameObject* go = TargetObject(engine_, cmd, &named);
  const std::string& op = Text(cmd, "op");
  auto [c, binding] = FindMember(*go, named, [&](const TypeInfo& t) { return t.FindOp(op); });
  if (!binding) throw CommandError(go->Path() + " has no operation " + op);
  // Missing args become an empty array, so an operation without parameters can be called by name
  // alone.
  Json args = cmd.contains("args") ? cmd["args"] : Json::array();
  Json value = binding->call(*c, args);
  // An operation with no result answers with ok alone, without a value field.
  if (value.is_null()) return Json::object();
  return Json{{"value", value}};
}

Json AutomationDriver::Get(const Json& cmd) {
  Component* named = nullptr;
  GameObject* go = TargetObject(engine_, cmd, &named);
  // Without a field the object itself is described: path, active state, position and angles.
  if (!cmd.contains("field")) return ObjectSummary(*go);
  const std::string& field = Text(cmd, "field");
  auto [c, binding] = FindMember(*go, named, [&](const TypeInfo& t) { return t.FindField(field); });
  if (!binding) throw CommandError(go->Path() + " has no field " + field);
  return Json{{"value", binding->get(*c)}};
}

Json AutomationDriver::Set(const Json& cmd) {
  Component* named = nullptr;
  GameObject* go = TargetObject(engine_, cmd, &named);
  const std::string& field = Text(cmd, "field");
  if (!cmd.contains("value")) throw CommandError("set needs a value");
  auto [c, binding] = FindMember(*go, named, [&](const TypeInfo& t) { return t.FindField(field); });
  if (!binding) throw CommandError(go->Path() + " has no field " + field);
  // A binding without a setter can be read through get, but is refused here before anything is
  // written.
  if (!binding->set) throw CommandError(field + " is read-only");
  binding->set(*c, cmd["value"]);
  return Json::object();
}

Json AutomationDriver::Count(const Json& cmd) {
  return Json{{"value", engine_.CountActiveWith(Text(cmd, "component"))}};
}

Json AutomationDriver::Prefs(const Json& cmd) {
  const std::string& op = Text(cmd, "op");
  auto intValue = [&](const char* f) {
    if (!cmd.contains(f) || !cmd[f].is_number_integer()) throw CommandError(std::string(f) + " must be a whole number");
    long long v = cmd[f].get<long long>();
    // Checked in 64 bits before narrowing: 3000000000 is refused, where a plain cast would store
    // -1294967296.
    if (v < INT32_MIN || v > INT32_MAX) throw CommandError(std::string(f) + " is outside 32 bits");
    return static_cast<int32_t>(v);
  };
  // Inside this class Prefs names the member function, so the store has to be written mech::Prefs;
  // the same goes for Clock. A missing default counts as 0.
  if (op == "get_int")
    return Json{{"value", mech::Prefs::GetInt(Text(cmd, "key"), cmd.contains("default") ? intValue("default") : 0)}};
  // Writes add "onDisk": whether the value reached the settings file, or only the memory store
  // that stands in for it while the file cannot be written.
  if (op == "set_int") return Json{{"onDisk", mech::Prefs::SetInt(Text(cmd, "key"), intValue("value"))}};
  if (op == "get_text") return Json{{"value", mech::Prefs::GetString(Text(cmd, "key"))}};
  if (op == "set_text") return Json{{"onDisk", mech::Prefs::SetString(Text(cmd, "key"), Text(cmd, "value"))}};
  if (op == "has") return Json{{"value", mech::Prefs::HasKey(Text(cmd, "key"))}};
  if (op == "delete") return Json{{"onDisk", mech::Prefs::DeleteKey(Text(cmd, "key"))}};
  throw CommandError("prefs op is get_int, set_int, get_text, set_text, has or delete");
}

Json AutomationDriver::Clock(const Json& cmd) {
  // The field now wins over advance. With neither, the clock is left alone and the command only
  // reports it.
  if (cmd.contains("now")) {
    auto t = ParseIso(Text(cmd, "now"));
    if (!t) throw CommandError("now is a local time like 2026-12-22T20:00:00");
    mech::Clock::SetNow(*t);
  } else if (cmd.contains("advance")) {
    if (!cmd["advance"].is_number() || !std::isfinite(cmd["advance"].get<double>()))
      throw CommandError("advance is seconds");
    mech::Clock::Advance(cmd["advance"].get<double>());
  }
  // Read after the change, so the answer shows the new time.
  return Json{{"now", FormatIso(mech::Clock::Now())}};
}

Json AutomationDriver::Scene(const Json& cmd) {
  if (cmd.contains("load")) {
    if (!cmd["load"].is_number_integer()) throw CommandError("load is a build index");
    // Checked wide: a huge index must not wrap round onto a real scene.
    const Json& load = cmd["load"];
    // Unsigned and signed values are compared in their own type. 4294967297 is refused here, while
    // a narrowing cast would make it 1.
    bool fits = load.is_number_unsigned() ? load.get<uint64_t>() <= INT32_MAX
                                          : load.get<int64_t>() >= INT32_MIN && load.get<int64_t>() <= INT32_MAX;
    if (!fits) throw CommandError("no scene with build index " + load.dump());
    int index = load.get<int>();
    // A negative index passes the range check, so the registry decides whether such a scene
    // exists.
    if (!SceneRegistry::Find(index)) throw CommandError("no scene with build index " + std::to_string(index));
    engine_.LoadScene(index);
    // The load happens at the start of the next frame; answer what will be active then.
    return Json{{"active", index}};
  }
  return Json{{"active", engine_.activeSceneIndex()}};
}

Json AutomationDriver::TimeInfo() {
  const TimeState& t = engine_.time();
  return Json{{"timeScale", t.timeScale},
              {"fixedDeltaTime", t.fixedDelta},
              {"time", t.gameTime},
              {"realtime", t.realTime},
              {"frame", t.frameCount}};
}

Json AutomationDriver::LogLines() {
  Json lines = Json::array();
  // Lines go out as plain text, so the prefix is all that marks an error.
  for (auto& l : Log::TakeNew()) lines.push_back(l.error ? "ERROR: " + l.text : l.text);
  return Json{{"lines", lines}};
}

// Additions to the protocol (docs/automation.md): list objects, and describe what a component binds.
Json AutomationDriver::Objects(const Json& cmd) {
  Json list = Json::array();
  // Both fields are optional, but one of the wrong type makes value() throw, which Handle answers
  // as an error.
  bool includeInactive = cmd.value("inactive", false);
  std::string under = cmd.value("under", std::string());
  engine_.ForEachObject(
      [&](GameObject& go) {
        std::string p = go.Path();
        // Compares plain text from the start of the path: "Menu/Row" lets through "Menu/Row/Icon"
        // and also "Menu/Row2".
        if (!under.empty() && p.rfind(under, 0) != 0) return;
        list.push_back(p);
      },
      includeInactive);
  return Json{{"value", list}};
}

Json AutomationDriver::Describe(const Json& cmd) {
  Component* named = nullptr;
  GameObject* go = TargetObject(engine_, cmd, &named);
  Json comps = Json::array();
  for (const auto& c : go->components()) {
    // A named component limits the list to itself; with a path alone, all components of the object
    // are described.
    if (named && c.get() != named) continue;
    comps.push_back(Json{{"type", c->Type().name()}, {"fields", c->Type().FieldNames()}, {"ops", c->Type().OpNames()}});
  }
  Json out = ObjectSummary(*go);
  out["components"] = comps;
  return out;
}

}  // namespace mech::app
