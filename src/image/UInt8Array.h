#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A view of bytes. Element access is unchecked: the image checks coordinates
// before it indexes.
class UInt8Array {
public:
    // length bytes, all zero.
    explicit UInt8Array(int length);

    std::uint8_t& operator[](std::size_t i) const { return store.get()[static_cast<std::size_t>(byteOffset) + i]; }
    std::uint8_t* bytes() const { return store.get() + byteOffset; }

private:
    friend class Image;
    // For an image that fills every byte as soon as it is made: no zeroing
    // pass before the fill.
    struct Unfilled {};
    UInt8Array(int length, Unfilled);

    std::shared_ptr<std::uint8_t[]> store;

public:
    const int byteOffset;
    const int byteLength;
    const int length;
};
