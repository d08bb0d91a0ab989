/*
 * Blends sampled clip curves into one pose per model. A pass runs Begin, then Accumulate for each
 * playing clip, then Apply: sums start at zero, collect weighted samples and are written out once.
 * Channels last between passes because they hold the rest values, while a cache per clip maps its
 * curves to channel indices.
 */
#include "platform/anim/clip_mixer.h"

namespace mech {

namespace {
// Most rotation curves turn a part about one axis only (a leg's swing, a head's turn). The turns
// about the other two are then the identity, and leaving them out gives the same quaternion as
// FromEuler (multiplying by the identity is exact) for a third of the sines and cosines.
Quat CurveRotation(const Vec3& degrees) {
  const bool x = degrees.x != 0.0f, y = degrees.y != 0.0f, z = degrees.z != 0.0f;
  if (x && !y && !z) return AngleAxis(degrees.x, kRight);
  if (y && !x && !z) return AngleAxis(degrees.y, kUp);
  if (z && !x && !y) return AngleAxis(degrees.z, kForward);
  if (!x && !y && !z) return Identity();
  return FromEuler(degrees);
}
}  // namespace

Transform* ResolvePart(Transform& root, const std::string& path) {
  if (path.empty()) return &root;
  if (Transform* t = root.Find(path)) return t;
  // A path with a slash has to match from the root; just a bare name gets the deep search.
  if (path.find('/') == std::string::npos) return root.FindDeep(path);
  return nullptr;
}

// Clips that animate the same property of the same path share one channel, which is what lets them
// blend. Returns -1 when the root is gone or the part is not found.
int ClipMixer::ChannelFor(const std::string& path, ClipProperty property) {
  auto key = std::make_pair(path, property);
  if (auto it = channelIndex_.find(key); it != channelIndex_.end()) {
    if (channels_[static_cast<size_t>(it->second)].target) return it->second;
  }
  Transform* root = root_.get();
  Transform* t = root ? ResolvePart(*root, path) : nullptr;
  if (!t) return -1;
  Channel c;
  c.target = Ref<Transform>(t);
  c.property = property;
  c.restVector = property == ClipProperty::LocalPosition ? t->localPosition() : t->localScale();
  c.restRotation = t->localRotation();
  int index;
  if (auto it = channelIndex_.find(key); it != channelIndex_.end()) {
    index = it->second;  // the part was replaced: take the new one's rest value
    // Overwriting in place keeps the index, so bindings cached for other clips still point at the
    // right channel.
    channels_[static_cast<size_t>(index)] = c;
  } else {
    index = static_cast<int>(channels_.size());
    channels_.push_back(c);
    channelIndex_[key] = index;
  }
  return index;
}

// The result has one entry per curve, in curve order, as Accumulate indexes both together. A
// cached -1 does not count as stale, so a part added later may stay unbound until ClearBindings.
const std::vector<int>& ClipMixer::BindingFor(const AnimationClipPtr& clip) {
  auto it = bindings_.find(clip.get());
  if (it != bindings_.end() && it->second.first == clip) {
    bool stale = false;
    for (int i : it->second.second)
      if (i >= 0 && !channels_[static_cast<size_t>(i)].target) stale = true;
    if (!stale) return it->second.second;
  }
  std::vector<int> indices;
  indices.reserve(clip->curves().size());
  for (const auto& curve : clip->curves()) indices.push_back(ChannelFor(curve.path, curve.property));
  auto& slot = bindings_[clip.get()];
  slot = {clip, std::move(indices)};
  return slot.second;
}

void ClipMixer::Begin() {
  for (auto& c : channels_) {
    c.sumVector = Vec3(0.0f);
    // All zeros, not the identity, which would add a turn of its own to the sum.
    c.sumRotation = Quat(0, 0, 0, 0);
    c.weight = 0.0f;
  }
}

void ClipMixer::Accumulate(const AnimationClipPtr& clip, double playbackTime, float weight) {
  if (!clip || weight <= 0.0f) return;
  const auto& binding = BindingFor(clip);
  float t = clip->LocalTime(playbackTime);
  const auto& curves = clip->curves();
  for (size_t i = 0; i < curves.size(); i++) {
    int ci = binding[i];
    if (ci < 0) continue;
    Channel& c = channels_[static_cast<size_t>(ci)];
    Vec3 v = curves[i].Evaluate(t);
    const bool relative = curves[i].relative;
    if (c.property == ClipProperty::LocalRotation) {
      Quat q = relative ? c.restRotation * CurveRotation(v) : CurveRotation(v);
      // Keep every sample in the same hemisphere so the weighted sum does not cancel out.
      if (c.weight > 0.0f && glm::dot(c.sumRotation, q) < 0.0f) q = -q;
      c.sumRotation += q * weight;
    } else {
      // A relative position is added to rest, a relative scale multiplies it: rest scale 2 with a
      // curve value of 1.5 gives 3.
      if (relative) v = c.property == ClipProperty::LocalPosition ? c.restVector + v : c.restVector * v;
      c.sumVector += v * weight;
    }
    c.weight += weight;
  }
}

void ClipMixer::Apply() {
  for (auto& c : channels_) {
    Transform* t = c.target.get();
    if (!t) continue;
    if (c.weight <= 0.0f) {
      if (c.wasAnimated) {
        if (c.property == ClipProperty::LocalRotation)
          t->SetLocalRotation(c.restRotation);
        else if (c.property == ClipProperty::LocalPosition)
          t->SetLocalPosition(c.restVector);
        else
          t->SetLocalScale(c.restVector);
      }
      c.wasAnimated = false;
      continue;
    }
    c.wasAnimated = true;
    // Rest fills the missing weight: at weight 0.25, a sample of 4 over a rest of 0 gives 1.
    float rest = c.weight < 1.0f ? 1.0f - c.weight : 0.0f;
    if (c.property == ClipProperty::LocalRotation) {
      Quat r = c.restRotation;
      // A quaternion and its negative are the same rotation, so rest is flipped to the side of the
      // sum before adding.
      if (glm::dot(c.sumRotation, r) < 0.0f) r = -r;
      Quat q = c.sumRotation + r * rest;
      // A sum this close to zero has no usable direction to normalize.
      if (glm::dot(q, q) < 1e-12f) q = c.restRotation;
      t->SetLocalRotation(glm::normalize(q));
    } else {
      Vec3 v = c.sumVector + c.restVector * rest;
      // Weights above 1 are averaged: samples 2 and 4, both at weight 1, give 3. Rotations get the
      // same effect from normalize.
      if (c.weight > 1.0f) v /= c.weight;
      if (c.property == ClipProperty::LocalPosition)
        t->SetLocalPosition(v);
      else
        t->SetLocalScale(v);
    }
  }
}

}  // namespace mech
