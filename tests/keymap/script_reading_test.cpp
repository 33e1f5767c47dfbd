#include <gtest/gtest.h>

#include <fstream>

#include "keymap/loaders.h"
#include "platform/failure.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

TEST(ScriptReading, AScopeReadsEachScriptOnceAndALaterReadSeesTheDisk) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "/Macros_MenuAlternate_Custom.cdh";
    auto write = [&](const char* bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    write("[MACROS]\r\nMENU_NEW= \"1\"\r\n");
    {
        const ScriptReadScope load;
        auto first = readScript(path);
        write("[MACROS]\r\nMENU_NEW= \"7\"\r\n");
        {
            const ScriptReadScope nested;  // an inner loader shares the outer load's copy
            auto second = readScript(path);
            EXPECT_EQ(second.get(), first.get());
        }
        EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path)), "1");
    }
    EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path)), "7");
    EXPECT_NE(readScript(path).get(), readScript(path).get());
}

TEST(ScriptReading, AnUnreadableScriptIsAFailureNotAnEmptyScript) {
    testing::TempFolder folder;
    const ScriptReadScope load;
    EXPECT_THROW(readScript(folder.path() + "/missing.cde"), Failure);
}

}  // namespace
}  // namespace tessary
