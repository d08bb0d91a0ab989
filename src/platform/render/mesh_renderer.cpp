/*
 * Holds a renderer's material list, shared until materials() clones it, and picks the material for
 * a sub-mesh from the skin above or from its own list. World() caches the matrices and box behind
 * worldBounds() and worldPose(). Enabling and disabling add the renderer to RenderWorld and remove
 * it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"

namespace mech {

MeshRenderer::MeshRenderer() { SetThinks(false); }

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
  SetThinks(false);
  if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_.front() = std::move(m);
  // The next materials() call clones every slot again, including those that were already own
  // copies.
  ownsCopies_ = false;
}

// The clones replace the list itself, so sharedMaterials() returns them too from then on. Empty
// slots stay null.
const std::vector<MaterialPtr>& MeshRenderer::materials() {
  if (!ownsCopies_) {
    for (auto& m : materials_)
      if (m) m = std::make_shared<Material>(*m);
    ownsCopies_ = true;
  }
  return materials_;
}

void MeshRenderer::SetMaterials(std::vector<MaterialPtr> list) {
  materials_ = std::move(list);
  ownsCopies_ = false;
}

// Even a read through here triggers the cloning.
MaterialPtr MeshRenderer::material() {
  const auto& list = materials();
  return list.empty() ? nullptr : list.front();
}

Material* MeshRenderer::MaterialFor(int subMesh) {
  if (skinSlot >= 0) {
    if (!skinLooked_) {
      // A part never changes owner model, so the lookup is done once.
      Transform* parent = transform().parent();
      // The search starts at the parent, so a skinned renderer does not find itself. A failed
      // search is remembered as well, so a part must be attached to its model before its first
      // lookup.
      skin_ = parent ? parent->gameObject().GetComponentInParent<SkinnedMeshRenderer>() : nullptr;
      skinLooked_ = true;
    }
    if (SkinnedMeshRenderer* skin = skin_.get()) {
      const auto& list = skin->sharedMaterials();
      // A slot past the end takes the last material: slot 5 of a list of 3 reads index 2.
      if (!list.empty()) return list[std::min<size_t>(static_cast<size_t>(skinSlot), list.size() - 1)].get();
    }
  }
  if (materials_.empty()) return nullptr;
  // Negative indices are raised to 0 before the cast, which would otherwise turn them into huge
  // values.
  size_t i = std::min<size_t>(static_cast<size_t>(std::max(subMesh, 0)), materials_.size() - 1);
  return materials_[i].get();
}

const MeshRenderer::WorldCache& MeshRenderer::World() const {
  const Transform& t = transform();
  // Mesh ids start at 1, so 0 can stand for having no mesh.
  uint64_t meshId = mesh ? mesh->id() : 0, meshVersion = mesh ? mesh->version() : 0;
  WorldCache& c = world_;
  if (c.valid && c.transformStamp == t.changeStamp() && c.meshId == meshId && c.meshVersion == meshVersion) return c;
  c.pose.model = t.localToWorldMatrix();
  glm::mat3 linear(c.pose.model);
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
  c.pose.normalMatrix = glm::transpose(glm::inverse(linear));
  c.pose.scale = t.lossyScale();
  // A negative determinant means an odd number of mirrored axes, which reverses the triangle
  // winding.
  c.pose.mirrored = glm::determinant(linear) < 0.0f;
  Bounds out;
  if (!mesh) {
    out.Encapsulate(t.position());
  } else {
    const Bounds& local = mesh->bounds();
    // The bits of i choose the corner's signs, so 5 gives (+, -, +). All eight are needed because
    // after a rotation any corner may be the outermost.
    for (int i = 0; i < 8; i++) {
      Vec3 corner = local.center + local.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      out.Encapsulate(Vec3(c.pose.model * Vec4(corner, 1.0f)));
    }
  }
  c.box = out;
  c.transformStamp = t.changeStamp();
  c.meshId = meshId;
  c.meshVersion = meshVersion;
  c.valid = true;
  return c;
}

const Bounds& MeshRenderer::worldBounds() const { return World().box; }
const MeshRenderer::WorldPose& MeshRenderer::worldPose() const { return World().pose; }

void MeshRenderer::OnEnable() { gameObject().engine().System<RenderWorld>().Add(this); }
void MeshRenderer::OnDisable() {
  if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

void MeshRenderer::Bind(TypeBinder<MeshRenderer>& b) {
  b.Field("castShadows", &MeshRenderer::castShadows)
      .Field("skinSlot", &MeshRenderer::skinSlot)
      .ReadOnly("materialCount", [](MeshRenderer& r) { return static_cast<int>(r.sharedMaterials().size()); })
      .ReadOnly("meshName", [](MeshRenderer& r) { return r.mesh ? r.mesh->name : std::string(); });
}

}  // namespace mech
