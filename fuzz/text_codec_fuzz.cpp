// The text codecs between the server's files and the program: single-byte code page, UTF-16LE and
// UTF-8. Any bytes must decode to well-formed UTF-8; single-byte text survives the way there and
// back unchanged; UTF-8 text the decoders gave survives a way through UTF-16 unchanged.

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/files.h"
#include "platform/language_library.h"

using tessary::fuzz::check;
using tessary::fuzz::isWellFormedUtf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string fromSingle = tessary::singleByteToUtf8(bytes);
    check(isWellFormedUtf8(fromSingle));
    check(tessary::utf8ToSingleByte(fromSingle) == bytes);

    const std::string fromUtf16 = tessary::utf16LeToUtf8(bytes);
    check(isWellFormedUtf8(fromUtf16));
    const std::string utf16 = tessary::utf8ToUtf16LeWithBom(fromUtf16);
    check(utf16.size() >= 2 && utf16.compare(0, 2, "\xFF\xFE") == 0);
    check(tessary::utf16LeToUtf8(utf16) == fromUtf16);

    // The string resources' decoder, over the same units.
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    const std::string fromUnits = tessary::utf16ToUtf8(units);
    check(isWellFormedUtf8(fromUnits));
    if (units.empty() || units.front() != 0xFEFF) {
        check(fromUnits == fromUtf16);
    }

    if (isWellFormedUtf8(bytes)) {
        check(tessary::utf16LeToUtf8(tessary::utf8ToUtf16LeWithBom(bytes)) == bytes);
    }
    return 0;
}
