// On Windows the command line reads the server's keys from the system registry, also from its
// 32-bit view, where a 32-bit server installation keeps them on a 64-bit system.

#include <gtest/gtest.h>

#include "cli/cli_server.h"

namespace tessary::test {
namespace {

TEST(CommandLineRegistry, FindsAServerWhoseKeysAreInEitherView) {
    for (RegistryView view : {RegistryView::Native, RegistryView::Wow64_32}) {
        SCOPED_TRACE(view == RegistryView::Native ? "native view" : "32-bit view");
        auto server = CliServer::small(HostSpec::orlune(7, 0, 0, 1), true, view);
        const ProgramRun run = server->run({"show", "--format", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("main,MENU_NEW,"), std::string::npos) << run.out;
    }
    // Without the keys in either view there is no server to edit.
    auto gone = CliServer::small(HostSpec::orlune(7, 0, 0, 1));
    gone.reset();
    EXPECT_EQ(runProgram(cliProgram(), {"show"}).status, 4);
}

}  // namespace
}  // namespace tessary::test
