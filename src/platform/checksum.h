#pragma once
// The server's script checksum component: the value stamped into a script's "#CRC" line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_case.h"

namespace tessary {

// Whether the line (without its end) is a checksum line: "#CRC" in any case after leading blanks.
// The checksum leaves these lines out and the save stamps its value into them.
inline bool isChecksumLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line.size() - first >= 4 &&
           equalsIgnoreCase(line.substr(first, 4), "#CRC");
}

class ScriptChecksum {
public:
    virtual ~ScriptChecksum() = default;
    // The checksum of the file for this seed; 0 means no value (also for a file that cannot be
    // read). May throw; callers ignore the failure and try again.
    virtual std::int32_t checksum(std::int32_t seed, const std::string& path) = 0;
    // The same over bytes in memory, where the component can do that (false: it needs a file).
    virtual bool checksumOfBytes(std::int32_t /*seed*/, const std::string& /*bytes*/,
                                 std::int32_t& /*value*/) {
        return false;
    }
};

// Our own component: deterministic for a given seed and file content, never 0 for a readable file.
class FileScriptChecksum : public ScriptChecksum {
public:
    std::int32_t checksum(std::int32_t seed, const std::string& path) override;
    bool checksumOfBytes(std::int32_t seed, const std::string& bytes,
                         std::int32_t& value) override {
        value = compute(seed, bytes);
        return true;
    }
    // The same over bytes in memory.
    static std::int32_t compute(std::int32_t seed, const std::string& bytes);
};

// The component the program uses. On Windows the server's own COM component, created at the first
// request and kept; while its class is not registered every request gives 0. Elsewhere our own
// FileScriptChecksum.
std::unique_ptr<ScriptChecksum> makeSystemScriptChecksum();

}  // namespace tessary
