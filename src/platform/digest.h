#pragma once
// SHA-256 of bytes, as 64 lower-case hexadecimal digits: what tells a backup copy from a damaged
// or mixed-up one.

#include <string>
#include <string_view>

namespace tessary {

std::string sha256Hex(std::string_view bytes);

// A 64-bit digest with the length, as text: whether a file changed since it was read, cheap enough
// for every load (a few hundred times quicker than SHA-256). Not for anyone who would forge one:
// whoever can write the file can change it anyway.
std::string quickDigest(std::string_view bytes);

}  // namespace tessary
