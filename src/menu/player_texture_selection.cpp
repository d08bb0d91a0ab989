/*
 * Puts the skin chosen by the shared currentTextureIndex on one form's meshes and particles.
 */
#include "menu/player_texture_selection.h"

#include "menu/player_selection_model.h"
#include "platform/core/binding_json.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace mech {

// The materials themselves are not bound; only their count is exposed, as a read-only value.
void PlayerTextureSelection::Bind(TypeBinder<PlayerTextureSelection>& b) {
  b.Field("Meshes", &PlayerTextureSelection::Meshes)
      .Field("particles", &PlayerTextureSelection::particles)
      .ReadOnly("materialCount", [](PlayerTextureSelection& t) { return t.skinCount(); })
      .Op("ChangeTexture", &PlayerTextureSelection::ChangeTexture);
}

void PlayerTextureSelection::ChangeTexture() {
  transform().SetLocalPosition(Vec3(0.0f));
  transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  int skin = PlayerSelectionModel::currentTextureIndex;
  if (skin >= 0 && skin < skinCount()) {
    const std::vector<MaterialPtr>& set = material[static_cast<size_t>(skin)];
    for (auto& m : Meshes) {
      // An empty set is skipped because front() below needs at least one material.
      if (!m || set.empty()) continue;
      if (auto* skinned = m->GetComponent<SkinnedMeshRenderer>()) {
        skinned->SetSharedMaterials(set);
      } else if (auto* plain = m->GetComponent<MeshRenderer>()) {
        // Starts from the renderer's own list so that the number of slots stays the same and only
        // their contents change.
        std::vector<MaterialPtr> slots = plain->sharedMaterials();
        for (auto& slot : slots) slot = set.front();
        plain->SetSharedMaterials(std::move(slots));
      }
    }
  }
  // Runs even when the skin has no material set, so an index beyond the particle list turns all of
  // them off.
  for (size_t j = 0; j < particles.size(); j++) {
    if (!particles[j]) continue;
    particles[j]->SetActive(static_cast<int>(j) == skin);
    if (auto* ps = particles[j]->GetComponent<ParticleSystem>()) ps->Play();
  }
}

}  // namespace mech
