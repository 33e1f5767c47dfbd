// check: what the save would say of the key map, without saving, and the warnings it lets pass.
// The findings come from the conflict finder, which judges by the save's own rules, so check and
// save can never disagree.

#include <algorithm>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/key_map_file.h"
#include "i18n/localize.h"
#include "keymap/conflicts.h"

namespace tessary::cli {

namespace {

struct Finding {
    int tab = 0;
    bool warning = false;
    std::string keys;
    std::string actions;
    std::string message;
};

// Every conflict the window's conflict list shows: the refusals by the save's own rules, in the
// order the save meets them (the first is the one a save shows), then the prefix collisions.
std::vector<Finding> findingsOf(Installation& inst) {
    const KeyMapEditor& editor = inst.editor();
    std::vector<Finding> found;
    for (const Conflict& c : findConflicts(editor, inst.host())) {
        if (!editor.tabOffered(c.tab)) {
            continue;  // the save neither checks nor writes a tab the server does not have
        }
        const KeyMapGrid& grid = editor.grid(c.tab);
        found.push_back({c.tab, c.isWarning(), conflictKeys(c, grid), conflictActions(c, grid),
                         c.isWarning() ? conflictRuleText(c.rule) : c.refusal.message});
    }
    return found;
}

// One line per finding, tab-separated: conversation, tab, error or warning, keys, actions, message.
void print(const Finding& f, int conversation, std::ostream& out) {
    std::string message = f.message;
    std::replace(message.begin(), message.end(), '\r', ' ');
    std::replace(message.begin(), message.end(), '\n', ' ');
    out << conversation << '\t' << kTabNames[f.tab] << '\t' << (f.warning ? "warning" : "error")
        << '\t' << f.keys << '\t' << f.actions << '\t' << message << '\n';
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
        return openFailure(inst);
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
