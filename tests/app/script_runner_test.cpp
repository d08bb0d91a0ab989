// Plays every automation script in tests/scripts through the real binary and checks the answers.
//
// A script is JSON lines. The first line may be {"args": "..."}: the command-line flags. Every
// other line is a protocol command; besides what the game reads it may carry
//   "expect":    an object whose members must equal those of the answer (numbers within 1e-6),
//   "expect_le"/"expect_ge": {"member": number} bounds on numeric members of the answer,
//   "expect_log": a text that must appear in the answer's "lines",
//   "save":      {"as": "name", "member": "value"} keeping a member of the answer;
// and any text "$name" in a later command is replaced by what was saved under that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/binding_json.h"
#include "run_binary.h"
#include "session.h"

namespace mech::test {
namespace {

using nlohmann::json;

json Substitute(const json& j, const std::map<std::string, json>& saved) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.size() > 1 && s[0] == '$') {
      auto it = saved.find(s.substr(1));
      if (it != saved.end()) return it->second;
    }
    return j;
  }
  if (j.is_array() || j.is_object()) {
    json out = j;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Substitute(*it, saved);
    return out;
  }
  return j;
}

bool Same(const json& want, const json& got) {
  if (want.is_number() && got.is_number()) return std::abs(want.get<double>() - got.get<double>()) <= 1e-6;
  if (want.is_array() && got.is_array() && want.size() == got.size()) {
    for (size_t i = 0; i < want.size(); i++)
      if (!Same(want[i], got[i])) return false;
    return true;
  }
  return want == got;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, Plays) {
  std::ifstream in(GetParam());
  ASSERT_TRUE(in) << GetParam();
  std::vector<json> lines;
  std::string text;
  while (std::getline(in, text))
    if (text.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(json::parse(text));
  std::string args;
  size_t first = 0;
  if (!lines.empty() && lines[0].contains("args")) {
    args = lines[0]["args"].get<std::string>();
    first = 1;
  }
  ScratchDir data("script");  // outlives the session below
  for (size_t at; (at = args.find("${SOURCE}")) != std::string::npos;) args.replace(at, 9, MECH_SOURCE_DIR);
  Session session(args + " --data-dir " + data.string());
  std::map<std::string, json> saved;
  for (size_t i = first; i < lines.size(); i++) {
    json cmd = Substitute(lines[i], saved);
    json check = cmd;
    for (const char* k : {"expect", "expect_le", "expect_ge", "expect_log", "save", "note"}) cmd.erase(k);
    json answer = session.Ask(cmd);
    std::string where = GetParam() + " line " + std::to_string(i + 1) + ": " + cmd.dump() + " -> " + answer.dump();
    ASSERT_FALSE(answer.is_discarded()) << where << "\n" << session.errors();
    if (!(check.contains("expect") && check["expect"].contains("ok")))
      EXPECT_EQ(answer.value("ok", false), true) << where;
    if (check.contains("expect"))
      for (auto it = check["expect"].begin(); it != check["expect"].end(); ++it)
        EXPECT_TRUE(answer.contains(it.key()) && Same(it.value(), answer[it.key()]))
            << where << " (want " << it.key() << " = " << it.value() << ")";
    if (check.contains("expect_le"))
      for (auto it = check["expect_le"].begin(); it != check["expect_le"].end(); ++it)
        EXPECT_LE(answer.value(it.key(), 1e300), it.value().get<double>()) << where;
    if (check.contains("expect_ge"))
      for (auto it = check["expect_ge"].begin(); it != check["expect_ge"].end(); ++it)
        EXPECT_GE(answer.value(it.key(), -1e300), it.value().get<double>()) << where;
    if (check.contains("expect_log")) {
      std::string all = answer.contains("lines") ? answer["lines"].dump() : "";
      EXPECT_NE(all.find(check["expect_log"].get<std::string>()), std::string::npos) << where;
    }
    if (check.contains("save"))
      saved[check["save"]["as"].get<std::string>()] = answer[check["save"].value("member", "value")];
  }
}

std::vector<std::string> Scripts() {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(std::string(MECH_SOURCE_DIR) + "/tests/scripts"))
    if (e.path().extension() == ".jsonl") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Automation, ScriptTest, ::testing::ValuesIn(Scripts()), [](const auto& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (auto& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
}  // namespace mech::test
