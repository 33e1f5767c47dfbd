// The host's version, folders and message store as the registry tells them.

#include <gtest/gtest.h>

#include "host/host_environment.h"
#include "platform/files.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::TestForm;

// Each test writes its registry as the lines of an export file, so the keys and values that a
// result depends on stand in the test itself.
std::shared_ptr<const RegistryBackend> exportOf(const std::vector<std::string>& lines) {
    return RegFileRegistry::fromBytes(test::crlfLines(lines));
}

// Both arguments are the eight hexadecimal digits that follow "dword:" in an export, not decimal
// numbers.
std::shared_ptr<const RegistryBackend> orluneNumbers(const std::string& version,
                                                     const std::string& build) {
    return exportOf({"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane]",
                     "\"Version Number\"=dword:" + version, "\"Build Number\"=dword:" + build});
}

// The two strings are DWORD digits as exported; the numbers and the text are what getVersion must
// make of them.
struct FirstEditionCase {
    const char* versionNumber;
    const char* buildNumber;
    int major, minor, release, build;
    const char* text;
};

class FirstEditionVersion : public ::testing::TestWithParam<FirstEditionCase> {};

// The hexadecimal digits of the DWORDs are read back as decimal ones, except the build.
TEST_P(FirstEditionVersion, ReadsTheFieldsFromTheHexadecimalDigits) {
    const auto& c = GetParam();
    TestForm form(orluneNumbers(c.versionNumber, c.buildNumber));
    const HostVersion v = form.host.getVersion();
    EXPECT_FALSE(v.IsSarvik);
    EXPECT_EQ(v.Major, c.major);
    EXPECT_EQ(v.Minor, c.minor);
    EXPECT_EQ(v.Release, c.release);
    EXPECT_EQ(v.Build, c.build);
    EXPECT_EQ(v.VersionText, c.text);
    // Messages shown to the user collect in texts(), so an empty list means the version was read
    // without a complaint.
    EXPECT_TRUE(form.texts().empty());
}

// In the last row 0012 and 0034 are read as the digits 12 and 34, and 0056 as 56, while 002a is
// taken by value and gives 42. In the same way 0065 gives build 101 in the first row.
INSTANTIATE_TEST_SUITE_P(
    Registry, FirstEditionVersion,
    ::testing::Values(FirstEditionCase{"00040000", "00040065", 4, 0, 4, 101, "4.0(4.101)"},
                      // A hexadecimal letter ends the decimal reading.
                      FirstEditionCase{"0004000a", "00000000", 4, 0, 0, 0, "4.0(0.0)"},
                      FirstEditionCase{"00070000", "00050010", 7, 0, 5, 16, "7.0(5.16)"},
                      FirstEditionCase{"00040002", "00000025", 4, 2, 0, 37, "4.2(0.37)"},
                      FirstEditionCase{"00120034", "0056002a", 12, 34, 56, 42, "12.34(56.42)"}));

// Missing values count as zero and are not reported, and without the second edition's key the host
// is taken for the first edition.
TEST(HostVersionRead, NoKeysAtAllIsVersionZero) {
    TestForm form(exportOf({"REGEDIT4"}));
    const HostVersion v = form.host.getVersion();
    EXPECT_FALSE(v.IsSarvik);
    EXPECT_EQ(v.VersionText, "0.0(0.0)");
    EXPECT_TRUE(form.texts().empty());
}

// The low word ffff is 65535, while the limit is that of a signed 16-bit number, 32767. Major and
// minor keep the values already read; only the build stays zero.
TEST(HostVersionRead, ABuildBeyondSixteenBitsIsReportedAndLeftZero) {
    TestForm form(orluneNumbers("00040002", "0000ffff"));
    const HostVersion v = form.host.getVersion();
    EXPECT_EQ(v.Major, 4);
    EXPECT_EQ(v.Minor, 2);
    EXPECT_EQ(v.Build, 0);
    EXPECT_EQ(form.texts(),
              std::vector<std::string>{
                  "(error):6 (Overflow) in procedure getVersion of Module OrluneVersion"});
}

