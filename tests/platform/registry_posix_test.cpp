#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/registry.h"

namespace tessary {
namespace {

// A program folder of its own, and TESSARY_REGISTRY as the test found it, put back afterwards.
class SystemRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("TESSARY_REGISTRY")) {
            saved = v;
        }
        ::unsetenv("TESSARY_REGISTRY");
        char tmpl[] = "/tmp/tessary-registry-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        if (saved) {
            ::setenv("TESSARY_REGISTRY", saved->c_str(), 1);
        } else {
            ::unsetenv("TESSARY_REGISTRY");
        }
        [[maybe_unused]] int rc = std::system(("rm -rf '" + dir + "'").c_str());
    }
    void put(const std::string& name, const std::string& key) const {
        std::ofstream(dir + "/" + name, std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKLM\\" << key << "]\r\n";
    }
    bool has(const std::string& key) const {
        return openSystemRegistry(dir)->keyExists(Hive::LocalMachine, key);
    }
    std::string dir;
    std::optional<std::string> saved;
};

TEST_F(SystemRegistry, ReadsTheExportBesideTheProgram) {
    EXPECT_FALSE(has("Beside"));  // no file: an empty registry
    put("registry.reg", "Beside");
    EXPECT_TRUE(has("Beside"));
}

TEST_F(SystemRegistry, FindsTheExportWhateverTheCaseOfItsName) {
    put("Registry.REG", "Beside");
    EXPECT_TRUE(has("Beside"));
}

TEST_F(SystemRegistry, TheEnvironmentNamesAnotherExport) {
    put("registry.reg", "Beside");
    put("other.reg", "Named");
    ::setenv("TESSARY_REGISTRY", (dir + "/other.reg").c_str(), 1);
    EXPECT_TRUE(has("Named"));
    EXPECT_FALSE(has("Beside"));

    // A named file that is missing is an empty registry, not the file beside the program, and
    // says which file it could not read.
    ::setenv("TESSARY_REGISTRY", (dir + "/missing.reg").c_str(), 1);
    EXPECT_FALSE(has("Beside"));
    const auto missing = openSystemRegistry(dir)->unreadable();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->where, dir + "/missing.reg");

    // Set but empty counts as not set.
    ::setenv("TESSARY_REGISTRY", "", 1);
    EXPECT_TRUE(has("Beside"));
}

TEST_F(SystemRegistry, TheFileIsReadOnceWhenOpened) {
    put("registry.reg", "Before");
    const auto registry = openSystemRegistry(dir);
    put("registry.reg", "After");
    EXPECT_TRUE(registry->keyExists(Hive::LocalMachine, "Before"));
    EXPECT_FALSE(registry->keyExists(Hive::LocalMachine, "After"));
}

}  // namespace
}  // namespace tessary
