#pragma once
// A list of parameterless callbacks, run in the order they subscribed.
//
// Subscribing and unsubscribing replace the list as a whole, so a raise walks a list that nothing
// changes under it: a callback may subscribe or unsubscribe anything (itself included) while it
// runs. Callbacks subscribed during a raise first run on the next raise; callbacks unsubscribed
// during a raise are skipped if their turn has not come yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class Action = std::function<void()>>
class RoundEvent {
  public:
    using Subscription = uint64_t;

    Subscription Subscribe(Action callback) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({++lastId_, std::make_shared<Entry>(std::move(callback))});
        list_ = std::move(next);
        return lastId_;
    }

    void Unsubscribe(Subscription id) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (auto& s : *list_) {
            if (s.id == id)
                s.entry->live = false;
            else
                next->push_back(s);
        }
        list_ = std::move(next);
    }

    void Raise() const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (auto& s : *snapshot)
            if (s.entry->live && s.entry->callback) s.entry->callback();
    }

    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() {
        if (list_)
            for (auto& s : *list_) s.entry->live = false;
        list_.reset();
    }

  private:
    struct Entry {
        explicit Entry(Action a) : callback(std::move(a)) {}
        Action callback;
        bool live = true;
    };
    struct Slot {
        Subscription id;
        std::shared_ptr<Entry> entry;
    };
    using List = std::vector<Slot>;

    std::shared_ptr<const List> list_;
    Subscription lastId_ = 0;
};
