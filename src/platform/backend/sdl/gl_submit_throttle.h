#pragma once
// Keeps a CPU rasteriser's queue short. Mesa's llvmpipe bins every triangle of a frame into
// memory of its own before its threads draw them, and opens new bins while they are busy, so a
// crowded view (a hundred soldiers, the street props) had well over a hundred megabytes of bins
// at once. The allocator keeps that memory after the frame, so the process grew each time the
// camera took in more of the city. A fence every few thousand triangles, and a wait for the fence
// two batches back, holds the queue to about two batches: the threads draw one batch while the
// next is binned. What the bins leave behind in the allocator's heap between the live objects
// is handed back to the system once it passes a few megabytes, so the resident size follows what the
// game holds rather than the busiest view it ever drew. On a GPU the throttle stays off; waiting
// there would only stall the CPU.
#include <chrono>
#include <cstdint>

struct __GLsync;

namespace mech::gl {

class RasteriserCores;

class SubmitThrottle {
 public:
  static constexpr uint32_t kTrianglesPerBatch = 4000;

  SubmitThrottle() = default;
  ~SubmitThrottle();
  SubmitThrottle(const SubmitThrottle&) = delete;
  SubmitThrottle& operator=(const SubmitThrottle&) = delete;

  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }
  // Where the rasteriser's threads go while the throttle waits for them (may be null).
  void SetRasteriserCores(RasteriserCores* cores) { cores_ = cores; }
  // After each draw call, with the triangles it drew.
  void Submitted(uint32_t triangles);
  // Once a frame, after its last draw.
  void FrameDone();
  uint64_t batches() const { return batches_; }

 private:
  void Release();
  bool enabled_ = false;
  RasteriserCores* cores_ = nullptr;
  uint32_t pending_ = 0;  // triangles since the last fence
  __GLsync* fences_[2] = {nullptr, nullptr};
  int next_ = 0;
  uint64_t batches_ = 0;
  std::chrono::steady_clock::time_point lastReturn_{};
};

}  // namespace mech::gl
