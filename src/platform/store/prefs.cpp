#include "platform/store/prefs.h"

#include <memory>

#include "platform/store/data_dir.h"

namespace mech {
namespace {

std::unique_ptr<PrefsStore>& Current() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

void Prefs::Open(const std::optional<std::string>& dataDirFlag) {
  Current().reset();  // release the old file before a new one may be opened in its place
  Current() = PrefsStore::OpenFolder(ResolveDataDir(dataDirFlag));
}

void Prefs::UseMemory() {
  Current().reset();
  Current() = PrefsStore::OpenMemory();
}

void Prefs::Close() { Current().reset(); }

PrefsStore& Prefs::Store() {
  if (!Current()) Open();
  return *Current();
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
bool Prefs::SetInt(std::string_view key, int32_t value) { return Store().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key) { return Store().GetString(key); }
bool Prefs::SetString(std::string_view key, std::string_view text) { return Store().SetString(key, text); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

}  // namespace mech
