#pragma once
// A label. Rich-text markup is not interpreted: the text is drawn as written.
#include <string>

#include "platform/ui/graphic.h"

namespace mech {

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

class Text final : public Graphic {
  MECH_COMPONENT(Text, Graphic)

 public:
  std::string text;
  int fontSize = 14;
  std::string font;  // a name the renderer maps to a face; empty for its default
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;

  static void Bind(TypeBinder<Text>& b);
  // Places from a pool with the life token in front (TokenPlaces): a tween's check that the
  // element lives and what it writes are one cache line, or two side by side.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                "LowerLeft", "LowerCenter", "LowerRight")
