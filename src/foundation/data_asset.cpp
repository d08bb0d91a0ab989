/*
 * Owns the data assets in one list created on first use; Unload destroys the matching asset,
 * leaving other pointers to it dangling.
 */
#include "foundation/data_asset.h"

#include <algorithm>

namespace mech {

std::vector<std::unique_ptr<DataAsset>>& DataAssets::All() {
  static std::vector<std::unique_ptr<DataAsset>> assets;
  return assets;
}

void DataAssets::Unload(DataAsset* asset) {
  auto& all = All();
  all.erase(std::remove_if(all.begin(), all.end(), [asset](auto& a) { return a.get() == asset; }), all.end());
}

}  // namespace mech
