#include "rewards/stored_moment.h"

#include "platform/store/prefs.h"

namespace mech {

StoredMoment ReadStoredMoment(const std::string& key, DateTime now, TimeSpan latestPlausible) {
  bool present = Prefs::HasKey(key);
  return JudgeStoredMoment(present, present ? Prefs::GetString(key) : std::string(), now, latestPlausible);
}

StoredMoment JudgeStoredMoment(bool present, std::string text, DateTime now, TimeSpan latestPlausible) {
  StoredMoment m;
  m.present = present;
  if (!m.present) return m;
  m.text = std::move(text);
  auto parsed = ParseDateStampText(m.text);
  // Bit 63 is set in every stamp the game writes, so a readable one always begins with "-".
  if (!parsed || m.text.empty() || m.text[0] != '-') return m;
  if (*parsed - now > latestPlausible) return m;
  m.value = parsed;
  return m;
}

}  // namespace mech
