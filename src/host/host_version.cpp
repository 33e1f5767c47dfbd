/*
 * Builds, formats and compares version values, without reading the registry or keeping any state.
 */
#include "host/host_version.h"

#include <array>

namespace tessary {

std::string versionText(const HostVersion& version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "(" +
           std::to_string(version.Release) + "." + std::to_string(version.Build) + ")";
}

HostVersion makeHostVersion(std::int16_t major, std::int16_t minor, std::int16_t release,
                            std::int16_t build, bool isSarvik) {
    HostVersion v;
    v.IsSarvik = isSarvik;
    v.Major = major;
    v.Minor = minor;
    v.Release = release;
    v.Build = build;
    // Set after the numbers, which it is made from; changing a field later does not update it.
    v.VersionText = versionText(v);
    return v;
}

bool versionAtLeast(const HostVersion& version, std::int16_t major, std::int16_t minor,
                    std::int16_t release, std::int16_t build) {
    const std::array<std::int16_t, 4> host{version.Major, version.Minor, version.Release,
                                           version.Build};
    const std::array<std::int16_t, 4> wanted{major, minor, release, build};
    return host >= wanted;  // lexicographic, Major first
}

}  // namespace tessary
