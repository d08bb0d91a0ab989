#include "platform/ui/text.h"

#include "platform/core/binding_json.h"

namespace mech {

void Text::Bind(TypeBinder<Text>& b) {
  b.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText);
}

}  // namespace mech
