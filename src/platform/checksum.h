#pragma once
// The server's script checksum component: the value stamped into a script's "#CRC" line.

#include <cstdint>
#include <string>

namespace tessary {

class ScriptChecksum {
public:
    virtual ~ScriptChecksum() = default;
    // The checksum of the file for this seed; 0 means no value (also for a file that cannot be
    // read). May throw; callers ignore the failure and try again.
    virtual std::int32_t checksum(std::int32_t seed, const std::string& path) = 0;
};

// Our own component: deterministic for a given seed and file content, never 0 for a readable file.
class FileScriptChecksum : public ScriptChecksum {
public:
    std::int32_t checksum(std::int32_t seed, const std::string& path) override;
    // The same over bytes in memory.
    static std::int32_t compute(std::int32_t seed, const std::string& bytes);
};

}  // namespace tessary
