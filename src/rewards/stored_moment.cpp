#include "rewards/stored_moment.h"

#include "platform/store/prefs.h"

namespace mech {

StoredMoment ReadStoredMoment(const std::string& key, DateTime now, TimeSpan latestPlausible) {
  StoredMoment m;
  m.present = Prefs::HasKey(key);
  if (!m.present) return m;
  m.text = Prefs::GetString(key);
  auto parsed = ParseDateStampText(m.text);
  // Bit 63 is set in every stamp the game writes, so a readable one always begins with "-".
  if (!parsed || m.text.empty() || m.text[0] != '-') return m;
  if (*parsed - now > latestPlausible) return m;
  m.value = parsed;
  return m;
}

}  // namespace mech
