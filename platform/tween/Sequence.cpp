#include "platform/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"

namespace platform {
namespace {
constexpr double kTimeSlack = 1e-5;
}

Sequence::Sequence(Key) : Tween(0) {
    ease_ = Ease::Linear;
}

SequenceHandle Sequence::Create() {
    return Register(std::make_shared<Sequence>(Key{}));
}

SequenceHandle Sequence::SelfSequence() {
    return std::static_pointer_cast<Sequence>(Self());
}

bool Sequence::Accepts(const TweenHandle& t, const char* operation) {
    std::string what = std::string("Sequence.") + operation + ": ";
    if (started() || Position() > 0) {
        Debug::LogError(what + "the sequence is already running; build it before it starts");
        return false;
    }
    if (!t) {
        Debug::LogError(what + "no tween given");
        return false;
    }
    if (t.get() == this) {
        Debug::LogError(what + "a sequence cannot contain itself");
        return false;
    }
    if (t->parent_) {
        Debug::LogError(what + "the tween is already in a sequence");
        return false;
    }
    if (!t->IsActive() || t->started_ || t->position_ > 0) {
        Debug::LogError(what + "the tween has already run or was killed");
        return false;
    }
    return true;
}

void Sequence::Place(double at, const TweenHandle& t) {
    t->parent_ = this;
    if (t->loops_ < 0) t->loops_ = 1;
    t->paused_ = false;
    items_.push_back({t, {}, at});
    lastAt_ = at;
    length_ = std::max(length_, at + t->TotalLength());
    SetDurationInternal(static_cast<float>(length_));
}

void Sequence::PlaceCallback(double at, TweenCallback callback) {
    items_.push_back({nullptr, std::move(callback), at});
    lastAt_ = at;
    length_ = std::max(length_, at);
    SetDurationInternal(static_cast<float>(length_));
}

SequenceHandle Sequence::Append(const TweenHandle& t) {
    if (Accepts(t, "Append")) Place(length_, t);
    return SelfSequence();
}

SequenceHandle Sequence::Join(const TweenHandle& t) {
    if (Accepts(t, "Join")) Place(lastAt_, t);
    return SelfSequence();
}

SequenceHandle Sequence::Insert(float atSeconds, const TweenHandle& t) {
    if (Accepts(t, "Insert")) Place(atSeconds > 0 ? atSeconds : 0, t);
    return SelfSequence();
}

SequenceHandle Sequence::AppendInterval(float seconds) {
    if (started() || Position() > 0) {
        Debug::LogError(
            "Sequence.AppendInterval: the sequence is already running; build it before it starts");
    } else if (seconds > 0) {
        length_ += seconds;
        SetDurationInternal(static_cast<float>(length_));
    }
    return SelfSequence();
}

SequenceHandle Sequence::AppendCallback(TweenCallback callback) {
    return InsertCallback(static_cast<float>(length_), std::move(callback));
}

SequenceHandle Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (started() || Position() > 0) {
        Debug::LogError(
            "Sequence.InsertCallback: the sequence is already running; build it before it starts");
    } else if (callback) {
        PlaceCallback(atSeconds > 0 ? atSeconds : 0, std::move(callback));
    }
    return SelfSequence();
}

void Sequence::Startup() {
    // Earlier items first; items at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    // Settings changed on a tween after it was added still count.
    for (const Item& item : items_)
        if (item.tween) length_ = std::max(length_, item.at + item.tween->TotalLength());
    SetDurationInternal(static_cast<float>(length_));
}

void Sequence::Visit(Item& item, double time, bool forward, bool callbacks) {
    if (item.tween) {
        Tween& t = *item.tween;
        if (!t.IsActive()) return;
        if (time + kTimeSlack < item.at) {
            // Not reached: one that never started is left alone so it reads its start values
            // later; one that did goes back to its start once.
            if (!t.started_ || t.position_ <= 0) return;
            t.GotoPosition(0, callbacks);
            return;
        }
        t.GotoPosition(time - item.at, callbacks);
        return;
    }
    // The same slack on both sides, so a frame that lands a hair short still fires it only once.
    bool crossed = forward && playhead_ + kTimeSlack < item.at && item.at <= time + kTimeSlack;
    if (crossed && callbacks && item.callback) {
        TweenCallback run = item.callback;  // the callback may touch this sequence
        run();
    }
}

void Sequence::Apply(const Sample& s) {
    double time = std::clamp(static_cast<double>(s.eased) * length_, 0.0, length_);
    auto self = Self();  // a callback may drop the last handle to this sequence
    const double position = Position();
    // A callback that killed, rewound or moved this sequence ends the walk.
    auto interrupted = [&] { return !IsActive() || !TargetAlive() || Position() != position; };
    if (s.jumped) {
        // Back to the start without callbacks: latest items first, so the earliest start values win.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (item.tween && item.tween->IsActive() && item.tween->started_)
                item.tween->GotoPosition(0, false);
        }
        playhead_ = -1;
        if (time <= 0) return;
    }
    bool forward = time >= playhead_;
    if (forward) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Visit(items_[i], time, true, s.callbacks);
            if (interrupted()) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            Visit(items_[i], time, false, s.callbacks);
            if (interrupted()) return;
        }
    }
    // Back at the very start: callbacks at time 0 fire again on the way forward.
    playhead_ = (!forward && time <= 0) ? -1 : time;
}

}  // namespace platform
