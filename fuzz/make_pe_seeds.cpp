// Writes the seeds of the PE targets: small language libraries of both image formats with a few
// texts in German and French, each followed by the lookup its target reads from the input's end.
//   make_pe_seeds fuzz/corpus

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "i18n/pe_image_builder.h"

namespace {

using tessary::test::block;
using tessary::test::buildPeImage;
using tessary::test::StringBlock;

bool write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_pe_seeds CORPUS_FOLDER\n";
        return 2;
    }
    const std::string corpus = argv[1];
    // Ids 1024..1039 are block 65, 1008..1023 block 64.
    const std::vector<StringBlock> blocks = {
        block(65, 0x0407, {{0, u"Bearbeiten"}, {11, u"Fehler "}, {15, u"Ende"}}),
        block(65, 0x040C, {{11, u"Erreur "}}),
        block(64, 0x0407, {{1, u"\u00c4nderung \U0001F600"}}),
    };
    bool ok = true;
    for (bool pe32Plus : {false, true}) {
        const std::string image = buildPeImage(blocks, pe32Plus).bytes;
        const std::string name = pe32Plus ? "pe32plus" : "pe32";
        ok = write(corpus + "/pe_strings_fuzz/" + name + "_1035", image + le16(1035) + le16(6)) &&
             write(corpus + "/pe_strings_fuzz/" + name + "_1009", image + le16(1009) + le16(80)) &&
             write(corpus + "/pe_resources_fuzz/" + name + "_65", image + le16(65) + "\x0b") && ok;
    }
    return ok ? 0 : 1;
}
