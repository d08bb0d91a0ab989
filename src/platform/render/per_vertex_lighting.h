#pragma once
// Where the renderer stops lighting per pixel: from this distance (camera to the nearest point of
// a draw's box) on, a draw is lit per vertex, without the specular highlight, since its triangles
// are a few pixels each. The renderer's variants and what builds the world around that line (the
// ground's cells, drawn whole beyond it) read the same figure.
namespace mech {

inline constexpr float kPerVertexLightingDistance = 45.0f;

}  // namespace mech
