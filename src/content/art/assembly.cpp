/*
 * Builds models as trees of child objects. The quaternion Part does the work: the Euler overload
 * converts and forwards, Pivot passes no mesh, and SkinPart passes no material but sets a slot.
 * SetSkin puts the list those slots index on the model's root.
 */
#include "content/art/assembly.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::art {

GameObject& Part(GameObject& parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                 const Vec3& localPos, const Quat& localRot, const Vec3& localScale) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  // Copied once: a layer set on the parent later is not passed down from here.
  go.SetLayer(parent.layer());
  Transform& t = go.transform();
  t.SetLocalPosition(localPos);
  t.SetLocalRotation(localRot);
  t.SetLocalScale(localScale);
  if (mesh) go.AddComponent<MeshRenderer>(mesh, material);
  return go;
}

GameObject& Part(GameObject& parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                 const Vec3& localPos, const Vec3& localEuler, const Vec3& localScale) {
  return Part(parent, name, mesh, material, localPos, FromEuler(localEuler), localScale);
}

GameObject& SkinPart(GameObject& parent, const std::string& name, const MeshPtr& mesh, int slot, const Vec3& localPos,
                     const Vec3& localEuler, const Vec3& localScale) {
  GameObject& go = Part(parent, name, mesh, nullptr, localPos, localEuler, localScale);
  // Part adds a renderer only when it has a mesh, so the mesh must not be null here.
  go.GetComponent<MeshRenderer>()->skinSlot = slot;
  return go;
}

GameObject& Pivot(GameObject& parent, const std::string& name, const Vec3& localPos, const Vec3& localEuler) {
  return Part(parent, name, nullptr, nullptr, localPos, localEuler, Vec3(1.0f));
}

void SetSkin(GameObject& root, std::vector<MaterialPtr> materials) {
  // A second call reuses the component and swaps its list.
  auto* skin = root.GetComponent<SkinnedMeshRenderer>();
  if (!skin) skin = &root.AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMaterials(std::move(materials));
}

}  // namespace mech::content::art
