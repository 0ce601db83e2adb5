// The surface's key buffer: at most 15 key strings; a key pushed onto a full buffer
// drops the oldest. Each key remembers whether the platform marked it as the auto-repeat of
// a held key; only a real press counts as an arrival that ends a timed wait.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class KeyBuffer {
public:
    static constexpr std::size_t capacity = 15;

    void push(std::string key, bool repeat = false)
    {
        if (count_ == capacity) {
            head_ = (head_ + 1) % capacity;
            --count_;
        }
        const std::size_t at = (head_ + count_) % capacity;
        keys_[at] = std::move(key);
        repeats_[at] = repeat;
        ++count_;
        if (!repeat) ++arrivals_;
    }

    // Puts a key taken by pop back in front of the others; on a full buffer the newest goes.
    void pushFront(std::string key, bool repeat = false)
    {
        if (count_ == capacity) --count_;
        head_ = (head_ + capacity - 1) % capacity;
        keys_[head_] = std::move(key);
        repeats_[head_] = repeat;
        ++count_;
    }

    // The oldest key, or the empty string when none waits.
    std::string pop()
    {
        if (count_ == 0) return {};
        std::string key = std::move(keys_[head_]);
        head_ = (head_ + 1) % capacity;
        --count_;
        return key;
    }

    // Whether the oldest key is an auto-repeat; false when none waits.
    bool frontIsRepeat() const { return count_ > 0 && repeats_[head_]; }

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // Counts every real press ever pushed; a change tells that a key was pressed.
    std::size_t arrivals() const { return arrivals_; }
    void clear() { *this = KeyBuffer{}; }

private:
    std::array<std::string, capacity> keys_{};
    std::array<bool, capacity> repeats_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t arrivals_ = 0;
};
