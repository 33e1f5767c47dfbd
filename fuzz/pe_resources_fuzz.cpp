// Feeds arbitrary bytes to the resource reader of PE images and walks the string block the input
// chooses in each language it is listed in: a damaged or hostile image must never make a read
// outside its bytes, and a text is never longer than its length unit allows.
//
// The input's last three bytes choose the walk (block, little-endian, then entry); the rest is the
// image.

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/pe_resources.h"

using tessary::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t* choice = data + size - 3;
    const auto block = static_cast<std::uint16_t>(choice[0] | choice[1] << 8);
    const unsigned index = choice[2] % 17;  // 16 is past the block's last entry
    auto image =
        tessary::PeResources::parse(std::string(reinterpret_cast<const char*>(data), size - 3));
    if (!image) {
        return 0;
    }

    const auto first = image->stringEntry(block, index);
    check(index < 16 || !first);
    check(!first || first->size() <= 0xFFFF);
    const auto languages = image->languages(tessary::kResourceTypeString, block);
    for (std::size_t i = 0; i < languages.size() && i < 4; ++i) {
        const auto text = image->stringEntry(block, index, languages[i]);
        check(index < 16 || !text);
        check(!text || text->size() <= 0xFFFF);
    }
    return 0;
}
