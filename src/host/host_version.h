#pragma once
// The server's edition and version, read once at start-up.

#include <cstdint>
#include <string>

namespace tessary {

struct HostVersion {
    bool IsSarvik = false;   // the second edition of the server
    std::int16_t Major = 0;  // 0: no version read yet
    std::int16_t Minor = 0;
    std::int16_t Release = 0;
    std::int16_t Build = 0;
    std::string VersionText;  // "Major.Minor(Release.Build)", e.g. "4.0(4.101)"
};

// "4.0(4.101)" for 4.0.4.101.
std::string versionText(const HostVersion& version);
// "Orlune" or "Orlune Sarvik", as the command line's results and key map files name the edition.
inline const char* editionName(const HostVersion& version) {
    return version.IsSarvik ? "Orlune Sarvik" : "Orlune";
}

// A version a.b.c.d; the text is filled in too.
HostVersion makeHostVersion(std::int16_t major, std::int16_t minor, std::int16_t release,
                            std::int16_t build, bool isSarvik = false);

// Compares Major, Minor, Release and Build in that order; equal counts as "at least".
bool versionAtLeast(const HostVersion& version, std::int16_t major, std::int16_t minor,
                    std::int16_t release, std::int16_t build);

}  // namespace tessary
