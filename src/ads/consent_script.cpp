/*
 * Connects the player's answer in the consent dialog to the start of the adverts. OnEnable reads
 * the stored answer and either starts the adverts at once or shows the dialog, whose Yes and No
 * then start them through InitilizedSDKs.
 */
#include "ads/consent_script.h"

#include "ads/ads_utility.h"
#include "foundation/pref_keys.h"
#include "platform/core/application.h"
#include "platform/core/binding_json.h"
#include "platform/store/prefs.h"

namespace mech {

void ConsentScript::Bind(TypeBinder<ConsentScript>& b) {
  b.Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
      .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
      .Field("consentDailouge", &ConsentScript::consentDailouge)
      .Op("Yes", &ConsentScript::Yes)
      .Op("No", &ConsentScript::No)
      .Op("InitilizedSDKs", &ConsentScript::InitilizedSDKs)
      .Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
      .Op("openTermPolicy", &ConsentScript::openTermPolicy);
}

void ConsentScript::OnEnable() {
  int accepted = Prefs::GetInt(keys::kConsentAccepted, 0);
  // Only 1 and 0 are acted on; with another stored value the dialog is left as it is and no
  // adverts start here.
  if (accepted == 1) {
    if (consentDailouge) consentDailouge->SetActive(false);
    InitilizedSDKs(true);
  } else if (accepted == 0) {
    // Adverts stay uninitialised until the player answers.
    if (consentDailouge) consentDailouge->SetActive(true);
  }
}

void ConsentScript::Yes() {
  // This is the value OnEnable tests, so from the next enable on the adverts start without the
  // question.
  Prefs::SetInt(keys::kConsentAccepted, 1);
  InitilizedSDKs(true);
  if (consentDailouge) consentDailouge->SetActive(false);
  Prefs::SetInt(keys::kFirst1, 2);
}

void ConsentScript::No() {
  InitilizedSDKs(false);
  if (consentDailouge) consentDailouge->SetActive(false);
  // Without this the menu keeps its loading and title screens hidden for the rest of the run.
  Prefs::SetInt(keys::kFirst1, 2);
}

void ConsentScript::InitilizedSDKs(bool consent) { AdsUtility::initilaizeAds(consent); }

void ConsentScript::openPrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { Application::OpenURL(TermConditionsLink); }

}  // namespace mech
