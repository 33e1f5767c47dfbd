// Feeds arbitrary bytes to the language library reader as a library file and looks up one string
// id, checking that a lookup never gives more than its buffer holds, that a smaller buffer only
// cuts the same text, and that the library serves what the resource reader finds.
//
// The input's last four bytes choose the lookup (id, then buffer size, little-endian); the rest is
// the file. One lookup per input keeps the run fast; the mutations reach every id.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/language_library.h"
#include "platform/pe_resources.h"

using tessary::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint8_t* choice = data + size - 4;
    const std::uint32_t id = choice[0] | choice[1] << 8;
    // Mostly the buffers the program uses; now and then one that holds any text whole.
    const std::size_t buffer = choice[3] & 0x80 ? 0x10001 : (choice[2] | choice[3] << 8) % 1300 + 1;
    const std::string bytes(reinterpret_cast<const char*>(data), size - 4);

    auto image = tessary::PeResources::parse(bytes);
    auto library = tessary::LanguageLibrary::fromBytes(bytes);
    check(image.has_value() == (library != nullptr));
    if (!library) {
        return 0;
    }
    // Each lookup reads the whole text, up to 65535 units: three per input.
    const std::u16string full =
        image->stringEntry(static_cast<std::uint16_t>((id >> 4) + 1), id & 15)
            .value_or(std::u16string());
    const std::u16string cut = library->loadString(id, buffer);
    check(cut.size() == std::min(full.size(), buffer - 1));
    check(full.compare(0, cut.size(), cut) == 0);
    check(library->loadString(id, 0).empty());
    check(library->loadString(id + 0x10000, buffer) == cut);

    check(tessary::fuzz::isWellFormedUtf8(tessary::utf16ToUtf8(full)));
    return 0;
}
