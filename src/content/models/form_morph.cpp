#include "content/models/form_morph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace mech::content::models {
namespace {

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Every drawn part of a model, moved to hang straight from the model's root with its pose kept,
// so that each can fly on its own. Parts stay under their own root: their skin slots still find
// the root's skin.
std::vector<Transform*> FlattenParts(GameObject& model) {
  std::vector<Transform*> parts;
  for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
    if (&r->gameObject() == &model) continue;
    parts.push_back(&r->transform());
  }
  for (Transform* t : parts) t->SetParent(&model.transform(), true);
  return parts;
}

struct Box3 {
  Vec3 lo{1e9f}, hi{-1e9f};
  void Add(const Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Where p sits in the box, 0..1 on each axis (0.5 across a flat axis).
  Vec3 Normalised(const Vec3& p) const {
    Vec3 n;
    for (int a = 0; a < 3; a++) {
      float span = hi[a] - lo[a];
      n[a] = span > 1e-3f ? (p[a] - lo[a]) / span : 0.5f;
    }
    return n;
  }
};

}  // namespace

void FormMorph::Setup(GameObject& from, GameObject& to) {
  pieces_.clear();
  std::vector<Transform*> a = FlattenParts(from), b = FlattenParts(to);
  // The two models may stand apart (the new form placed higher, as the jet is): parts meet in this
  // object's space and each keeps its pose in its own model's space.
  const Vec3 fromAt = from.transform().localPosition(), toAt = to.transform().localPosition();
  auto restOf = [](Transform* t) { return Placement{t->localPosition(), t->localRotation(), t->localScale()}; };
  Box3 boxA, boxB;
  Vec3 centre(0.0f);
  for (Transform* t : a) boxA.Add(t->localPosition()), centre += t->localPosition() + fromAt;
  for (Transform* t : b) boxB.Add(t->localPosition()), centre += t->localPosition() + toAt;
  if (a.empty() || b.empty()) return;
  centre /= static_cast<float>(a.size() + b.size());

  // The second form's parts take shape from the core outwards: the body first, the limbs, wheels
  // and wings unfold last.
  std::vector<size_t> order(b.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  auto fromCore = [&](size_t i) { return glm::length(boxB.Normalised(b[i]->localPosition()) - Vec3(0.5f)); };
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return fromCore(x) < fromCore(y); });

  // Each part of the second form grows out of the part of the first that sits in the same place
  // of its form (head to roof, feet to wheels), spreading the work over the first form's parts.
  std::vector<int> uses(a.size(), 0);
  std::vector<int> firstPartner(a.size(), -1);
  float extent = std::max(glm::length(boxA.hi - boxA.lo), glm::length(boxB.hi - boxB.lo));
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<Piece> arriving;
  for (size_t rank = 0; rank < order.size(); rank++) {
    size_t j = order[rank];
    Vec3 nb = boxB.Normalised(b[j]->localPosition());
    size_t best = 0;
    float bestCost = 1e9f;
    for (size_t i = 0; i < a.size(); i++) {
      Vec3 d = boxA.Normalised(a[i]->localPosition()) - nb;
      float cost = glm::dot(d, d) + 0.12f * static_cast<float>(uses[i] * uses[i]);
      if (cost < bestCost) bestCost = cost, best = i;
    }
    Placement pa = restOf(a[best]), pb = restOf(b[j]);
    Vec3 mid = glm::mix(pa.position + fromAt, pb.position + toAt, 0.5f);
    Placement meet;
    meet.position = mid + (mid - centre) * 0.45f - toAt;
    meet.rotation =
        glm::slerp(pa.rotation, pb.rotation, 0.5f) * glm::angleAxis(glm::radians(160.0f), axes[(j + rank) % 3]);
    // The part that carries the shape over hands over at full size; the others sprout from it.
    bool carries = uses[best] == 0;
    meet.scale = glm::mix(pa.scale, pb.scale, 0.5f) * (carries ? 0.85f : 0.15f);
    float swap =
        0.38f + 0.24f * (order.size() > 1 ? static_cast<float>(rank) / static_cast<float>(order.size() - 1) : 0.5f);
    Piece in{Ref<Transform>(b[j]), pb, meet, swap, std::min(0.95f, swap + 0.32f), false, 0.15f * extent};
    arriving.push_back(in);
    if (carries) firstPartner[best] = static_cast<int>(arriving.size() - 1);
    uses[best]++;
  }
  // The first form's parts fly to where their partner takes over; a part no one takes over from
  // folds away into the nearest new part.
  for (size_t i = 0; i < a.size(); i++) {
    Placement pa = restOf(a[i]);
    Piece out{Ref<Transform>(a[i]), pa, pa, 0.05f, 0.5f, true, 0.15f * extent};
    if (firstPartner[i] >= 0) {
      const Piece& in = arriving[static_cast<size_t>(firstPartner[i])];
      out.meet = in.meet;
      out.meet.position += toAt - fromAt;
      out.end = in.begin;
    } else {
      size_t nearest = 0;
      float best = 1e9f;
      for (size_t k = 0; k < arriving.size(); k++) {
        Vec3 d = arriving[k].rest.position + toAt - pa.position - fromAt;
        if (glm::dot(d, d) < best) best = glm::dot(d, d), nearest = k;
      }
      out.meet = arriving[nearest].meet;
      out.meet.position += toAt - fromAt;
      out.meet.scale = pa.scale * 0.1f;
      out.end = arriving[nearest].begin;
    }
    out.begin = std::max(0.05f, out.end - 0.3f);
    pieces_.push_back(out);
  }
  pieces_.insert(pieces_.end(), arriving.begin(), arriving.end());
  Pose(0.0f);
}

void FormMorph::Pose(float p) {
  for (Piece& piece : pieces_) {
    Transform* t = piece.part.get();
    if (!t) continue;
    float span = std::max(1e-4f, piece.end - piece.begin);
    float e = Smooth((p - piece.begin) / span);
    bool shown = piece.leaving ? p < piece.end : p >= piece.begin;
    if (t->gameObject().activeSelf() != shown) t->gameObject().SetActive(shown);
    if (!shown) continue;
    // Leaving parts go rest → meet, arriving ones meet → rest; both on an arc that rises mid-way.
    const Placement& a = piece.leaving ? piece.rest : piece.meet;
    const Placement& b = piece.leaving ? piece.meet : piece.rest;
    float arc = std::sin(std::numbers::pi_v<float> * (piece.leaving ? e * 0.5f : 0.5f + e * 0.5f));
    t->SetLocalPosition(glm::mix(a.position, b.position, e) + Vec3(0.0f, piece.lift * arc, 0.0f));
    t->SetLocalRotation(glm::slerp(a.rotation, b.rotation, e));
    t->SetLocalScale(glm::mix(a.scale, b.scale, e));
  }
}

void FormMorph::Restart() {
  elapsed_ = 0.0f;
  Pose(0.0f);
  if (sound) sound->Play();
  if (sparks) sparks->rateOverTime = 0.0f;
}

void FormMorph::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  float p = progress();
  Pose(p);
  if (sparks) sparks->rateOverTime = p > 0.06f && p < 0.9f ? sparksPerSecond : 0.0f;
}

void FormMorph::Bind(TypeBinder<FormMorph>& b) {
  b.Field("duration", &FormMorph::duration).Field("sparksPerSecond", &FormMorph::sparksPerSecond);
  b.ReadOnly("progress", [](FormMorph& m) { return m.progress(); });
  b.ReadOnly("pieceCount", [](FormMorph& m) { return m.pieceCount(); });
}

}  // namespace mech::content::models
