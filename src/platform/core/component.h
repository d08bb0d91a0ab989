#pragma once
// Components and behaviours. A Component is attached to one GameObject for its whole life; a
// Behaviour adds `enabled` and the lifecycle callbacks the engine calls.
#include <cstdint>
#include <string>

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
  // Platform components that never think (colliders, renderers) clear this so that the frame
  // loop does not visit them.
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
  int32_t slot_ = -1;  // index in the engine's list of running behaviours
};

}  // namespace mech

// Declares a component type: its name for binding, messages and the automation driver.
#define MECH_COMPONENT(T, BASE)                                                  \
 public:                                                                         \
  using Base = BASE;                                                             \
  static const ::mech::TypeInfo& StaticType() {                                  \
    static const ::mech::TypeInfo& info = ::mech::TypeInfo::Make<T, BASE>(#T);   \
    return info;                                                                 \
  }                                                                              \
  const ::mech::TypeInfo& Type() const override { return StaticType(); }        \
                                                                                 \
 private:
