/*
 * Checks how key map scripts are read from disk and shared within one load. A ScriptReads object
 * passed to readScript or readScriptIfThere keeps the text it has read, so later calls with it get
 * the same object even if the file has changed or gone. Without one, a call reads the disk again.
 * A script that is not there gives null from readScriptIfThere, while one that is there but cannot
 * be read throws a Failure, and neither outcome leaves anything in the load.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>

#include "keymap/loaders.h"
#include "platform/failure.h"
#include "support/server_installation.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

TEST(ScriptReading, OneLoadReadsEachScriptOnceAndALaterReadSeesTheDisk) {
    test::TempFolder folder;
    const std::string path = folder.path() + "/Macros_MenuAlternate_Custom.cdh";
    // The temporary stream closes at the end of the statement, so the new bytes are on disk before
    // the next read.
    auto write = [&](const char* bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    write("[MACROS]\r\nMENU_NEW= \"1\"\r\n");
    {
        ScriptReads load;
        auto first = readScript(path, &load);
        write("[MACROS]\r\nMENU_NEW= \"7\"\r\n");
        auto second = readScript(path, &load);  // a second loader shares the load's copy
        EXPECT_EQ(second.get(), first.get());
        // The disk holds 7 by now; the answer is still 1 because the load hands out its first
        // copy.
        EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path, &load)), "1");
    }
    EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *readScript(path)), "7");
    // Both results live until the comparison is done, so different addresses prove two separate
    // reads and not one reused allocation.
    EXPECT_NE(readScript(path).get(), readScript(path).get());
}

TEST(ScriptReading, AnUnreadableScriptIsAFailureNotAnEmptyScript) {
    test::TempFolder folder;
    ScriptReads load;
    EXPECT_THROW(readScript(folder.path() + "/missing.cde", &load), Failure);
}

TEST(ScriptReading, AScriptReadAtOnceIsLookedForOnlyWhenTheReadFails) {
    // readScriptIfThere stands for scriptExists followed by readScript: null exactly when
    // scriptExists says no, else readScript's text or its Failure.
    struct Case {
        const char* name;
        const char* asked;                   // the name the loader asks for
        std::string bytes;                   // what is on disk as Macros.cdh
        enum { File, Folder, Pipe } kind;    // what stands on disk under that name
        std::optional<FileError> readFails;  // every read fails so, the file still there
        enum { Text, Missing, Failing } outcome;
    };
    // The UTF-16 bytes are given with their length, 6, because a plain literal would end at its
    // first NUL. In the last row every read says NotFound although the file is there: that has to
    // surface as a failure, not as a missing script.
    const Case cases[] = {
        {"the script", "Macros.cdh", "[MACROS]\r\nMENU_NEW=1\r\n", Case::File, {}, Case::Text},
        {"spelled in another case",
         "MACROS.CDH",
         "[MACROS]\r\nMENU_NEW=1\r\n",
         Case::File,
         {},
         Case::Text},
        {"another script", "Other.cdh", "[MACROS]\r\n", Case::File, {}, Case::Missing},
        {"a folder of its name", "Macros.cdh", "", Case::Folder, {}, Case::Missing},
#ifndef _WIN32
        // Opened without waiting for a writer that never comes.
        {"a pipe of its name", "Macros.cdh", "", Case::Pipe, {}, Case::Missing},
#endif
        {"in UTF-16",
         "Macros.cdh",
         std::string("\xFF\xFE[\0M\0", 6),
         Case::File,
         {},
         Case::Failing},
        {"refused", "Macros.cdh", "[MACROS]\r\n", Case::File, FileError::Denied, Case::Failing},
        {"there but not read", "Macros.cdh", "[MACROS]\r\n", Case::File, FileError::NotFound,
         Case::Failing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string onDisk = folder.path() + "/Macros.cdh";
        if (c.kind == Case::Folder) {
            std::filesystem::create_directory(onDisk);
        } else if (c.kind == Case::Pipe) {
#ifndef _WIN32
            ASSERT_EQ(mkfifo(onDisk.c_str(), 0600), 0);
#endif
        } else {
            std::ofstream(onDisk, std::ios::binary) << c.bytes;
        }
        const std::string path = folder.path() + "/" + c.asked;
        test::TestFileSystem files(folder.path());
        if (c.readFails) {
            files.failWhere(
                [](const test::TestFileSystem::Call& call) { return call.operation == "read"; },
                WriteResult::failure(*c.readFails, "no access"));
        }
        // Asked for every row, so that the result of readScriptIfThere below is held against the
        // rule it stands for.
        const bool exists = scriptExists(path, nullptr);
        EXPECT_EQ(exists, c.outcome != Case::Missing);
        ScriptReads load(files);
        switch (c.outcome) {
            case Case::Text: {
                const auto text = readScriptIfThere(path, &load);
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(strReadIniValue(kMacrosSection, "MENU_NEW", *text), "1");
                // Kept for the loaders that follow, and no longer looked for.
                std::filesystem::remove(onDisk);
                // With the file removed, an equal pointer can come only from the copy that load
                // holds.
                EXPECT_EQ(readScriptIfThere(path, &load).get(), text.get());
                EXPECT_EQ(readScript(path, &load).get(), text.get());
                break;
            }
            case Case::Missing:
                EXPECT_EQ(readScriptIfThere(path, &load), nullptr);
                EXPECT_FALSE(load.holds(path));
                break;
            case Case::Failing: {
                std::string expected;
                try {
                    // A ScriptReads of its own supplies the reference message, so load has not met
                    // the path before readScriptIfThere is tried with it.
                    ScriptReads once(files);
                    readScript(path, &once);
                } catch (const Failure& f) {
                    expected = f.description();
                }
                // Had readScript not thrown, expected would still be empty and the comparison
                // below would prove nothing.
                EXPECT_FALSE(expected.empty());
                try {
                    readScriptIfThere(path, &load);
                    // Reached only when nothing was thrown; without this line a missing exception
                    // would pass unnoticed.
                    ADD_FAILURE() << "no failure";
                } catch (const Failure& f) {
                    EXPECT_EQ(f.description(), expected);
                }
                EXPECT_FALSE(load.holds(path));
                break;
            }
        }
    }
}

}  // namespace
}  // namespace tessary
