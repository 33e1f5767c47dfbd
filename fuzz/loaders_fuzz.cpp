// The loaders fill the grids and the setup options from the conversation scripts, which come from
// outside: any script text must load without a fault, whatever keys and orders it stores, on six
// host versions whose offered rows differ.
//
// The input is the script text, then a NUL and the choices: the loader to run and the host
// version (without choices: the main menu's loader on the sample's host). One loader per input
// keeps the run fast. The installation and the main window's state are made once; each input only
// replaces the text the loaders read, and empties the grids again so that no memory is held from
// one input to the next.

#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_checks.h"
#include "host/script_set.h"
#include "keymap/grid_operations.h"
#include "keymap/key_map_editor.h"
#include "keymap/loaders.h"
#include "platform/profile.h"
#include "support/server_installation.h"

namespace {

using tessary::test::HostSpec;
using tessary::test::ServerInstallation;
using tessary::test::TestForm;

struct Bench {
    Bench() : server(ServerInstallation::withSampleScripts()), form(*server) {
        form.editor.setSelectedConversation(1);
        const tessary::ConversationScriptNames& names = tessary::conversationScriptNames(1);
        scripts = {server->scriptPath(names.menu), server->scriptPath(names.message),
                   server->scriptPath(names.setup)};
        form.editor.setScriptSet(scripts);
    }
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
    tessary::ScriptSet scripts;
};

const HostSpec kHosts[] = {
    HostSpec::orlune(7, 0, 0, 1),  HostSpec::orlune(4, 0, 4, 101), HostSpec::orlune(4, 2, 0, 38),
    HostSpec::orlune(4, 3, 0, 13), HostSpec::orlune(5, 0, 0, 1),   HostSpec::sarvikHost(1, 1, 0, 0),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bench bench;
    const auto [file, choices] = tessary::fuzz::splitInput(data, size);
    const unsigned loader = choices.empty() ? 0u : static_cast<unsigned char>(choices[0]) % 5u;
    const HostSpec& host =
        kHosts[choices.size() < 2 ? 0 : static_cast<unsigned char>(choices[1]) % std::size(kHosts)];
    bench.form.setVersion(host.major, host.minor, host.release, host.build, host.sarvik);

    const auto text = std::make_shared<const tessary::ProfileText>(std::string(file));
    tessary::ScriptReads reads;
    reads.provide(bench.scripts.menuScript, text);
    reads.provide(bench.scripts.messageScript, text);
    reads.provide(bench.scripts.setupScript, text);
    tessary::KeymapContext& ctx = bench.form.ctx;
    switch (loader) {
        case 0:
            tessary::LoadMainMenuKeyMapInfo(ctx, &reads);
            break;
        case 1:
            tessary::LoadGlobalsKeyMapInfo(ctx, &reads);
            break;
        case 2:
            tessary::LoadVCRKeyMapInfo(ctx, "", &reads);
            break;
        case 3:
            tessary::LoadAfterMessageKeyMapInfo(ctx, "", &reads);
            break;
        default:
            tessary::LoadSetupInfo(ctx, &reads);
            break;
    }
    for (int grid = tessary::kMainMenuTab; grid <= tessary::kGlobalsTab; ++grid) {
        tessary::beginGridLoad(ctx.editor.grid(grid));
    }
    bench.form.dialogs.clear();
    return 0;
}
