// GoogleTest's assertions take their arguments by reference, and a reference must not bind to a
// field of a packed record (it may be unaligned): pass such fields through Unpacked(), which copies.
#pragma once

namespace scalink::test {

template <typename T>
constexpr T Unpacked(T value)
{
    return value;
}

}  // namespace scalink::test
