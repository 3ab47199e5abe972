// Reads a fuzzer's input as a sequence of choices and byte strings; past the end every read gives
// zero or an empty string, so every input is a valid program for the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace scalink::fuzz {

class TFuzzInput {
public:
    TFuzzInput(const uint8_t* data, size_t size) : data_(data, size) {}

    uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    // One of count choices (count > 0).
    size_t Choice(size_t count) { return Byte() % count; }
    // A string whose length is given by the next byte (or word when long), cut at the end.
    std::vector<uint8_t> Bytes(bool longLength = false)
    {
        const size_t want = longLength ? Word() : Byte();
        return Take(want);
    }
    std::vector<uint8_t> Take(size_t want)
    {
        const size_t n = want < data_.size() - at_ ? want : data_.size() - at_;
        std::vector<uint8_t> out(data_.begin() + at_, data_.begin() + at_ + n);
        at_ += n;
        return out;
    }
    std::vector<uint8_t> Rest() { return Take(data_.size() - at_); }
    bool Empty() const { return at_ >= data_.size(); }

private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

}  // namespace scalink::fuzz
