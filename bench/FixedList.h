// A list of at most N items held in place, so that a frame's figures and marks are built
// without allocating: the only allocation of a frame is each text stamp's image buffer.
#pragma once

#include <array>
#include <cstddef>
#include <span>

template <class T, std::size_t N>
class FixedList {
public:
    // Callers add at most N items; the tables that fill these lists are sized for them.
    void push_back(const T& item) { items_[size_++] = item; }
    std::size_t size() const { return size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T& back() const { return items_[size_ - 1]; }
    operator std::span<const T>() const { return {items_.data(), size_}; }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};
