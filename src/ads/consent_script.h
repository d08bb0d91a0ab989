#pragma once
// The consent dialog of the main menu: asks whether the player accepts personalised adverts,
// remembers a yes, opens the privacy-policy and terms pages, and is the one place that starts the
// adverts. Sits on an object that stays active; `consentDailouge` is the dialog panel it shows and
// hides (the menu's `UIConsent`).
#include <string>

#include "foundation/outside_addresses.h"
#include "platform/core/runtime.h"

namespace mech {

class ConsentScript : public Behaviour {
  MECH_COMPONENT(ConsentScript, Behaviour)

 public:
  ConsentScript() { SetThinks(false); }
  std::string PrivacyPolicyLink = addresses::kPrivacyPolicy;
  std::string TermConditionsLink = addresses::kTermsAndConditions;
  Ref<GameObject> consentDailouge;

  void Yes();
  // A refusal starts the adverts with non-personalised requests and lets the player into the
  // game; the question stays open ("ConsentAccepted" is not written), so it returns next start.
  void No();
  // Starts the adverts, personalised exactly when `consent` holds.
  void InitilizedSDKs(bool consent);
  void openPrivacyPolicy();
  void openTermPolicy();

  void OnEnable() override;
  static void Bind(TypeBinder<ConsentScript>& b);
};

}  // namespace mech
