#pragma once
// Parsing JSON that comes from outside (automation lines, data files). Parsing, copying, printing
// and freeing a JSON value all recurse once per level of nesting, so a text nested thousands of
// levels deep overflows the stack long before it runs out of memory. Such a text is refused before
// the parser sees it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mech {

// Deeper than any file or command the game reads; shallow enough for every recursion on it.
inline constexpr int kMaxJsonNesting = 64;

// Whether arrays and objects nest at most `limit` levels deep. Brackets inside strings do not count.
bool JsonNestingWithin(std::string_view text, int limit = kMaxJsonNesting);

struct JsonParse {
  nlohmann::json value;
  std::string error;  // empty on success; else "line L, column C: what is wrong"
  bool ok() const { return error.empty(); }
};

// Parses `text`, refusing one nested deeper than `limit`. Errors give the line and column.
JsonParse ParseJsonText(std::string_view text, int limit = kMaxJsonNesting);

}  // namespace mech
