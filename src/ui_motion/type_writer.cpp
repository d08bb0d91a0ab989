/*
 * TypeText starts a sequence that decodes the text just to count its characters, then restarts the
 * sound and waits timeLapse real seconds for each one.
 */
#include "ui_motion/type_writer.h"

#include "ui_motion/utf8.h"

namespace mech {

void TypeWriter::TypeText(Text*, const std::string& targetText, float timeLapse, AudioSource* soundFX) {
  StartSequence(BuildText(targetText, timeLapse, Ref<AudioSource>(soundFX)));
}

// The text is taken by value because the sequence is still running after the caller's string may
// be gone.
Sequence TypeWriter::BuildText(std::string targetText, float timeLapse, Ref<AudioSource> soundFX) {
  size_t characters = utf8::Decode(targetText).size();
  for (size_t i = 0; i < characters; i++) {
    if (soundFX) {
      soundFX->pitch = 1.0f;
      soundFX->Stop();
      soundFX->Play();
    }
    co_await WaitRealSeconds{timeLapse};
  }
}

}  // namespace mech
