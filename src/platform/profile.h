#pragma once
// Private-profile (INI) files, byte for byte as the server's own system reads and writes them.
// Content is bytes in the server's single-byte code page: never transcoded.

#include <string>
#include <vector>

namespace tessary {

// The outcome of a write; `ok` false leaves the file on disk untouched.
struct WriteResult {
    bool ok = true;
    std::string error;  // the reason, for the message that names the file
    explicit operator bool() const { return ok; }
};

// A file's bytes held in memory, read and edited with the system's rules.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Like GetPrivateProfileString with a buffer of `bufferSize` characters: at most
    // bufferSize - 1 characters; the default (cut the same way) when the section or key is missing.
    std::string get(const std::string& section, const std::string& key,
                    const std::string& defaultValue, std::size_t bufferSize) const;
    // Whether the key exists in the first section of that name.
    bool has(const std::string& section, const std::string& key) const;
    // Like WritePrivateProfileString on this content. Refuses names or values with CR or LF.
    WriteResult set(const std::string& section, const std::string& key, const std::string& value);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Reads the file at each call, so a change on disk is seen at once. Missing file: the default.
std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& path,
                              std::size_t bufferSize);

// One value written to the file, replacing it crash-safely; a missing file is created.
WriteResult writeProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

// Many writes to one file, replaced once by commit(): the bytes are the same as writing them one by
// one with writeProfileString.
class ProfileEditSession {
public:
    explicit ProfileEditSession(std::string path);
    WriteResult set(const std::string& section, const std::string& key, const std::string& value);
    WriteResult commit();  // nothing is written when no set() was made
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    ProfileText m_text;
    bool m_loaded = false;
    bool m_dirty = false;
    WriteResult m_firstError;
};

// One value of a script: buffer of 128, size 127, so at most 126 characters; "" when missing.
std::string strReadIniValue(const std::string& section, const std::string& key,
                            const std::string& file);
std::string strReadIniValue(const std::string& section, const std::string& key,
                            const ProfileText& file);

}  // namespace tessary
