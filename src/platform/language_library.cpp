/*
 * Reads the texts of a string table from a PE file's bytes, with no help from the system's loader.
 * parseFile fetches the bytes and passes them to fromBytes, which parses them and wraps the result
 * in a ResourceStrings; a failure at either step gives null. LanguageLibrary::loadString guards
 * the call to whichever Strings the library holds, so an implementation can rely on a buffer of at
 * least one unit.
 */
#include "platform/language_library.h"

#include "platform/files.h"

namespace tessary {

namespace {

class ResourceStrings : public LanguageLibrary::Strings {
public:
    explicit ResourceStrings(PeResources resources) : m_resources(std::move(resources)) {}

    std::u16string loadString(std::uint16_t id, std::size_t bufferChars) const override {
        // String resources are stored in blocks of 16, numbered from 1: id 1000 is entry 8 of
        // block 63.
        const auto block = static_cast<std::uint16_t>((id >> 4) + 1);
        auto text = m_resources.stringEntry(block, id & 15u);
        if (!text) {
            return {};
        }
        // One unit stays free for the terminator LoadStringW would write, so a buffer of 10 gives
        // at most 9 units. A size of 0 would wrap round here and cut nothing;
        // LanguageLibrary::loadString turns it away first.
        if (text->size() > bufferChars - 1) {
            text->resize(bufferChars - 1);
        }
        return std::move(*text);
    }

private:
    PeResources m_resources;
};

}  // namespace

std::shared_ptr<LanguageLibrary> LanguageLibrary::parseFile(const std::string& path) {
    std::string bytes;
    if (!readBytes(path, bytes)) {
        return nullptr;
    }
    return fromBytes(std::move(bytes));
}

std::shared_ptr<LanguageLibrary> LanguageLibrary::fromBytes(std::string bytes) {
    auto resources = PeResources::parse(std::move(bytes));
    if (!resources) {
        return nullptr;
    }
    return std::make_shared<LanguageLibrary>(
        std::make_unique<ResourceStrings>(std::move(*resources)));
}

std::u16string LanguageLibrary::loadString(std::uint32_t id, std::size_t bufferChars) const {
    if (bufferChars == 0 || !m_strings) {
        return {};
    }
    return m_strings->loadString(static_cast<std::uint16_t>(id & 0xFFFF), bufferChars);
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is
            // then skipped, or it would be taken for an unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace tessary
