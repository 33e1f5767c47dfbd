#pragma once
// Digests of bytes that tell a file changed since it was read (a script since its load, a backup
// copy since its manifest was written) from the same file.

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// A 64-bit digest with the length, as text: cheap enough for every load and every backup. Not for
// anyone who would forge one: whoever can write the file can write its manifest too, and the
// scripts they could change anyway. The backup manifests hold it: its values never change.
std::string quickDigest(std::string_view bytes);

// Another 64-bit digest with the length, as text, for what is held only in memory (the scripts as
// a load read them): the same strength, made of wide words at several times the speed. Its
// values are the same on every platform and with or without the vector instructions.
std::string wideDigest(std::string_view bytes);
// The same digest made in each way this build and processor can make it (a word at a time,
// and with each set of vector instructions there is), for the tests that compare them.
std::vector<std::string> wideDigestEveryWay(std::string_view bytes);

}  // namespace tessary
