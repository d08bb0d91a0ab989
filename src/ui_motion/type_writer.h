#pragma once
// The typing sound of revealed texts: one click per character at a fixed pace.
#include <string>

#include "foundation/singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/ui/text.h"

namespace mech {

class TypeWriter : public Singleton<TypeWriter> {
  MECH_COMPONENT(TypeWriter, Singleton<TypeWriter>)

 public:
  TypeWriter() { SetThinks(false); }
  // Starts a click sequence of its own; earlier ones go on. The text element is not touched.
  void TypeText(Text* textComponent, const std::string& targetText, float timeLapse, AudioSource* soundFX);

  static void Bind(TypeBinder<TypeWriter>& b) { b.Op("TypeText", &TypeWriter::TypeText); }

 private:
  Sequence BuildText(std::string targetText, float timeLapse, Ref<AudioSource> soundFX);
};

}  // namespace mech
