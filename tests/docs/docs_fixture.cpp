/*
 * Gives the document tests a temporary program folder and a save they can play back step by step.
 * ProgramFolder fills a context that points at its folder, and can put a template and a generator
 * there. saveCalls() turns menus into an ordered list of DocumentCall steps. runOneByOne() plays
 * such a list through the free functions, and runBatched() plays it through one KeyDocumentWriter
 * that is flushed at the end, so the same steps can go both ways.
 */
#include "docs/docs_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/failure.h"
#include "platform/files.h"

namespace tessary::docs_testing {

ScratchFolder::ScratchFolder() {
    namespace fs = std::filesystem;
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<unsigned long long>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate =
            fs::temp_directory_path() / ("tessary-docs-" + std::to_string(random()));
        // False means that the name is taken, and another random one is tried. Other failures,
        // such as a missing parent folder, throw from this call and end the attempts.
        if (fs::create_directory(candidate)) {
            m_path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

ScratchFolder::~ScratchFolder() {
    // With the error_code overload a failed removal does not throw out of the destructor; what
    // could not be removed stays on disk.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string sourcePath(const std::string& relative) {
    const char* env = std::getenv("TESSARY_SOURCE_DIR");
    // A variable that is set but empty counts as unset, so the path built in is used.
    return std::string(env && *env ? env : TESSARY_SOURCE_DIR) + "/" + relative;
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    // The folder must exist already, as opening a stream does not create it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void makeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

void makeReadOnly(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Callers can write names with "/" on each platform: the separators in
// "PDFFoldwise/Foldwise.class" are changed to the local one.
std::string ProgramFolder::file(const std::string& name) const {
    std::string local = name;
    for (char& c : local) {
        if (c == '/') {
            c = pathSeparator()[0];
        }
    }
    return path() + pathSeparator() + local;
}

std::string decodedHtml(const std::string& bytes) {
    // FF FE is the byte order mark of little-endian UTF-16. The size is tested first, so an empty
    // or one-byte text goes to the single-byte branch.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        return utf16LeToUtf8(bytes);
    }
    return singleByteToUtf8(bytes);
}

// Compares from the major number down, and the first difference decides. Version 7.0(2.1) asked
// for 7, 0, 1, 9 gives true at the third part, since 2 > 1, and the 9 is not looked at. Equal
// versions give true. The version is captured by value, so the returned function does not depend
// on the argument's lifetime.
std::function<bool(int, int, int, int)> versionAtLeast(Version v) {
    return [v](int a, int b, int c, int d) {
        const int have[] = {v.major, v.minor, v.release, v.build};
        const int want[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) {
            if (have[i] != want[i]) {
                return have[i] > want[i];
            }
        }
        return true;
    };
}

ProgramFolder::ProgramFolder(Version version, int conversation) {
    context.appFolder = m_folder.path();
    context.xmlPath = xmlKeyMapPath(context.appFolder);
    context.conversation = conversation;
    context.versionText = std::to_string(version.major) + "." + std::to_string(version.minor) +
                          "(" + std::to_string(version.release) + "." +
                          std::to_string(version.build) + ")";
    context.versionAtLeast = versionAtLeast(version);
    context.generateHelp = true;
    // The context holds addresses, not copies, so it must not be used once these two objects are
    // gone.
    context.dialogs = &dialogs;
    context.launcher = &launcher;
}

void ProgramFolder::installGenerator() const {
    // The folder comes first because writeFileBytes() makes none. The two files hold four bytes
    // each: enough to be found, but nothing that could run.
    makeFolder(file("PDFFoldwise"));
    writeFileBytes(file("PDFFoldwise/Foldwise.class"), "\xCA\xFE\xBA\xBE");
    writeFileBytes(file("PDFFoldwise/itext-1.3.jar"), "PK\x03\x04");
}

void ProgramFolder::installTemplate(const std::string& fixtureName) const {
    // The target name comes from the context as it is at this call, not from the fixture's name.
    // Unlike file(), this adds no separator after path(), so htmlTemplateName() has to supply it.
    writeFileBytes(path() + htmlTemplateName(context),
                   readFileBytes(sourcePath("tests/docs/fixtures/" + fixtureName)));
}

std::vector<DocumentCall> saveCalls(
    const std::vector<MenuSection>& grids,
    const std::vector<std::pair<std::string, std::string>>& setup,
    const std::vector<std::pair<std::string, std::string>>& settings, bool deleteXmlFirst) {
    std::vector<DocumentCall> calls;
    if (deleteXmlFirst) {
        calls.push_back({DocumentCall::DeleteXml, "", "", "", false});
    }
    calls.push_back({DocumentCall::CopyTemplate, "", "", "", false});
    for (const auto& grid : grids) {
        // The flag is set for the first action of each menu only. A menu without actions still
        // adds its FinishSection.
        bool first = true;
        for (const auto& [token, keys] : grid.actions) {
            calls.push_back({DocumentCall::Construct, token, keys, grid.menuName, first});
            first = false;
        }
        calls.push_back({DocumentCall::FinishSection, "", "", "", false});
    }
    // Two ticked entries add two Construct calls, the first one flagged, and a FinishSection. With
    // none, `first` is still true at the end and a single EmptySection is added; it carries the
    // menu name, which no Construct call has given.
    auto setupSection = [&calls](const std::string& menuName,
                                 const std::vector<std::pair<std::string, std::string>>& ticked) {
        bool first = true;
        for (const auto& [token, digit] : ticked) {
            calls.push_back({DocumentCall::Construct, token, digit, menuName, first});
            first = false;
        }
        calls.push_back(first ? DocumentCall{DocumentCall::EmptySection, "", "", menuName, false}
                              : DocumentCall{DocumentCall::FinishSection, "", "", "", false});
    };
    setupSection("Setup Menu", setup);
    setupSection("Message Settings Menu", settings);
    calls.push_back({DocumentCall::FinishDocument, "", "", "", false});
    calls.push_back({DocumentCall::FinishHtml, "", "", "", false});
    return calls;
}

// The key texts vary in form: quoted with or without a leading space, bare, an empty pair of
// quotes, and nothing at all. "1&<2" has characters that XML must escape. The empty last list
// turns the Message Settings section into an EmptySection step.
std::vector<DocumentCall> sampleSave() {
    return saveCalls(
        {
            {"Main Menu",
             {{"MENU_NEW", " \"1\""},
              {"MENU_SEND", " \"2\""},
              {"MENU_HELP", " \"\""},
              {"MENU_EXIT", " \"*\""},
              {"MENU_REPEAT", " \"#\""}}},
            {"Message Header",
             {{"HEADER_PAUSE", " \"8\""},
              {"HEADER_GOTO_ENABLE", " \"12\""},
              {"HEADER_SPEED_NORMAL", ""}}},
            {"Message Body", {{"BODY_PAUSE", "\"5\""}, {"BODY_SPEED_NORMAL", " \"0\""}}},
            {"Message Footer", {{"FOOTER_SPEED_NORMAL", " \"0\""}, {"FOOTER_REWIND", "7"}}},
            {"After Message Menu",
             {{"MSGMENU_REPLAY", " \"1\""},
              {"MSGMENU_GOTO_ENABLE", " \"12\""},
              {"MSGMENU_DELETE", " \"1&<2\""},
              {"MSGMENU_FORWARD_MSG_NO_INTROS", " \"55\""}}},
            {"Globals", {{"GLOBAL_SPEED_INCREASE", " \"\""}, {"GLOBAL_SPEED_DECREASE", ""}}},
        },
        {{"MAIN_GREETINGS", "1"}, {"MAIN_PERSONAL_SETTINGS", "3"}}, {});
}

void runInWriter(KeyDocumentWriter& writer, const DocumentCall& call) {
    // runOneByOne() has the same table for the free functions, so a new kind needs a case in both.
    // Without one it is passed over, as there is no default.
    switch (call.kind) {
        case DocumentCall::DeleteXml:
            writer.DeleteXMLDocument();
            break;
        case DocumentCall::CopyTemplate:
            writer.CopyHTMLTemplate();
            break;
        case DocumentCall::Construct:
            writer.ConstructKeyDocument(call.token, call.keys, call.menuName, call.first);
            break;
        case DocumentCall::FinishSection:
            writer.FinishXMLMappingSection();
            break;
        case DocumentCall::EmptySection:
            writer.AddEmptySection(call.menuName);
            break;
        case DocumentCall::FinishDocument:
            writer.FinishXMLDocument();
            break;
        case DocumentCall::FinishHtml:
            writer.FinishHTMLDocument();
            break;
    }
}

void runOneByOne(const DocumentContext& context, const std::vector<DocumentCall>& calls) {
    for (const auto& call : calls) {
        switch (call.kind) {
            case DocumentCall::DeleteXml:
                DeleteXMLDocument(context);
                break;
            case DocumentCall::CopyTemplate:
                CopyHTMLTemplate(context);
                break;
            case DocumentCall::Construct:
                ConstructKeyDocument(context, call.token, call.keys, call.menuName, call.first);
                break;
            case DocumentCall::FinishSection:
                FinishXMLMappingSection(context);
                break;
            case DocumentCall::EmptySection:
                AddEmptySection(context, call.menuName);
                break;
            case DocumentCall::FinishDocument:
                FinishXMLDocument(context);
                break;
            case DocumentCall::FinishHtml:
                FinishHTMLDocument(context);
                break;
        }
    }
}

void runBatched(const DocumentContext& context, const std::vector<DocumentCall>& calls) {
    KeyDocumentWriter writer(context);
    for (const auto& call : calls) {
        runInWriter(writer, call);
    }
    // One flush follows the last step. A false result marks the test as failed but lets it go on
    // to its own checks.
    EXPECT_TRUE(writer.flush());
}

}  // namespace tessary::docs_testing
