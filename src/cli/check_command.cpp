// check: what the save would say of the key map, without saving, and the warnings it lets pass.
// The findings come from the conflict finder, which judges by the save's own rules, so check and
// save can never disagree.

#include <algorithm>

#include "cli/commands.h"
#include "cli/key_map_file.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"

namespace tessary::cli {

namespace {

// One line per finding, tab-separated: conversation, tab, error or warning, keys, actions, message.
void print(const Finding& f, std::ostream& out) {
    std::string message = f.message;
    std::replace(message.begin(), message.end(), '\r', ' ');
    std::replace(message.begin(), message.end(), '\n', ' ');
    out << f.conversation << '\t' << f.tab << '\t' << (f.warning ? "warning" : "error") << '\t'
        << f.keys << '\t' << f.actions << '\t' << message << '\n';
}

int checkOne(Installation& inst, Streams io) {
    const std::vector<Finding> found = conflictFindings(inst);
    if (!io.json) {
        for (const Finding& f : found) {
            print(f, io.out);
        }
        io.out.flush();
    }
    io.result.findings.insert(io.result.findings.end(), found.begin(), found.end());
    if (std::any_of(found.begin(), found.end(), [](const Finding& f) { return !f.warning; })) {
        return kExitRefused;
    }
    return found.empty() ? kExitOk : kExitWarnings;
}

}  // namespace

int runCheck(Installation& inst, bool all, Streams io) {
    io.result.unchanged = true;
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
        io.err << mymyLoadString(ids::kNoConflictsFound) << '\n';
    }
    return worst;
}

}  // namespace tessary::cli
