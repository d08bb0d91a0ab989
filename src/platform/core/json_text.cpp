#include "platform/core/json_text.h"

#include "platform/core/binding_json.h"

namespace mech {

namespace {

// "line 1, column 2" out of the parser's own message, which starts with its error kind.
std::string PlaceOf(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  const std::string marker = "parse error at ";
  auto at = what.find(marker);
  if (at != std::string::npos) return what.substr(at + marker.size());
  return "byte " + std::to_string(e.byte) + ": " + what;
}

// Line and column of a byte offset, counted from 1.
std::string PlaceOfByte(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); i++) {
    if (text[i] == '\n') {
      line++;
      column = 1;
    } else {
      column++;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

size_t FirstTooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        i++;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if ((c == '[' || c == '{') && ++depth > limit)
      return i;
    else if (c == ']' || c == '}')
      depth--;
  }
  return text.size();
}

}  // namespace

bool JsonNestingWithin(std::string_view text, int limit) { return FirstTooDeep(text, limit) == text.size(); }

JsonParse ParseJsonText(std::string_view text, int limit) {
  JsonParse out;
  if (!JsonNestingWithin(text, limit)) {
    out.error =
        PlaceOfByte(text, FirstTooDeep(text, limit)) + ": nested deeper than " + std::to_string(limit) + " levels";
    return out;
  }
  try {
    out.value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    out.error = PlaceOf(e);
  } catch (const nlohmann::json::exception& e) {
    // A number too large for any type (1e999) is not a syntax error and carries no place.
    std::string what = e.what();
    out.error = what.substr(what.find(']') + 1);
    if (!out.error.empty() && out.error[0] == ' ') out.error.erase(0, 1);
  }
  return out;
}

}  // namespace mech
