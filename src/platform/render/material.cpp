/*
 * Make fills in name and colour and leaves the other fields at their defaults.
 */
#include "platform/render/material.h"

namespace mech {

std::shared_ptr<Material> Material::Make(std::string name, const Vec4& color) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

}  // namespace mech
