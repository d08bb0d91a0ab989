/*
 * Keeps the records of one engine's tweens: starts them, turns handles back into records, kills or
 * pauses them by key, and gives their pool places back. A new tween's slot goes into order_, or
 * into added_ while an update runs, so searches walk both lists. Ending a tween only marks its
 * record and notes the slot in ended_; Release is the separate step that empties the record and
 * frees the slot.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>

namespace mech {

namespace {
// The systems alive now, so that a handle can tell whether its system still exists: a handle may
// well outlive its engine (a component's member, asked during shutdown).
std::vector<const TweenSystem*>& LiveSystems() {
  static auto* systems = new std::vector<const TweenSystem*>;  // never destroyed: engines may outlive statics
  return *systems;
}
uint32_t g_nextSerial = 1;

template <class T>
void ReleaseFunc(FuncData<T>& f) {
  f.get.Reset();
  f.set.Reset();
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), serial_(g_nextSerial++) {
  LiveSystems().push_back(this);
  hook_ = engine.AddHook(Phase::AfterUpdate, 0, [this] {
    const TimeState& time = engine_.time();
    Update(time.gameDelta, time.realDelta);
  });
}

TweenSystem::~TweenSystem() {
  std::erase(LiveSystems(), this);
  engine_.RemoveHook(hook_);
}

// Compares addresses only and never looks through the pointer, so it can be asked about a system
// that is already destroyed.
bool TweenSystem::IsLive(const TweenSystem* system) {
  if (!system) return false;
  const auto& live = LiveSystems();
  return std::find(live.begin(), live.end(), system) != live.end();
}

TweenState* TweenSystem::Resolve(const TweenRef& ref) {
  // IsLive has to come first, since serial_ cannot be read from a dead system. The serial is
  // needed as well because a new system may sit at a dead one's address.
  if (!IsLive(ref.system) || ref.system->serial_ != ref.serial) return nullptr;
  TweenState& s = ref.system->states_[ref.slot];
  if (s.generation != ref.generation || s.killed) return nullptr;
  ref.system->Unsteady(ref.slot);  // the handle may read or change anything
  return &s;
}

TweenRef TweenSystem::Start(TweenKind kind, uint32_t data, float duration) {
  uint32_t slot = states_.Acquire();
  TweenState& s = states_[slot];
  // The generation outlives the reset: if it went back to its first value, handles of the slot's
  // earlier tweens could match again.
  uint32_t generation = s.generation;
  s = TweenState{};
  s.generation = generation;
  s.kind = kind;
  s.data = data;
  s.duration = duration;
  s.ease = TweenSettings::defaultEase;
  if (slot >= hotOf_.size()) hotOf_.resize(slot + 1, kNoHot);
  hotOf_[slot] = kNoHot;
  if (updating_)
    added_.push_back(slot);
  else
    Enlist(slot);
  return {this, serial_, slot, generation};
}

void TweenSystem::Enlist(uint32_t slot) {
  // The size before the push is the index the slot is about to get: with three tweens in the
  // order, the fourth gets 3.
  hotOf_[slot] = static_cast<uint32_t>(order_.size());
  order_.push_back(slot);  // its clock is made by the next update
}

TweenExtras& TweenSystem::Extras(TweenState& s) {
  if (s.extras == kNoExtras) s.extras = extras_.Acquire();
  return extras_[s.extras];
}

void TweenSystem::SetCustomEase(TweenState& s, SmallFunction<float(float)>&& curve) {
  // Clearing a curve that was never set must not take up an extras record.
  if (!curve && s.extras == kNoExtras) return;
  if (curve) s.eventful = true;
  Extras(s).customEase = std::move(curve);
}

void TweenSystem::MarkEnded(uint32_t slot) {
  Unsteady(slot);
  TweenState& s = states_[slot];
  s.killed = true;
  s.generation++;  // every handle of it is dead from now on
  ended_.push_back(slot);
  compact_ = true;
}

void TweenSystem::Release(uint32_t slot) {
  TweenState& s = states_[slot];
  bool value = WithValuePool(s.kind, [&](auto& pool) {
    // Only the getter/setter pools hold FuncData, so only they pass this test and drop their
    // functions; plain properties just give back their place.
    if constexpr (requires { ReleaseFunc(pool[s.data]); }) ReleaseFunc(pool[s.data]);
    pool.Release(s.data);
  });
  if (!value) {
    switch (s.kind) {
      default:  // the value kinds, handled above
        break;
      case TweenKind::Call:
        break;
      case TweenKind::Rotation:
        rotations_.Release(s.data);
        break;
      case TweenKind::Shake:
        shakes_.Release(s.data);
        break;
      case TweenKind::Sequence:
        sequences_[s.data].items.clear();  // the callbacks' captures go now; the room stays
        sequences_.Release(s.data);
        break;
    }
  }
  if (s.extras != kNoExtras) {
    TweenExtras& x = extras_[s.extras];
    for (auto& a : x.actions) a.Reset();
    x.customEase.Reset();
    extras_.Release(s.extras);
    s.extras = kNoExtras;
  }
  s.targetLife.reset();
  s.ownerLife.reset();
  s.targetToken = nullptr;
  states_.Release(slot);
}

template <class F>
int TweenSystem::ForEachMatching(const void* key, F&& f) {
  if (!key) return 0;
  if (matchDepth_ == matchLists_.size()) matchLists_.emplace_back();
  // A kill by key at depth 0 whose action kills by key again gets list 1; growing the deque at its
  // end leaves list 0, still being walked, where it is.
  std::vector<uint32_t>& matches = matchLists_[matchDepth_++];
  matches.clear();
  for (auto* list : {&order_, &added_})
    for (uint32_t slot : *list) {
      const TweenState& s = states_[slot];
      // Parts of a sequence are passed over, so a key reaches them only through the sequence that
      // plays them.
      if (!s.killed && !s.inSequence && (s.target == key || s.id == key)) matches.push_back(slot);
    }
  for (uint32_t slot : matches) f(slot);
  // Counts what was collected, including a slot that an earlier slot's action has ended in the
  // meantime.
  int count = static_cast<int>(matches.size());
  matchDepth_--;
  return count;
}

int TweenSystem::Kill(const void* key, bool complete) {
  return ForEachMatching(key, [this, complete](uint32_t slot) { KillTween(slot, complete); });
}

int TweenSystem::KillAll(bool complete) {
  if (matchDepth_ == matchLists_.size()) matchLists_.emplace_back();
  std::vector<uint32_t>& all = matchLists_[matchDepth_++];
  all.clear();
  for (auto* list : {&order_, &added_})
    for (uint32_t slot : *list)
      if (!states_[slot].killed && !states_[slot].inSequence) all.push_back(slot);
  // Tweens made by completion actions during this loop are not in the list, so they live on.
  for (uint32_t slot : all) KillTween(slot, complete);
  int count = static_cast<int>(all.size());
  matchDepth_--;
  return count;
}

int TweenSystem::SetPaused(const void* key, bool paused) {
  // state() calls Unsteady, which writes the position back from the hot clock and takes the tween
  // off its fast road before the flag changes.
  return ForEachMatching(key, [this, paused](uint32_t slot) { state(slot).paused = paused; });
}

// Paused tweens count as tweening too.
bool TweenSystem::IsTweening(const void* key) const {
  if (!key) return false;
  for (auto* list : {&order_, &added_})
    for (uint32_t slot : *list) {
      const TweenState& s = states_[slot];
      if (!s.killed && !s.inSequence && (s.target == key || s.id == key)) return true;
    }
  return false;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&order_, &added_})
    for (uint32_t slot : *list)
      if (!states_[slot].killed && !states_[slot].inSequence) n++;
  return n;
}

}  // namespace mech