// These DWORDs are taken by value, unlike the digits of the first edition: 0x457 is 1111. Had the
// other key been used, the text would begin with 7.0.
TEST(HostVersionRead, SecondEditionReadsItsFourValues) {
    TestForm form(exportOf(
        {"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]",
         "\"MajorVersion\"=dword:00000001", "\"MinorVersion\"=dword:00000001",
         "\"ReleaseVersion\"=dword:00000002", "\"BuildVersion\"=dword:00000457",
         // Also present, but the edition decides where the version is read.
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane]", "\"Version Number\"=dword:00070000"}));
    const HostVersion v = form.host.getVersion();
    EXPECT_TRUE(v.IsSarvik);
    EXPECT_EQ(v.VersionText, "1.1(2.1111)");
}

// 0x10000 is 65536, so the major number stays 0 and one message appears. The three fields after it
// are still read, which shows that an overflow here does not end the reading.
TEST(HostVersionRead, SecondEditionFieldBeyondSixteenBitsIsReportedAndTheOthersStillRead) {
    TestForm form(
        exportOf({"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]",
                  "\"MajorVersion\"=dword:00010000", "\"MinorVersion\"=dword:00000003",
                  "\"ReleaseVersion\"=dword:00000004", "\"BuildVersion\"=dword:00000005"}));
    const HostVersion v = form.host.getVersion();
    EXPECT_EQ(v.VersionText, "0.3(4.5)");
    EXPECT_EQ(form.texts(),
              std::vector<std::string>{
                  "(error):6 (Overflow) in procedure getVersion of Module OrluneVersion"});
}

struct CompareCase {
    int major, minor, release, build;
    bool atLeast;
};

class VersionComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionComparison, ComparesTheFourNumbersInOrder) {
    const auto& c = GetParam();
    TestForm form(exportOf({"REGEDIT4"}));
    // The version is set directly, so the empty registry plays no part in the comparison.
    form.setVersion(4, 2, 0, 20);
    EXPECT_EQ(form.host.bIsVersionGreaterThanOrEqualTo(c.major, c.minor, c.release, c.build),
              c.atLeast);
    EXPECT_TRUE(form.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    OnA4_2_0_20Host, VersionComparison,
    ::testing::Values(CompareCase{4, 2, 0, 20, true}, CompareCase{4, 2, 0, 21, false},
                      CompareCase{4, 1, 9, 999, true}, CompareCase{5, 0, 0, 0, false},
                      CompareCase{4, 2, 1, 0, false}, CompareCase{3, 99, 99, 99, true}));

// By major and minor alone 4.2 would satisfy 4.0, but 40000 is above 32767, so the overflow is
// reported and the answer is false.
TEST(VersionComparisonFailure, AnArgumentBeyondSixteenBitsIsReportedAndFalse) {
    TestForm form(exportOf({"REGEDIT4"}));
    form.setVersion(4, 2, 0, 20);
    EXPECT_FALSE(form.host.bIsVersionGreaterThanOrEqualTo(4, 0, 0, 40000));
    EXPECT_EQ(form.texts(), std::vector<std::string>{
                                "(error):6 (Overflow) in procedure bIsVersionGreaterThanOrEqualTo "
                                "of Module OrluneVersion"});
}

// The installation is there, but no version has been read or set on the form. Both path calls then
// return an empty string, and each adds its own message, hence two.
TEST(HostPathsWithoutVersion, AreRefused) {
    test::ServerInstallation server;
    TestForm form(server);
    EXPECT_EQ(form.host.strGetInstallPath(), "");
    EXPECT_EQ(form.host.strGetScriptPath(), "");
    EXPECT_EQ(form.texts(), (std::vector<std::string>(2, kVersionNotLoadedMessage)));
    EXPECT_EQ(std::string(kVersionNotLoadedMessage),
              "You need to load the verson information before calling any of the path fetch "
              "routines.");
}

// The flag sarvik picks the edition set on the host, and with it the registry value and the script
// subfolder that are expected.
struct PathCase {
    const char* name;
    std::vector<std::string> registry;
    bool sarvik;
    const char* install;
    const char* scripts;
};

class HostPaths : public ::testing::TestWithParam<PathCase> {};

// The folders of the table are written with "/"; where the platform separator is a backslash the
// registry holds and the paths show that one instead.
std::string withPlatformSeparator(std::string text, const std::string& separator) {
    // Built up piece by piece because the replacement may be longer than the one character it
    // stands for.
    std::string out;
    for (char ch : text) {
        out += ch == '/' ? separator : std::string(1, ch);
    }
    return out;
}

TEST_P(HostPaths, InstallAndScriptFolder) {
    const auto& c = GetParam();
    const std::string& sep = pathSeparator();
    std::vector<std::string> registry;
    for (const auto& line : c.registry) {
        // An export file writes a backslash inside a quoted value as two, so the registry lines
        // get a doubled one where the expected paths get one. The key lines contain no "/" and
        // pass unchanged.
        registry.push_back(withPlatformSeparator(line, sep == "/" ? sep : "\\\\"));
    }
    TestForm form(exportOf(registry));
    // Has to come before the path calls, which refuse to answer while no version is loaded. The
    // last argument selects the edition.
    form.setVersion(c.sarvik ? 1 : 7, 1, 0, 0, c.sarvik);
    EXPECT_EQ(form.host.strGetInstallPath(), withPlatformSeparator(c.install, sep));
    EXPECT_EQ(form.host.strGetScriptPath(), withPlatformSeparator(c.scripts, sep));
    EXPECT_TRUE(form.texts().empty());
}

// Without a root path the first edition gives two empty strings, not a bare "Localize/Scripts/".
// The second edition appends a separator to the stored folder, so its script path starts at the
// root when the value is missing.
INSTANTIATE_TEST_SUITE_P(
    Registry, HostPaths,
    ::testing::Values(
        PathCase{"OrluneRootPathAsStored",
                 {"REGEDIT4", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\CommServer\\1.0]",
                  "\"Root Path\"=\"/srv/orlune/\""},
                 false,
                 "/srv/orlune/",
                 "/srv/orlune/Localize/Scripts/"},
        PathCase{"OrluneWithoutRootPath", {"REGEDIT4"}, false, "", ""},
        PathCase{"SarvikAddsTheSeparator",
                 {"REGEDIT4", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]",
                  "\"InstalledFolderPath\"=\"/srv/sarvik\""},
                 true,
                 "/srv/sarvik/",
                 "/srv/sarvik/TuiResources/Scripts/"},
        // Never empty: the separator alone.
        PathCase{"SarvikWithoutInstalledFolderPath",
                 {"REGEDIT4", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]"},
                 true,
                 "/",
                 "/TuiResources/Scripts/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected type is 2 for Domino and 1 for anything else.
struct StoreCase {
    const char* progId;  // nullptr: no value
    std::int16_t type;
};

class MessageStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(MessageStore, DominoOnlyByItsConnectorNameInAnyCase) {
    std::vector<std::string> lines{
        "REGEDIT4", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\SystemParameters\\1.0]"};
    // A null pointer leaves the value out of the key, while "" writes an empty value. These are
    // different registry states, and both must give type 1.
    if (GetParam().progId != nullptr) {
        lines.push_back("\"IDCProgID\"=\"" + std::string(GetParam().progId) + "\"");
    }
    TestForm form(exportOf(lines));
    EXPECT_EQ(form.host.iGetMessageStoreType(), GetParam().type);
}

// The row ending in ".2" shows that the complete name is compared, version suffix included, and
// the lower-case row that case is ignored.
INSTANTIATE_TEST_SUITE_P(Registry, MessageStore,
                         ::testing::Values(StoreCase{"MeridaneDsDomino.MeridaneIDCDomino.1", 2},
                                           StoreCase{"meridanedsdomino.meridaneidcdomino.1", 2},
                                           StoreCase{"MeridaneDsDomino.MeridaneIDCDomino.2", 1},
                                           StoreCase{"MeridaneDsExchange.MeridaneIDCExchange.1", 1},
                                           StoreCase{"", 1}, StoreCase{nullptr, 1}));

}  // namespace
}  // namespace tessary
