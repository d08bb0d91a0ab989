#include "platform/backend/sdl/gl_submit_throttle.h"

#include <epoxy/gl.h>

#include "platform/backend/sdl/rasteriser_cores.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mech::gl {
namespace {
// A batch the rasteriser has not finished within this long is left to it: a slow frame beats a hang.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000ull;
// Free heap beyond this is handed back, at most this often: enough that a busy view's leftovers
// do not pile up, rarely enough that faulting the pages back in costs next to nothing. The free
// figure counts the pages handed back before, so in a busy level it stays above the bound and the
// trim runs at every interval (about 1 ms, and some 5 MB of the driver's buffers faulted back in
// over the next frames); only a small scene is spared. Twice a second holds the crowd level within
// a band of 2-3 MB: never trimming let it settle 15-18 MB higher, trimming every frame 5 MB lower
// for some 3 ms of CPU a frame.
constexpr size_t kKeepFreeBytes = 8u << 20;
constexpr auto kReturnAtMostEvery = std::chrono::milliseconds(500);
}  // namespace

SubmitThrottle::~SubmitThrottle() { Release(); }

void SubmitThrottle::SetEnabled(bool on) {
  if (!on) Release();
  enabled_ = on;
}

void SubmitThrottle::Submitted(uint32_t triangles) {
  if (!enabled_) return;
  pending_ += triangles;
  if (pending_ < kTrianglesPerBatch) return;
  pending_ = 0;
  if (GLsync older = fences_[next_]) {
    // Only a real wait lends the main thread's core; a batch already drawn costs no move.
    if (glClientWaitSync(older, 0, 0) == GL_TIMEOUT_EXPIRED) {
      RasteriserCores::Wait wait(cores_);
      glClientWaitSync(older, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    }
    glDeleteSync(older);
  }
  fences_[next_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // hand the batch to the rasteriser's threads now, not at the end of the frame
  next_ = (next_ + 1) % 2;
  batches_++;
}

void SubmitThrottle::FrameDone() {
  if (!enabled_) return;
#ifdef __GLIBC__
  const auto now = std::chrono::steady_clock::now();
  if (now - lastReturn_ < kReturnAtMostEvery) return;
  if (mallinfo2().fordblks <= kKeepFreeBytes) return;
  lastReturn_ = now;
  malloc_trim(0);
#endif
}

void SubmitThrottle::Release() {
  for (GLsync& f : fences_) {
    if (f) glDeleteSync(f);
    f = nullptr;
  }
  pending_ = 0;
}

}  // namespace mech::gl
