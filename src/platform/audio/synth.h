#pragma once
// Sounds made in code, so that the game carries no recorded assets. Each one is deterministic
// (its noise comes from its own seeded generator, never the game's random source) and returns
// mono samples at 44100 Hz in [-1, 1].
#include <string>
#include <vector>

namespace mech::synth {

using Samples = std::vector<float>;

Samples Shot(int variant = 0);
Samples MachineGunBurst(int rounds = 5);
Samples Explosion(int variant = 0);
Samples MissileWhoosh();
Samples Horn(int variant = 0);
Samples Scream(int variant = 0);
// A short cry that falls away, with the thud of a body on the ground.
Samples DeathCry();
Samples Click();
Samples Whoosh();
Samples EngineLoop();  // seamless: meant to loop
Samples TypingTick();
Samples Coin();
Samples Jump();
Samples Slam();
Samples Heal();
Samples Alarm();
Samples Transformation();  // a machine rebuilding itself: servo whine rising over clanks, about 2.8 s
Samples MusicLoop();       // a short procedural track that loops seamlessly
Samples Siren();           // two seconds of a wailing siren, seamless: meant to loop
Samples RotorLoop();       // helicopter blades chopping, seamless: meant to loop
Samples BossWarning();     // a deep klaxon, three blasts
// What a voice line sounds like without speech synthesis: a soft two-tone chirp whose length
// grows with the text.
Samples VoiceTone(const std::string& text);

}  // namespace mech::synth
