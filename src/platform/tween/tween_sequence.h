#pragma once
// Tweens played on one time line. Append puts a tween after everything so far; Join plays it with
// the previous one; Insert places it at a time. Intervals and callbacks take places on the line too.
// Tweens given to a sequence stop running on their own: the sequence plays them. Their own delay
// shifts them on the line, their loops play inside it (endless ones play once), and their own
// real-time setting gives way to the sequence's. The sequence starts playing on the next update,
// so build it right away. Yoyo loops play the whole line backwards, callbacks included.
//
//   auto s = TweenSequence::Create();
//   s.Append(Tween::Scale(t, a, 1)).Append(Tween::Scale(t, b, 1)).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
#include "platform/tween/tween.h"

namespace mech {

class TweenSequence : public TweenControls<TweenSequence> {
 public:
  TweenSequence() = default;
  static TweenSequence Create();

  TweenSequence& Append(const Tween& t);
  TweenSequence& Join(const Tween& t);
  TweenSequence& Insert(float atSeconds, const Tween& t);
  TweenSequence& Prepend(const Tween& t);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& PrependInterval(float seconds);
  TweenSequence& AppendCallback(TweenAction action);
  TweenSequence& InsertCallback(float atSeconds, TweenAction action);

  // As a plain tween handle, e.g. to nest this sequence in another.
  operator Tween() const { return Tween(ref_); }

 private:
  // The sequence's system, while it can still be built (nothing once it has started).
  TweenSystem* seq() const;
};

}  // namespace mech
