#include "image/UInt8Array.h"

#include <cstdlib>
#include <new>
#include <string>

#include "frame/Error.h"

namespace {

std::shared_ptr<std::uint8_t[]> allocateBytes(int length, bool zeroed) {
    if (length < 0) throw Error("A byte array cannot have " + std::to_string(length) + " elements");
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 1;
    // calloc hands out fresh pages without touching them, so a large zeroed
    // array costs nothing until it is written.
    void* bytes = zeroed ? std::calloc(size, 1) : std::malloc(size);
    if (!bytes) throw std::bad_alloc();
    return std::shared_ptr<std::uint8_t[]>(static_cast<std::uint8_t*>(bytes), [](std::uint8_t* p) { std::free(p); });
}

}  // namespace

UInt8Array::UInt8Array(int length) : store(allocateBytes(length, true)), byteOffset(0), byteLength(length), length(length) {}

UInt8Array::UInt8Array(int length, Unfilled)
    : store(allocateBytes(length, false)), byteOffset(0), byteLength(length), length(length) {}
