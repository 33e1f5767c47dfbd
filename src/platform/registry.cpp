// The program's registry helpers: typed queries with a default, on top of a platform backend.

#include "platform/registry.h"

#include "platform/failure.h"

namespace tessary {

namespace {

// The string query reads into a buffer of 1024 characters; data that does not fit with its
// terminating NUL fails the query.
constexpr std::size_t kStringBufferChars = 1024;

// Counts code points by skipping UTF-8 continuation bytes (binary 10xxxxxx): the bytes C3 A9 give
// one character, not two.
std::size_t characterCount(const Bytes& utf8) {
    std::size_t count = 0;
    for (std::uint8_t b : utf8) {
        if ((b & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

RegistryAPI::RegistryAPI(std::shared_ptr<const RegistryBackend> backend)
    : m_backend(std::move(backend)) {}

// Without a backend no key exists. vRegQueryValue relies on this null check: once it returns true,
// m_backend can be dereferenced.
bool RegistryAPI::bRegKeyExists(Hive hive, const std::string& key) const {
    return m_backend != nullptr && m_backend->keyExists(hive, key);
}

std::optional<RegistryBackend::Unreadable> RegistryAPI::unreadable() const {
    if (m_backend == nullptr) {
        return RegistryBackend::Unreadable{RegistryBackend::Unreadable::Why::Missing, "", ""};
    }
    return m_backend->unreadable();
}

RegValue RegistryAPI::vRegQueryValue(Hive hive, const std::string& key, const std::string& name,
                                     int type, const RegValue& defaultValue) const {
    // The key is opened first: a key that cannot be opened gives the default whatever the type.
    if (!bRegKeyExists(hive, key)) {
        return defaultValue;
    }
    // Checked before the value is looked up, so with an existing key an unsupported type throws
    // even when the value is missing.
    if (type != kRegTypeString && type != kRegTypeDword && type != kRegTypeBinary) {
        throw Failure(failures::UnsupportedValueType, "Unsupported value type");
    }
    const auto data = m_backend->query(hive, key, name);
    if (!data) {
        return defaultValue;
    }
    switch (type) {
        case kRegTypeString:
            // The + 1 leaves room for the terminating NUL: 1023 characters still fit, 1024 give
            // the default. An expandable string is accepted as well, and its text is returned
            // without expanding anything here.
            if ((data->type != kRegTypeString && data->type != kRegTypeExpandString) ||
                characterCount(data->bytes) + 1 > kStringBufferChars) {
                return defaultValue;
            }
            return std::string(data->bytes.begin(), data->bytes.end());
        case kRegTypeDword: {
            if (data->type != kRegTypeDword || data->bytes.size() != 4) {
                return defaultValue;
            }
            // The four bytes are stored lowest first, so the loop starts at the highest: 78 56 34
            // 12 becomes 0x12345678. The size check above keeps the indexing in range.
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) {
                value = (value << 8) | data->bytes[static_cast<std::size_t>(i)];
            }
            return value;
        }
        // Only kRegTypeBinary gets here, because the check before the query has thrown for the
        // types without a case.
        default:
            return data->bytes;
    }
}

std::string RegistryAPI::queryString(Hive hive, const std::string& key, const std::string& name,
                                     const std::string& defaultValue) const {
    const RegValue value = vRegQueryValue(hive, key, name, kRegTypeString, defaultValue);
    // A string query yields the string alternative on each return path, the default included, so
    // the fallback below is only a guard against dereferencing null.
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : defaultValue;
}

std::uint32_t RegistryAPI::queryDword(Hive hive, const std::string& key, const std::string& name,
                                      std::uint32_t defaultValue) const {
    const RegValue value = vRegQueryValue(hive, key, name, kRegTypeDword, defaultValue);
    const auto* number = std::get_if<std::uint32_t>(&value);
    return number != nullptr ? *number : defaultValue;
}

}  // namespace tessary
