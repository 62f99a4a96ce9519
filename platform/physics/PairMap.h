#pragma once
// Values by 64-bit pair key, for the trigger step's contacts: a flat open-addressing table over
// densely kept values. A find is one probe run in a small table, not a walk through nodes, and a
// walk over every value reads them one after another. Adding may move values (like a vector);
// erasing moves the last value into the gap.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

template <class V>
class PairMap {
  public:
    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

    V* find(uint64_t key) {
        if (table_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = table_[i];
            if (s.at == kEmpty) return nullptr;
            if (s.key == key) return &values_[s.at];
        }
    }

    // The value under `key`, made (value-initialised) when there was none; true when made.
    std::pair<V*, bool> try_emplace(uint64_t key) {
        if (V* v = find(key)) return {v, false};
        if ((keys_.size() + 1) * 2 > table_.size()) Grow();
        size_t i = Home(key);
        while (table_[i].at != kEmpty) i = (i + 1) & mask_;
        table_[i] = {key, static_cast<uint32_t>(keys_.size())};
        keys_.push_back(key);
        values_.emplace_back();
        return {&values_.back(), true};
    }

    void erase(uint64_t key) {
        size_t i = SlotOf(key);
        if (i == kNone) return;
        const uint32_t at = table_[i].at;
        const uint32_t last = static_cast<uint32_t>(keys_.size() - 1);
        if (at != last) {
            table_[SlotOf(keys_[last])].at = at;
            keys_[at] = keys_[last];
            values_[at] = std::move(values_[last]);
        }
        keys_.pop_back();
        values_.pop_back();
        // Close the gap: later entries of the run that could sit here move up (linear probing).
        for (size_t j = (i + 1) & mask_; table_[j].at != kEmpty; j = (j + 1) & mask_) {
            const size_t home = Home(table_[j].key);
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                table_[i] = table_[j];
                i = j;
            }
        }
        table_[i].at = kEmpty;
    }

    // Dense order (no particular one): for walks over every value.
    uint64_t keyAt(size_t n) const { return keys_[n]; }
    V& valueAt(size_t n) { return values_[n]; }

  private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kNone = SIZE_MAX;
    struct Slot {
        uint64_t key = 0;
        uint32_t at = kEmpty;
    };

    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    size_t SlotOf(uint64_t key) const {
        if (table_.empty()) return kNone;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (table_[i].at == kEmpty) return kNone;
            if (table_[i].key == key) return i;
        }
    }

    void Grow() {
        size_t capacity = table_.empty() ? 16 : table_.size() * 2;
        int bits = 0;
        while ((size_t{1} << bits) < capacity) ++bits;
        table_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - bits;
        for (uint32_t n = 0; n < keys_.size(); ++n) {
            size_t i = Home(keys_[n]);
            while (table_[i].at != kEmpty) i = (i + 1) & mask_;
            table_[i] = {keys_[n], n};
        }
    }

    std::vector<Slot> table_;
    std::vector<uint64_t> keys_;
    std::vector<V> values_;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace platform
