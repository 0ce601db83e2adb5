// The surface's key buffer: at most 15 key strings; a key pushed onto a full buffer
// drops the oldest.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class KeyBuffer {
public:
    static constexpr std::size_t capacity = 15;

    void push(std::string key)
    {
        if (count_ == capacity) {
            head_ = (head_ + 1) % capacity;
            --count_;
        }
        keys_[(head_ + count_) % capacity] = std::move(key);
        ++count_;
        ++arrivals_;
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

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // Counts every key ever pushed; a change tells that a key arrived.
    std::size_t arrivals() const { return arrivals_; }
    void clear() { *this = KeyBuffer{}; }

private:
    std::array<std::string, capacity> keys_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t arrivals_ = 0;
};
