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
void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key) { return Store().GetString(key); }
void Prefs::SetString(std::string_view key, std::string_view text) { Store().SetString(key, text); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

}  // namespace mech
