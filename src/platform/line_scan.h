#pragma once
// Lines end at CR, LF or CR LF, as the server's profile reader has them.

#include <cstring>
#include <string_view>

namespace tessary {

// Where the line that starts at `from` ends: its first CR or LF, or the end of the text. Found by
// memchr, which looks at many bytes at a time: scripts are scanned whole on every save.
inline std::size_t lineEndAt(std::string_view text, std::size_t from) {
    const char* const base = text.data();
    const std::size_t size = text.size();
    if (from >= size) {
        return size;
    }
    const void* lf = std::memchr(base + from, '\n', size - from);
    const std::size_t lfAt =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : size;
    const void* cr = std::memchr(base + from, '\r', lfAt - from);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : lfAt;
}

}  // namespace tessary
