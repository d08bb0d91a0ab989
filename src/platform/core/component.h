#pragma once
// Components and behaviours. A Component is attached to one GameObject for its whole life; a
// Behaviour adds `enabled` and the lifecycle callbacks the engine calls.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/binding.h"
#include "platform/core/fwd.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace mech {

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  virtual const TypeInfo& Type() const = 0;
  static void Bind(TypeBinder<Component>&) {}
  static const TypeInfo& StaticType();

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool destroyRequested_ = false;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return running_; }

  // Lifecycle, called by the engine in the order of the frame.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts, delivered after the physics step.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnParticleCollision(GameObject&) {}

  // Timed sequences: run at once up to the first wait, then by the engine. All of them stop when
  // this behaviour's object becomes inactive or is destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  static void Bind(TypeBinder<Behaviour>& b);
  static const TypeInfo& StaticType();

 protected:
  // The frame loop visits a behaviour only in the callbacks its type overrides; a component whose
  // type overrides one but that never needs it may opt out here, in its constructor.
  void SetThinks(bool thinks) { thinks_ = thinks; }

 private:
  friend class Engine;
  friend class GameObject;
  void Sync();  // bring `running_` in line with enabled && activeInHierarchy
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;
  bool thinks_ = true;
  std::array<int32_t, 3> phaseSlots_{-1, -1, -1};  // index in each of the engine's phase lists
};

// The per-frame callbacks a behaviour type overrides, found once per type when it is bound; the
// engine keeps one list per callback and visits a behaviour only in the lists of its type.
enum ThinkPhase : uint8_t { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kThinkPhaseCount };

namespace detail {
// Naming an inherited member gives a pointer into the class that last declared it: still
// Behaviour's own exactly when nobody between the type and Behaviour overrides that callback.
template <class F, class U, class L>
constexpr uint8_t PhaseMask(F, U, L) {
  using Own = void (Behaviour::*)();
  return (std::is_same_v<F, Own> ? 0 : 1u << kFixedUpdatePhase) | (std::is_same_v<U, Own> ? 0 : 1u << kUpdatePhase) |
         (std::is_same_v<L, Own> ? 0 : 1u << kLateUpdatePhase);
}
// `probe` names the callbacks from inside the type (where protected overrides are visible).
template <class T, class Probe>
constexpr uint8_t OverriddenPhases(Probe probe) {
  if constexpr (std::is_base_of_v<Behaviour, T>)
    return probe(static_cast<T*>(nullptr));
  else
    return 0;
}
}  // namespace detail

}  // namespace mech

// Declares a component type: its name for binding, messages and the automation driver.
#define MECH_COMPONENT(T, BASE)                                                          \
 public:                                                                                 \
  using Base = BASE;                                                                     \
  static const ::mech::TypeInfo& StaticType() {                                          \
    static const ::mech::TypeInfo& info = ::mech::TypeInfo::Make<T, BASE>(               \
        #T, ::mech::detail::OverriddenPhases<T>([](auto* self) {                         \
          using U = std::remove_pointer_t<decltype(self)>;                               \
          return ::mech::detail::PhaseMask(&U::FixedUpdate, &U::Update, &U::LateUpdate); \
        }));                                                                             \
    return info;                                                                         \
  }                                                                                      \
  const ::mech::TypeInfo& Type() const override { return StaticType(); }                 \
                                                                                         \
 private:
