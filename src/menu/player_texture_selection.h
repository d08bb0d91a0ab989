#pragma once
// On each form's model in the selection screen: applies the shown skin. A skin here is the list
// of materials a model's slots read (primary, secondary, accent, glow), so a skinned renderer
// takes the whole list and a plain renderer takes its first material in every slot.
#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/material.h"

namespace mech {

class PlayerTextureSelection : public Behaviour {
  MECH_COMPONENT(PlayerTextureSelection, Behaviour)

 public:
  PlayerTextureSelection() { SetThinks(false); }
  std::vector<Ref<GameObject>> Meshes;
  std::vector<std::vector<MaterialPtr>> material;  // by skin; its length is the form's skin count
  std::vector<Ref<GameObject>> particles;          // by skin

  int skinCount() const { return static_cast<int>(material.size()); }
  void ChangeTexture();
  static void Bind(TypeBinder<PlayerTextureSelection>& b);
};

}  // namespace mech
