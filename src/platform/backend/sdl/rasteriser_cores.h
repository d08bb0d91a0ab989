#pragma once
// Where a CPU rasteriser's threads run while the main thread works and while it waits for them.
//
// Mesa's llvmpipe starts every batch of bins on all its threads together and ends it on all of them
// together (a barrier at each end). When the process has no more cores than the rasteriser has
// threads, one of those threads shares a core with the main thread, and the kernel often leaves it
// queued behind the main thread, or behind its sibling, while another core sits idle: the batch
// waits for it at the barrier. On two cores that idled each core a fifth of the time. So while the
// main thread works (the game's update, culling, binning), the rasteriser's threads are kept to the
// cores the main thread is not on, and while it waits for them (a fence, the swap, reading the 3D
// view back) one of them takes the main thread's core. A thread that shares a core with a sibling
// only takes turns with it at the barriers, which costs no idle core.
//
// The main thread itself is never pinned, so threads it starts later keep every core. Where the
// rasteriser has fewer threads than the process has cores, or its threads are not found (another
// driver, another platform), nothing is moved.
#include <string>
#include <vector>

namespace mech::gl {

// Which core each rasteriser thread takes: `cores` are the cores the process may use, `mainCore` the
// one the main thread is on (or -1 while it waits, when every core is the rasteriser's), `threads`
// the rasteriser's thread count. Thread i goes to the i-th core round the cores it may have.
std::vector<int> RasteriserCoreFor(const std::vector<int>& cores, int mainCore, int threads);

class RasteriserCores {
 public:
  RasteriserCores() = default;
  ~RasteriserCores();
  RasteriserCores(const RasteriserCores&) = delete;
  RasteriserCores& operator=(const RasteriserCores&) = delete;

  // Finds the rasteriser's threads in this process by their names ("llvmpipe-0", ...) and takes
  // charge of where they run, if it pays (see above). Returns whether it did; `report` says why not.
  bool Arrange(std::string* report = nullptr);
  // Gives every thread found its former cores back.
  void Release();
  bool arranged() const { return !threads_.empty(); }
  size_t threadCount() const { return threads_.size(); }

  // Around a wait of the main thread for the rasteriser: its core is the rasteriser's meanwhile.
  // Waits nest.
  class Wait {
   public:
    explicit Wait(RasteriserCores* cores) : cores_(cores && cores->arranged() ? cores : nullptr) {
      if (cores_) cores_->BeginWait();
    }
    ~Wait() {
      if (cores_) cores_->EndWait();
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

   private:
    RasteriserCores* cores_;
  };

 private:
  void BeginWait();
  void EndWait();
  // Moves each thread whose core differs from `placed_` to the plan for `mainCore`.
  void Place(int mainCore);
  std::vector<int> threads_;  // thread ids, in the rasteriser's own order
  std::vector<int> cores_;    // the cores the process may use
  std::vector<int> placed_;   // the core each thread is held to now (-1: not yet)
  int waits_ = 0;
  int lastMainCore_ = -2;
};

}  // namespace mech::gl
