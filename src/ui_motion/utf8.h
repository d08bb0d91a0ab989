#pragma once
// Texts as characters rather than bytes, for effects that work letter by letter.
#include <string>

namespace mech::utf8 {

std::u32string Decode(const std::string& text);
std::string Encode(const std::u32string& text);

}  // namespace mech::utf8
