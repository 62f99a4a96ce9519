#pragma once
// A timeline of tweens and callbacks, itself a tween (it can loop, be delayed, killed, targeted).
//
//   auto s = tween::NewSequence();
//   s->Append(tween::DOMove(t, a, 0.5f));        // 0.0 .. 0.5
//   s->Join(tween::DOScale(t, 2.f, 0.5f));       // alongside the move
//   s->AppendInterval(0.25f);                    // 0.5 .. 0.75 nothing
//   s->AppendCallback([] { ... });               // at 0.75
//   s->Insert(0.1f, tween::DORotate(t, e, 1));   // 0.1 .. 1.1
//
// Build it in the frame it is made: items added after it started are refused with an error.
// A tween given to a sequence leaves the manager and is run by the sequence alone: its own
// pause, unscaled-time and control settings no longer apply, and an endless one plays one loop.
// A tween that already ran, is killed, or is in another sequence is refused.
//
// A nested tween reads its start values when the playhead first reaches it, so appended moves
// chain from where the previous one ended. Callbacks fire when the playhead passes them going
// forward (a yoyo loop playing back does not fire them again). The sequence's default ease is
// Linear; Incremental loops play as Restart.
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

class Sequence : public Tween {
  public:
    explicit Sequence(Key);
    static SequenceHandle Create();

    SequenceHandle Append(const TweenHandle& t);
    // Starts with the last tween or callback added (at 0 if there is none).
    SequenceHandle Join(const TweenHandle& t);
    SequenceHandle Insert(float atSeconds, const TweenHandle& t);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle AppendCallback(TweenCallback callback);
    SequenceHandle InsertCallback(float atSeconds, TweenCallback callback);

  protected:
    void Startup() override;
    void Apply(const Sample& s) override;

  private:
    struct Item {
        TweenHandle tween;  // or
        TweenCallback callback;
        double at;
    };
    SequenceHandle SelfSequence();
    bool Accepts(const TweenHandle& t, const char* operation);
    void Place(double at, const TweenHandle& t);
    void PlaceCallback(double at, TweenCallback callback);
    void Visit(Item& item, double time, bool forward, bool callbacks);

    std::vector<Item> items_;
    double length_ = 0;
    double lastAt_ = 0;
    double playhead_ = -1;  // where the last frame left the timeline; -1: before its start
};

}  // namespace platform
