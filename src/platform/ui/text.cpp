/*
 * Exposes the label's fields to binding by name and takes each label's memory from one pool shared
 * by the process.
 */
#include "platform/ui/text.h"

#include "platform/core/binding_json.h"
#include "platform/core/slab_pool.h"

namespace mech {

namespace {
// Places are sized for Text itself, which is final.
constinit TokenPlaces g_places(sizeof(Text), 64);
}  // namespace

void* Text::operator new(size_t size) { return g_places.New(size); }
void Text::operator delete(void* p, size_t size) { g_places.Delete(p, size); }

void Text::Bind(TypeBinder<Text>& b) {
  b.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText);
}

}  // namespace mech
