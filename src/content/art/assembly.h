#pragma once
// Assembling models from parts. A part is a child object with a mesh renderer; a pivot is an
// empty child that animation clips turn (a shoulder, a wheel hub). Names are the contract with
// the clips: a walk cycle finds "LeftUpperLeg" by name, so keep them stable.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace mech::content::art {

// A child with a mesh. `localEuler` is in degrees (Z, then X, then Y, like every Euler angle).
GameObject& Part(GameObject& parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                 const Vec3& localPos, const Vec3& localEuler = Vec3(0.0f), const Vec3& localScale = Vec3(1.0f));
GameObject& Part(GameObject& parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                 const Vec3& localPos, const Quat& localRot, const Vec3& localScale);
// A part that reads its material from slot `slot` of the model's skin (the SkinnedMeshRenderer
// on the model's root), so one call recolours the whole model.
GameObject& SkinPart(GameObject& parent, const std::string& name, const MeshPtr& mesh, int slot, const Vec3& localPos,
                     const Vec3& localEuler = Vec3(0.0f), const Vec3& localScale = Vec3(1.0f));
// An empty joint.
GameObject& Pivot(GameObject& parent, const std::string& name, const Vec3& localPos,
                  const Vec3& localEuler = Vec3(0.0f));
// Puts a skin on a model root: the material list its skin parts read.
void SetSkin(GameObject& root, std::vector<MaterialPtr> materials);

}  // namespace mech::content::art
