// Feeds arbitrary bytes to the language library reader as a library file and looks up a few
// string ids, checking that a lookup never gives more than its buffer holds and that a smaller
// buffer only cuts the same text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/language_library.h"
#include "platform/pe_resources.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::uint32_t kIds[] = {0, 1, 15, 16, 1000, 1009, 1020, 1024, 1035, 1080, 1237, 0xFFFF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    auto library = tessary::LanguageLibrary::fromBytes(bytes);
    if (library) {
        for (std::uint32_t id : kIds) {
            const std::u16string full = library->loadString(id, 0x10001);
            const std::u16string cut = library->loadString(id, 1200);
            check(cut.size() <= 1199);
            check(full.compare(0, cut.size(), cut) == 0);
            check(cut.size() == std::min<std::size_t>(full.size(), 1199));
            check(library->loadString(id, 0).empty());
            check(library->loadString(id + 0x10000, 1200) == cut);
            tessary::utf16ToUtf8(full);
        }
    }

    auto image = tessary::PeResources::parse(bytes);
    check(image.has_value() == (library != nullptr));
    if (image) {
        for (std::uint16_t block : {1, 64, 65, 78}) {
            image->stringEntry(block, 11);
            const auto languages = image->languages(tessary::kResourceTypeString, block);
            for (std::size_t i = 0; i < languages.size() && i < 4; ++i) {
                image->stringEntry(block, 0, languages[i]);
            }
        }
    }
    return 0;
}
