// check: what the save would say of the key map, without saving. The refusals come from the
// save's own menu rules, so check and save can never disagree.

#include <algorithm>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/key_map_file.h"
#include "i18n/localize.h"
#include "keymap/menu_rules.h"

namespace tessary::cli {

namespace {

struct Finding {
    int tab = 0;
    bool warning = false;
    std::string keys;
    std::vector<std::string> actions;
    std::string message;
};

std::vector<Finding> findingsOf(Installation& inst) {
    const KeyMapEditor& editor = inst.editor();
    const bool playbackConflictRule = !inst.host().bIsVersionGreaterThanOrEqualTo(4, 0, 2, 37);
    std::vector<Finding> found;
    for (int t = 0; t < kGridCount; ++t) {
        if (!editor.tabOffered(t)) {
            continue;
        }
        const KeyMapGrid& grid = editor.grid(t);
        MenuCheck refusal;
        switch (t) {
            case kMainMenuTab:
                refusal = checkMainMenuRules(grid);
                break;
            case kAfterMessageTab:
                refusal = checkAfterMessageRules(grid);
                break;
            case kGlobalsTab:
                refusal = checkGlobalsRules(grid);
                break;
            default:
                refusal = checkPlaybackRules(grid, t, playbackConflictRule);
                break;
        }
        if (refusal) {
            found.push_back({t, false, {}, {}, refusal->message});
        }
    }
    return found;
}

// One line per finding, tab-separated: conversation, tab, error or warning, keys, actions, message.
void print(const Finding& f, int conversation, std::ostream& out) {
    std::string actions;
    for (const std::string& a : f.actions) {
        actions += (actions.empty() ? "" : ", ") + a;
    }
    std::string message = f.message;
    std::replace(message.begin(), message.end(), '\r', ' ');
    std::replace(message.begin(), message.end(), '\n', ' ');
    out << conversation << '\t' << kTabNames[f.tab] << '\t'
        << (f.warning ? "warning" : "error") << '\t' << f.keys << '\t' << actions << '\t'
        << message << '\n';
}

int checkOne(Installation& inst, Streams io) {
    const std::vector<Finding> found = findingsOf(inst);
    for (const Finding& f : found) {
        print(f, inst.editor().selectedConversation(), io.out);
    }
    io.out.flush();
    if (std::any_of(found.begin(), found.end(), [](const Finding& f) { return !f.warning; })) {
        return kExitRefused;
    }
    return found.empty() ? kExitOk : kExitWarnings;
}

}  // namespace

int runCheck(const InstallationOptions& options, bool all, Streams io) {
    InstallationOptions first = options;
    if (all) {
        first.conversation = 1;
    }
    Installation inst(first, io.err);
    if (!inst.open()) {
        return kExitNoServer;
    }
    int worst = checkOne(inst, io);
    // A server without the choice of conversation has only the first to check.
    for (int conversation = 2;
         all && conversation <= 3 && inst.editor().menuOffered(OfferedMenu::SelectKeyMap);
         ++conversation) {
        if (!inst.selectConversation(conversation)) {
            return kExitNoServer;
        }
        worst = std::max(worst, checkOne(inst, io));
    }
    if (worst == kExitOk) {
        io.err << mymyLoadString(texts::kNoConflicts) << '\n';
    }
    return worst;
}

}  // namespace tessary::cli
