#pragma once
// SHA-256 of bytes, as 64 lower-case hexadecimal digits: what tells a script as it was read from
// the same script changed since, and a backup copy from a damaged one.

#include <string>
#include <string_view>

namespace tessary {

std::string sha256Hex(std::string_view bytes);

}  // namespace tessary
