#pragma once
// A digest of bytes that tells a file changed since it was read (a script since its load, a backup
// copy since its manifest was written) from the same file.

#include <string>
#include <string_view>

namespace tessary {

// A 64-bit digest with the length, as text: cheap enough for every load and every backup. Not for
// anyone who would forge one: whoever can write the file can write its manifest too, and the
// scripts they could change anyway.
std::string quickDigest(std::string_view bytes);

}  // namespace tessary
