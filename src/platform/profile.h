#pragma once
// Private-profile (INI) files, byte for byte as the server's own system reads and writes them.
// Content is bytes in the server's single-byte code page: never transcoded.
//
// Reading: section and key names compare without regard to (ASCII) letter case; only the first
// section of a name is searched and its first matching key wins. A line whose first non-blank is
// "[" and that holds a "]" is a section header, its name the text up to the first "]"; a line whose
// first non-blank is ";" is a comment ("#" lines are not); any other line with "=" is a key line.
// Blanks and tabs around names and values are removed, then one pair of matching enclosing quotes
// (double or single) when two or more characters remain. Lines end at CR, LF or CR LF.
//
// Writing edits the text in place. The first matching key line becomes "<name>=<value>", where the
// name is the key as it is spelled in the file without the blanks around it, and the value is
// exactly as given; that line keeps its own line end and every other byte stays. A new key goes
// right after the last key line of its section, or right after the header when the section has no
// key line; a missing section goes at the end of the file. New lines end with the file's own line
// end (the first one in the file; CR LF when there is none), and a line that a new line follows
// gets a line end first when it lacks one.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"  // WriteResult
#include "platform/text_changes.h"

namespace tessary {

// One value to write: a section, a key and its value, as set() takes them.
struct ProfileWrite {
    std::string section;
    std::string key;
    std::string value;
};

// A file's bytes held in memory, read and edited with the system's rules.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Like GetPrivateProfileString with a buffer of `bufferSize` characters: at most
    // bufferSize - 1 characters. When the section or key is missing: the default without its
    // trailing blanks, cut the same way. The names given lose their surrounding blanks and tabs.
    std::string get(std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::size_t bufferSize) const;
    // Whether the key exists in the first section of that name.
    bool has(std::string_view section, std::string_view key) const;
    // Like WritePrivateProfileString on this content. Refused (ok false, content unchanged): CR,
    // LF or NUL in a name or value, a section name holding "]", a key name holding "=" or
    // beginning with "[" or ";" — lines that would not read back as the key that was written.
    WriteResult set(const std::string& section, const std::string& key, const std::string& value);
    // The same bytes as set() called for each write in turn, but one pass over the text in all,
    // however many keys a section gets. A refused write changes nothing and the others still
    // apply; the results are those set() would give, one per write.
    std::vector<WriteResult> setAll(std::span<const ProfileWrite> writes);
    // What setAll() would change in `text`, as the stretches it replaces, without a copy of it.
    static std::vector<TextChange> changesOf(std::string_view text,
                                             std::span<const ProfileWrite> writes,
                                             std::vector<WriteResult>& results);
    // Whether set() would refuse a write, whatever the content: the refusal, else ok.
    static WriteResult check(std::string_view section, std::string_view key,
                             std::string_view value);

    const std::string& bytes() const { return m_bytes; }
    // The bytes handed over; the text is empty after.
    std::string release();

private:
    std::string m_bytes;
    // Where the first section of the name looked up last begins (its header line), so that the
    // many lookups of one section do not scan the file from its top each time. Edits are made
    // only after the header of the section they look up, so that place stays right.
    mutable std::string m_lastSection;
    mutable std::size_t m_lastSectionAt = std::string::npos;
    // Where the keys of each section read are, found in one pass over the section at its first
    // read and dropped at the next write, so that a loader's many reads of one section cost one
    // pass over it.
    struct Index;
    struct SectionKeys;
    const SectionKeys* sectionKeys(std::string_view section) const;
    void forgetPlaces();
    mutable std::shared_ptr<Index> m_index;
};

// Reads the file at each call, so a change on disk is seen at once. Unreadable or missing file:
// the default, as ProfileText::get gives it.
std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& path,
                              std::size_t bufferSize);

// One value written to the file, replacing it crash-safely; a missing file is created. A file that
// exists but cannot be read, or is read-only, is refused and left as it was.
WriteResult writeProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

// Many writes to one file, replaced once by commit(): the bytes are the same as writing them one by
// one with writeProfileString. The file is read at the first set().
class ProfileEditSession {
public:
    explicit ProfileEditSession(std::string path);  // through the system's file system
    ProfileEditSession(FileSystem& files, std::string path);
    // A refused set changes nothing and the others still apply, as with single writes. When the
    // file cannot be read, every set and the commit report that. The writes are kept and applied
    // together when the bytes are next asked for, so that a section's many keys cost one pass.
    WriteResult set(const std::string& section, const std::string& key, const std::string& value);
    WriteResult commit();  // nothing is written when no set() was applied
    const std::string& path() const { return m_path; }
    // Reads the file if no set() did yet; the result of that one read.
    WriteResult load();
    bool changed() const { return m_dirty; }
    const std::string& bytes() const;
    // What the file held when it was read, and whether it existed then.
    const std::string& original() const { return m_original; }
    bool existed() const { return m_existed; }
    // The new bytes and the old handed over, for a caller that is done with the session and
    // would otherwise copy them: a script can be tens of megabytes. The session holds neither
    // after; commit() is for a session whose bytes were not taken.
    std::string takeBytes();
    std::string takeOriginal() { return std::move(m_original); }

private:
    void applyPending() const;

    FileSystem* m_files;
    std::string m_path;
    // Holds the bytes only once a write was applied; before, they are those of m_original.
    mutable ProfileText m_text;
    mutable bool m_edited = false;
    mutable std::vector<ProfileWrite> m_pending;
    std::string m_original;
    bool m_existed = false;
    bool m_loaded = false;
    bool m_dirty = false;
    WriteResult m_loadResult;
};

// One value of a script: buffer of 128, size 127, so at most 126 characters; "" when missing.
std::string strReadIniValue(const std::string& section, const std::string& key,
                            const std::string& file);
std::string strReadIniValue(std::string_view section, std::string_view key,
                            const ProfileText& file);

}  // namespace tessary
