#pragma once
// The outside addresses the game opens in the browser, all in one place: a deployment changes
// them here. Each must be an http or https address (anything else is refused when opened).
namespace mech::addresses {

inline constexpr const char* kPrivacyPolicy = "https://mechshift.example.org/privacy";
inline constexpr const char* kTermsAndConditions = "https://mechshift.example.org/terms";
inline constexpr const char* kMakerStorePage = "https://mechshift.example.org/games";
inline constexpr const char* kOwnStorePage = "https://mechshift.example.org/rate";

}  // namespace mech::addresses
