/*
 * Builds each sound as a buffer of floats, sample by sample: oscillators and noise are shaped by
 * envelopes, layered with Mix, scaled by Normalize and often faded at the ends. Levels inside a
 * generator are therefore only relative, since Normalize sets the final peak. Sounds meant to loop
 * skip the closing Fade, which would leave a dip at each repeat, and rely on lengths that hold
 * whole cycles or bars. Noise and filter state live inside each call, so calls share nothing and
 * can run on several threads.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mech::synth {

namespace {
constexpr float kRate = 44100.0f;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The fraction is dropped: 0.085 s is 3748.5 samples and gives 3748.
size_t Count(float seconds) { return static_cast<size_t>(seconds * kRate); }

// A tiny generator of its own: the game's random source must not move when a sound is made.
struct Noise {
  uint32_t state;
  // This xorshift can never leave a state of zero, and the + 1 keeps seed 0 out of it.
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// One-pole low-pass, enough to turn white noise into rumble or hiss.
struct LowPass {
  float a, y = 0.0f;
  // a is the share of the gap to the new sample closed at each step: about 0.03 at 220 Hz, 0.23 at
  // 1800 Hz. y carries over between calls, so each filtered layer needs a LowPass of its own.
  explicit LowPass(float cutoffHz) : a(1.0f - std::exp(-kTau * cutoffHz / kRate)) {}
  float operator()(float x) { return y += a * (x - y); }
};

// Rises in a straight line to 1 over attack, then decays exponentially: attack 0.02 and decayRate
// 1.2 leave about half at 0.6 s.
float Envelope(float t, float attack, float decayRate) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) * decayRate);
}

void Normalize(Samples& s, float peak = 0.9f) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::abs(v));
  // An empty or silent buffer has no peak to divide by and stays as it is.
  if (m > 0.0f)
    for (float& v : s) v *= peak / m;
}

// Short fades at both ends so that nothing clicks when a sound starts or is cut.
void Fade(Samples& s, float seconds = 0.004f) {
  // Half the length at most, so the two ramps never overlap and scale a sample twice.
  size_t n = std::min(Count(seconds), s.size() / 2);
  for (size_t i = 0; i < n; i++) {
    float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void Mix(Samples& into, const Samples& what, size_t at, float gain = 1.0f) {
  // Grows the target as needed, so a sound can be built up from an empty buffer. Sums may pass 1
  // until Normalize runs.
  if (into.size() < at + what.size()) into.resize(at + what.size(), 0.0f);
  for (size_t i = 0; i < what.size(); i++) into[at + i] += what[i] * gain;
}

Samples Tone(float seconds, float fromHz, float toHz, float attack, float decay, float square = 0.0f) {
  Samples s(Count(seconds));
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float f = fromHz + (toHz - fromHz) * (t / seconds);
    // The phase is summed step by step, so the wave stays continuous while the pitch glides.
    phase += kTau * f / kRate;
    float v = std::sin(phase);
    // Blends in a square wave: with square 0.6 a sine value of 0.5 becomes 0.4 * 0.5 + 0.6 = 0.8,
    // harsher at the same pitch.
    if (square > 0.0f) v = (1.0f - square) * v + square * (v >= 0 ? 1.0f : -1.0f);
    s[i] = v * Envelope(t, attack, decay);
  }
  return s;
}

// Twelve semitones double the pitch: 3 gives about 523 Hz and -24 gives 110 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }
}  // namespace

Samples Shot(int variant) {
  Samples s(Count(0.35f));
  Noise n(11 + variant);
  LowPass body(1800.0f - 300.0f * variant);
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    // The thump under the noise drops from 190 Hz towards 50 Hz.
    phase += kTau * (140.0f * std::exp(-t * 20.0f) + 50.0f) / kRate;
    s[i] = (body(n.Next()) * 1.2f + std::sin(phase) * 0.8f) * Envelope(t, 0.001f, 18.0f);
  }
  Normalize(s);
  Fade(s);
  return s;
}

Samples MachineGunBurst(int rounds) {
  Samples out;
  Samples one = Shot(1);
  // Cutting the shot short leaves a sudden end, which the Fade below smooths before the copies are
  // laid down.
  one.resize(Count(0.12f));
  Fade(one);
  // Rounds start 0.085 s apart and last 0.12 s, so neighbours overlap; five take about 0.46 s.
  // Every second one is quieter, so the burst sounds less mechanical.
  for (int r = 0; r < rounds; r++) Mix(out, one, Count(0.085f) * static_cast<size_t>(r), r % 2 ? 0.85f : 1.0f);
  Normalize(out);
  return out;
}

Samples Explosion(int variant) {
  Samples s(Count(1.8f));
  Noise n(23 + variant);
  LowPass rumble(260.0f), crack(2500.0f);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float x = n.Next();
    // Both filters hear the same noise: the crack dies within a fraction of a second while the
    // rumble rolls on. The factor 3 makes up for how much the low cutoff removes.
    s[i] = rumble(x) * 3.0f * Envelope(t, 0.005f, 2.2f) + crack(x) * Envelope(t, 0.001f, 14.0f);
  }
  Normalize(s);
  Fade(s);
  return s;
}

Samples MissileWhoosh() {
  Samples s(Count(1.1f));
  Noise n(37);
  float cutoff = 400.0f;
  LowPass lp(cutoff);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    // Only the coefficient changes, from 300 Hz up to about 3160 Hz; the filter keeps its y, so
    // the opening sweep has no jumps.
    lp.a = 1.0f - std::exp(-kTau * (300.0f + 2600.0f * t) / kRate);
    float swell = std::sin(std::numbers::pi_v<float> * t / 1.1f);
    s[i] = lp(n.Next()) * swell;
  }
  Normalize(s, 0.7f);
  Fade(s);
  return s;
}

Samples Horn(int variant) {
  float base = 330.0f + 45.0f * static_cast<float>(variant);
  Samples a = Tone(0.7f, base, base, 0.02f, 0.6f, 0.6f);
  // 1.26 is close to four semitones, a major third: 330 Hz is paired with about 416 Hz.
  Samples b = Tone(0.7f, base * 1.26f, base * 1.26f, 0.02f, 0.6f, 0.6f);
  Mix(a, b, 0);
  Normalize(a, 0.7f);
  Fade(a, 0.02f);
  return a;
}

Samples Scream(int variant) {
  float seconds = 1.1f + 0.2f * static_cast<float>(variant);
  Samples s(Count(seconds));
  Noise n(51 + variant);
  LowPass breath(3000.0f);
  float phase = 0.0f;
  float base = 620.0f + 90.0f * static_cast<float>(variant);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float f = base + 180.0f * std::sin(t * 3.0f) + 25.0f * std::sin(t * kTau * 6.0f);  // rise and vibrato
    phase += kTau * f / kRate;
    // The overtones use multiples of one phase, so they follow the vibrato in step with the
    // fundamental.
    float voice = std::sin(phase) + 0.4f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase);
    s[i] = (voice + breath(n.Next()) * 0.5f) * Envelope(t, 0.06f, 1.4f);
  }
  Normalize(s, 0.75f);
  Fade(s, 0.02f);
  return s;
}

Samples DeathCry() {
  Samples s(Count(0.9f));
  Noise n(83);
  LowPass breath(2400.0f), thud(180.0f);
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float f = 520.0f * std::exp(-t * 2.2f) + 140.0f;  // the voice breaks and sinks
    phase += kTau * f / kRate;
    float voice = (std::sin(phase) + 0.5f * std::sin(2.0f * phase)) * Envelope(t, 0.03f, 4.0f);
    // The thud waits until 0.55 s and then runs on its own envelope. It draws from the same
    // generator as the breath below, so changing the order or number of draws changes the sound.
    float body = t > 0.55f ? thud(n.Next()) * 6.0f * Envelope(t - 0.55f, 0.005f, 18.0f) : 0.0f;
    s[i] = voice + breath(n.Next()) * 0.3f * Envelope(t, 0.02f, 5.0f) + body;
  }
  Normalize(s, 0.75f);
  Fade(s, 0.01f);
  return s;
}

Samples Click() {
  Samples s = Tone(0.04f, 1800.0f, 1200.0f, 0.0005f, 120.0f);
  Normalize(s, 0.6f);
  // Shorter than the default fade, which would swallow much of the sharp start.
  Fade(s, 0.001f);
  return s;
}

Samples Whoosh() {
  Samples s(Count(0.45f));
  Noise n(67);
  LowPass lp(800.0f);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    // Cutoff and loudness follow the same half sine, so the sound is brightest, at 3500 Hz, when
    // it is loudest.
    lp.a = 1.0f - std::exp(-kTau * (500.0f + 3000.0f * std::sin(std::numbers::pi_v<float> * t / 0.45f)) / kRate);
    s[i] = lp(n.Next()) * std::sin(std::numbers::pi_v<float> * t / 0.45f);
  }
  Normalize(s, 0.6f);
  Fade(s);
  return s;
}

Samples EngineLoop() {
  // Whole cycles of every partial in one second, so the loop has no seam.
  Samples s(Count(1.0f));
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float v = std::sin(kTau * 55.0f * t) + 0.6f * std::sin(kTau * 110.0f * t + 0.3f) +
              0.3f * std::sin(kTau * 165.0f * t) + 0.15f * std::sin(kTau * 330.0f * t);
    // The throb fits the one-second loop as well, with 8 whole cycles; any frequency added here
    // has to be a whole number of hertz.
    float throb = 0.8f + 0.2f * std::sin(kTau * 8.0f * t);
    s[i] = v * throb;
  }
  Normalize(s, 0.5f);
  return s;
}

Samples TypingTick() {
  Samples s(Count(0.03f));
  Noise n(71);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    s[i] = (n.Next() * 0.5f + std::sin(kTau * 2400.0f * t)) * Envelope(t, 0.0005f, 160.0f);
  }
  Normalize(s, 0.4f);
  Fade(s, 0.001f);
  return s;
}

Samples Coin() {
  Samples s = Tone(0.09f, Note(14), Note(14), 0.002f, 20.0f, 0.3f);
  // The higher note, about 1319 Hz after 988 Hz, enters just before the first one ends, leaving no
  // gap.
  Mix(s, Tone(0.35f, Note(19), Note(19), 0.002f, 9.0f, 0.3f), Count(0.08f));
  Normalize(s, 0.6f);
  Fade(s);
  return s;
}

Samples Jump() {
  Samples s = Tone(0.3f, 220.0f, 660.0f, 0.005f, 6.0f, 0.4f);
  Normalize(s, 0.6f);
  Fade(s);
  return s;
}

Samples Slam() {
  Samples s = Explosion(3);
  // Keeps the first half of the 1.8 s explosion; the Fade at the end softens the cut.
  s.resize(Count(0.9f));
  Samples thump = Tone(0.5f, 90.0f, 35.0f, 0.002f, 7.0f);
  Mix(s, thump, 0, 2.0f);
  Normalize(s);
  Fade(s);
  return s;
}

Samples Heal() {
  Samples out;
  // A rising C major chord, C5, E5, G5 and C6. Notes start 0.09 s apart and last 0.4 s, so they
  // ring together.
  const int notes[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; i++) Mix(out, Tone(0.4f, Note(notes[i]), Note(notes[i]), 0.01f, 6.0f), Count(0.09f) * i, 0.5f);
  Normalize(out, 0.6f);
  Fade(out);
  return out;
}

Samples Alarm() {
  Samples out;
  for (int i = 0; i < 4; i++) {
    // High and low notes take turns every quarter second, four pairs in 2 s.
    Mix(out, Tone(0.25f, 880.0f, 880.0f, 0.005f, 0.5f, 0.7f), Count(0.5f) * i);
    Mix(out, Tone(0.25f, 660.0f, 660.0f, 0.005f, 0.5f, 0.7f), Count(0.5f) * i + Count(0.25f));
  }
  Normalize(out, 0.6f);
  Fade(out);
  return out;
}

Samples Transformation() {
  // A servo whine that climbs and falls twice, clanks of parts locking in place, and a hiss of
  // air as the last plates settle.
  constexpr float length = 2.8f;
  Samples out(Count(length));
  Noise n(97);
  LowPass hiss(2500.0f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    // Goes from 0 to 1 and back every 1.4 s, driving both the pitch and the loudness of the whine.
    float sweep = 0.5f - 0.5f * std::cos(kTau * t / (length * 0.5f));
    float whine = std::sin(kTau * (180.0f + 520.0f * sweep) * t) * 0.25f * sweep;
    // The hiss enters at 2.1 s and its gain runs down to zero at 2.8 s. Its noise draws come
    // before those of the clanks, so its length also changes their noise.
    float air = t > length - 0.7f ? hiss(n.Next()) * 0.35f * (length - t) / 0.7f : 0.0f;
    out[i] = whine + air;
  }
  const float clanks[] = {0.18f, 0.55f, 0.8f, 1.15f, 1.4f, 1.7f, 1.95f, 2.3f};
  for (int k = 0; k < 8; k++) {
    // Each clank starts 20 Hz lower than the one before, from 320 Hz down to 180 Hz. The last ends
    // at about 2.46 s, inside the buffer.
    Mix(out, Tone(0.16f, 320.0f - 20.0f * static_cast<float>(k), 140.0f, 0.001f, 28.0f, 0.6f), Count(clanks[k]), 0.6f);
    Samples tick(Count(0.03f));
    for (auto& v : tick) v = n.Next();
    Mix(out, tick, Count(clanks[k]), 0.3f);
  }
  Normalize(out, 0.7f);
  Fade(out);
  return out;
}

Samples MusicLoop() {
  // Four bars at 120 beats a minute: kick on the beat, hats on the off-beat, a bass line and an
  // arpeggio over i–VI–III–VII in A minor. Notes never cross the loop end, so it repeats cleanly.
  constexpr float beat = 0.5f;
  Samples out(Count(beat * 16));
  const int roots[4] = {-24, -28, -33, -26};  // A, F, C, G below A4
  const int chord[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
  Noise n(89);
  for (int bar = 0; bar < 4; bar++) {
    for (int b = 0; b < 4; b++) {
      size_t at = Count(beat * static_cast<float>(bar * 4 + b));
      Mix(out, Tone(0.3f, 120.0f, 40.0f, 0.001f, 14.0f), at, 0.9f);
      Samples hat(Count(0.05f));
      for (size_t i = 0; i < hat.size(); i++)
        hat[i] = n.Next() * Envelope(static_cast<float>(i) / kRate, 0.0005f, 90.0f);
      Mix(out, hat, at + Count(beat / 2), 0.15f);
      Mix(out, Tone(beat * 0.9f, Note(roots[bar]), Note(roots[bar]), 0.01f, 3.0f, 0.5f), at, 0.35f);
      for (int k = 0; k < 2; k++) {
        // The eight half-beats of a bar step through the chord as 0, 1, 2, 0, 1, 2, 0, 1, and each
        // bar starts again at the root.
        int step = (b * 2 + k) % 3;
        // Two octaves above the bass: in the first bar step 1 is -24 + 24 + 3 = 3, about 523 Hz.
        float f = Note(roots[bar] + 24 + chord[bar][step]);
        Mix(out, Tone(beat * 0.45f, f, f, 0.005f, 8.0f, 0.2f), at + Count(beat / 2) * static_cast<size_t>(k), 0.2f);
      }
    }
  }
  // Holds the loop to exactly 8 s, 352800 samples, even if a note is later made to run over. The
  // last notes now end at about 7.98 s.
  out.resize(Count(beat * 16));
  Normalize(out, 0.7f);
  return out;
}

Samples VoiceTone(const std::string& text) {
  // 20 bytes of text give 1.2 s; up to 6 bytes give 0.4 s, and 50 or more give 3 s. Only the size
  // is used, so texts of equal size sound alike.
  float seconds = std::clamp(0.06f * static_cast<float>(text.size()), 0.4f, 3.0f);
  Samples s(Count(seconds));
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float f = (static_cast<int>(t / 0.18f) % 2 ? 392.0f : 330.0f);
    // Carrying the phase across the switch between 330 and 392 Hz avoids a click every 0.18 s.
    phase += kTau * f / kRate;
    float syllable = 0.6f + 0.4f * std::sin(kTau * t / 0.18f);
    s[i] = std::sin(phase) * syllable;
  }
  Normalize(s, 0.35f);
  Fade(s, 0.02f);
  return s;
}

Samples Siren() {
  // The pitch sweeps up and down once a second; the phase is carried so the wail has no clicks,
  // and two whole sweeps end where they began.
  Samples s(Count(2.0f));
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    // The offset of a quarter turn starts the sweep at its lowest pitch, 550 Hz; it peaks at 1250
    // Hz half a second later.
    float f = 900.0f + 350.0f * std::sin(kTau * 1.0f * t - 1.5707963f);
    phase += kTau * f / kRate;
    float v = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
    s[i] = v;
  }
  Normalize(s, 0.45f);
  return s;
}

Samples RotorLoop() {
  // Low noise thumped twelve times a second: the blades passing.
  Samples s(Count(1.0f));
  Noise n(97);
  LowPass rumble(220.0f);
  for (size_t i = 0; i < s.size(); i++) {
    float t = static_cast<float>(i) / kRate;
    float beat = std::fmod(t * 12.0f, 1.0f);
    float thump = std::exp(-beat * 9.0f);
    // The 0.25 keeps some noise between thumps. The 48 Hz tone makes four whole cycles per thump,
    // so every blade starts it at the same point.
    s[i] = rumble(n.Next()) * (0.25f + thump) + 0.2f * std::sin(kTau * 48.0f * t) * thump;
  }
  Normalize(s, 0.55f);
  return s;
}

Samples BossWarning() {
  Samples out;
  for (int i = 0; i < 3; i++) {
    Samples blast = Tone(0.6f, 140.0f, 120.0f, 0.02f, 1.2f, 0.8f);
    // The second tone stays at 1.5 times the first, 210 to 140 Hz and 180 to 120 Hz, so the
    // interval holds as both sink.
    Mix(blast, Tone(0.6f, 210.0f, 180.0f, 0.02f, 1.2f, 0.8f), 0, 0.6f);
    // Blasts of 0.6 s every 0.8 s leave gaps of 0.2 s, 2.2 s in all.
    Mix(out, blast, Count(0.8f) * static_cast<size_t>(i));
  }
  Normalize(out, 0.75f);
  Fade(out, 0.02f);
  return out;
}

}  // namespace mech::synth
