#include "platform/store/prefs.h"

#include <atomic>
#include <memory>

#include "platform/store/data_dir.h"

namespace mech {
namespace {

std::unique_ptr<PrefsStore>& Current() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

std::atomic<uint64_t> revision{1};

// Moved whether or not a write reached the file: what a reader gets has changed either way.
void Moved() { revision.fetch_add(1, std::memory_order_relaxed); }
template <class T>
T Wrote(T answer) {
  Moved();
  return answer;
}

}  // namespace

uint64_t Prefs::Revision() { return revision.load(std::memory_order_relaxed); }

void Prefs::Open(const std::optional<std::string>& dataDirFlag) {
  Current().reset();  // release the old file before a new one may be opened in its place
  Current() = PrefsStore::OpenFolder(ResolveDataDir(dataDirFlag));
  Moved();
}

void Prefs::UseMemory() {
  Current().reset();
  Current() = PrefsStore::OpenMemory();
  Moved();
}

void Prefs::Close() {
  Current().reset();
  Moved();
}

PrefsStore& Prefs::Store() {
  if (!Current()) Open();
  return *Current();
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
bool Prefs::SetInt(std::string_view key, int32_t value) { return Wrote(Store().SetInt(key, value)); }
std::string Prefs::GetString(std::string_view key) { return Store().GetString(key); }
bool Prefs::SetString(std::string_view key, std::string_view text) { return Wrote(Store().SetString(key, text)); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return Wrote(Store().DeleteKey(key)); }

}  // namespace mech
