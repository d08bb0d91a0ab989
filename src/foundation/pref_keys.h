#pragma once
// Every stored key the game uses, in one place. Families append decimal numbers to a prefix with
// no separator, sign or leading zeros.
#include <string>

#include "platform/store/pref_key.h"

namespace mech::keys {

inline constexpr const char* kCoins = "COINS";
inline constexpr int kCoinsAbsent = 100;
inline constexpr const char* kModeId = "MODE_ID";
inline constexpr const char* kLevelId = "LEVEL_ID";
inline constexpr const char* kPlayerId = "PLAYER_ID";
inline constexpr const char* kUnlockedLevelsPrefix = "UNLOCKED_LEVELS_";
inline constexpr int kUnlockedLevelsAbsent = 1;
inline constexpr const char* kPlayerIndexPrefix = "PlayerIndex";
inline constexpr const char* kSelectedPlayerIndexPrefix = "SelectedPlayerIndex";
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kFirst1 = "First1";
inline constexpr const char* kFirstP = "FirstP";
inline constexpr const char* kConsentAccepted = "ConsentAccepted";
inline constexpr const char* kRemoveAds = "RemoveAds";
inline constexpr const char* kGameplayCutscene = "GAMEPLAY_CUTSCENE";
inline constexpr const char* kBossId = "BOSS_ID";
inline constexpr const char* kTimedUnlockDefault = "TIMED_UNLOCK_";
inline constexpr const char* kUnlockStatusDefault = "UNLOCK_STATUS_";
inline constexpr const char* kKeyBindings = "KeyBindings";  // the player's controls, a JSON object

inline std::string UnlockedLevels(int mode) { return PrefKey(kUnlockedLevelsPrefix, mode); }
inline std::string PlayerIndex(int form, int skin) { return PrefKey(kPlayerIndexPrefix, form, skin); }
inline std::string SelectedPlayerIndex(int form) { return PrefKey(kSelectedPlayerIndexPrefix, form); }

}  // namespace mech::keys
