// The program itself on a copy of the sample server, put together as main() puts it together:
// the copy's registry export, the file checksum, the window. Only the message boxes are scripted
// and nothing is started or waited for.

#include "main_window_fixture.h"

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A copy of samples/ whose registry export names the copy as the server's root, as the demo
// command makes it.
void copySampleServer(const fs::path& to) {
    fs::copy(samplesFolder(), to, fs::copy_options::recursive);
    const fs::path reg = to / "registry.reg";
    std::string text = fileText(reg);
    const std::string key = "\"Root Path\"=\"";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const auto end = text.find('"', at + key.size());
    // Forward slashes: a backslash would be an escape in the export.
    text.replace(at + key.size(), end - at - key.size(), to.generic_string() + "/");
    std::ofstream(reg, std::ios::binary | std::ios::trunc) << text;
}

class ProgramEndToEnd : public MainWindowTest {
    // (The fixture's own installation is not used: this one is a copy of samples/.)
protected:
    ~ProgramEndToEnd() override { program.reset(); }

    void startProgram() {
        copySampleServer(copyRoot());
        ProgramServices services;  // the checksum of the program itself
        // The copy's export as the registry, the way the Linux program reads one: on Windows
        // the program reads the system's registry, so it is handed over here.
        services.registry = RegFileRegistry::fromFile((copyRoot() / "registry.reg").string());
        // As in the demo, the program sits in the copy, beside the templates it needs.
        services.programFolder = copyRoot().string();
        services.dialogs = &dialogs;
        services.launcher = &launcher;
        services.sleep = [this](std::chrono::milliseconds d) { waits.push_back(d); };
        program = std::make_unique<TessaryProgram>(std::move(services));
        ASSERT_TRUE(program->start());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    fs::path copyRoot() const { return fs::path(folder.path()) / "server"; }
    fs::path menuScript() const {
        return copyRoot() / "Localize/Scripts/Macros_MenuAlternate_Custom.cdh";
    }

    TempFolder folder;
};

TEST_F(ProgramEndToEnd, AKeyChangedAndSavedIsInTheMenuScript) {
    startProgram();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    const std::string before = fileText(menuScript());
    ASSERT_NE(before.find("MENU_NEW= \"1\"\r\n"), std::string::npos);

    clickRow(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    click(button("cmdSave"));

    const std::string after = fileText(menuScript());
    EXPECT_NE(after.find("MENU_NEW= \"9\"\r\n"), std::string::npos);
    EXPECT_EQ(after.find("MENU_NEW= \"1\""), std::string::npos);
    EXPECT_NE(after.substr(0, after.find("\r\n")), before.substr(0, before.find("\r\n")))
        << "the checksum line is stamped again";
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(fs::exists(copyRoot() / "Backup/Macros_MenuAlternate_Custom.cdh"));
    EXPECT_FALSE(program->ended());
}

}  // namespace
}  // namespace tessary::test
