/*
 * Reads macro scripts from a temporary folder to check how long a read copy lives. Reads that pass
 * the same ScriptReads share one copy, while a read without it goes to the disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "keymap/loaders.h"
#include "platform/failure.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

TEST(ScriptReading, OneLoadReadsEachScriptOnceAndALaterReadSeesTheDisk) {
    test::TempFolder folder;
    const std::string path = folder.path() + "/Macros_MenuAlternate_Custom.cdh";
    auto write = [&](const char* bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    write("[MACROS]\r\nMENU_NEW= \"1\"\r\n");
    {
        ScriptReads load;
        auto first = readScript(path, &load);
        // The file changes in the middle of the load, so a second read from disk would show 7
        // instead of 1.
        write("[MACROS]\r\nMENU_NEW= \"7\"\r\n");
        auto second = readScript(path, &load);  // a second loader shares the load's copy
        EXPECT_EQ(second.get(), first.get());
        EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path, &load)), "1");
    }
    EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path)), "7");
    // Without a shared load, two reads give two separate copies.
    EXPECT_NE(readScript(path).get(), readScript(path).get());
}

TEST(ScriptReading, AnUnreadableScriptIsAFailureNotAnEmptyScript) {
    test::TempFolder folder;
    ScriptReads load;
    EXPECT_THROW(readScript(folder.path() + "/missing.cde", &load), Failure);
}

}  // namespace
}  // namespace tessary
