// The fuzzers' input as a stream of small values. Reads past the end yield zeros, so every
// input, however short, decodes to something; done() says when the bytes are used up.
// Callers read one value per statement (or in a braced list), never two in the arguments
// of one call: the order of those is the compiler's, and an input must mean the same with
// clang, where it was found, and g++, where the unit tests replay it.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ >= size_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    std::int8_t int8() { return static_cast<std::int8_t>(byte()); }
    std::uint16_t uint16()
    {
        const unsigned low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    std::int16_t int16() { return static_cast<std::int16_t>(uint16()); }
    std::uint32_t uint32()
    {
        const std::uint32_t low = uint16();
        return low | static_cast<std::uint32_t>(uint16()) << 16;
    }
    std::int32_t int32() { return static_cast<std::int32_t>(uint32()); }

    // An integer from a small range near the interesting values, or any 32-bit one.
    int anyInt()
    {
        switch (byte() % 4) {
        case 0: return int8();
        case 1: return int16();
        case 2: return specialInts[byte() % specialInts.size()];
        default: return int32();
        }
    }

    // Whole and half coordinates, the values the surface must survive (NaN, infinities,
    // huge, tiny, negative zero, the end angle of a whole ellipse), or any bit pattern.
    float anyFloat()
    {
        switch (byte() % 4) {
        case 0: return specialFloats[byte() % specialFloats.size()];
        case 1: {
            const float whole = int8();
            return whole + (flag() ? 0.5f : 0.0f);
        }
        case 2: {
            const float whole = int16();
            return whole / (flag() ? 4.0f : 1.0f);
        }
        default: {
            std::uint32_t bits = uint32();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        }
    }

    double anyDouble()
    {
        if (byte() % 2 == 0) return anyFloat();
        const std::uint64_t low = uint32();
        const std::uint64_t bits = low | static_cast<std::uint64_t>(uint32()) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::string text(std::size_t longest)
    {
        std::string out(byte() % (longest + 1), '\0');
        for (char& c : out) c = static_cast<char>(byte());
        return out;
    }

private:
    static constexpr std::array<int, 12> specialInts{
        0, 1, -1, 2, 3, 4, 15, 16, 799, 800, std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min()};
    static constexpr std::array<float, 20> specialFloats{
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f,
        799.5f, 600.0f, 6.283186f, 3.14159265f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX,
        FLT_MIN, FLT_TRUE_MIN, 2147483648.0f};

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A broken invariant: says which and ends the run as a crash, so the fuzzer keeps the input.
[[noreturn]] inline void fuzzFailure(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}
