/*
 * Condenses a command's exit status and collected result into one outcome, and writes the whole as
 * a JSON document. resultJson() calls outcomeOf() for the outcome and outcomeName() for its
 * spelling, so document and status come from the same rules. The names are also compared by the
 * fleet command when it reads a child's result, so both sides depend on their spelling.
 */
#include "cli/command_result.h"

#include "cli/commands.h"

namespace tessary::cli {

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Changed:
            return "changed";
        case Outcome::Unchanged:
            return "unchanged";
        case Outcome::Refused:
            return "refused";
        // Failed leaves the switch to share the last return with any value outside the
        // enumeration. With no default label, compilers can warn when a new outcome lacks a case.
        case Outcome::Failed:
            break;
        case Outcome::Skipped:
            return "skipped";
    }
    return "failed";
}

Outcome outcomeOf(const CommandResult& result, int exitStatus) {
    switch (exitStatus) {
        // Success alone does not tell whether anything was written, so the command's own flag
        // decides: status 0 with unchanged set gives Unchanged, otherwise Changed.
        case kExitOk:
        case kExitNotDurable:
            return result.unchanged ? Outcome::Unchanged : Outcome::Changed;
        case kExitWarnings:
            return Outcome::Unchanged;
        case kExitRefused:
        case kExitBadInput:
        case kExitChangedOnDisk:
            return Outcome::Refused;
        case kExitDeclined:
            return Outcome::Skipped;
        case kExitNoServer:
            return result.skipped ? Outcome::Skipped : Outcome::Failed;
        // Failed writes, a pending journal, a held lock and usage errors end here, as does any
        // status added without a case.
        default:
            return Outcome::Failed;
    }
}

nlohmann::json resultJson(const CommandResult& result, int exitStatus) {
    using nlohmann::json;
    json findings = json::array();
    for (const Finding& f : result.findings) {
        json j = {{"code", f.code},
                  {"severity", f.warning ? "warning" : "error"},
                  {"message", f.message}};
        // Empty texts are left out of the finding, so a reader must treat these keys as optional.
        const auto put = [&j](const char* name, const std::string& value) {
            if (!value.empty()) {
                j[name] = value;
            }
        };
        put("tab", f.tab);
        put("token", f.token);
        put("keys", f.keys);
        put("actions", f.actions);
        put("file", f.file);
        if (f.conversation > 0) {
            j["conversation"] = f.conversation;
        }
        // A column means something only with its line, so both are written or neither.
        if (f.line > 0) {
            j["line"] = f.line;
            j["column"] = f.column;
        }
        findings.push_back(std::move(j));
    }
    json doc = {
        {"server",
         {{"scriptFolder", result.scriptFolder},
          {"edition", result.edition},
          {"version", result.version}}},
        {"conversation", result.conversation},
        {"command", result.command},
        {"dryRun", result.dryRun},
        {"outcome", outcomeName(outcomeOf(result, exitStatus))},
        {"exitStatus", exitStatus},
        {"files",
         {{"scripts", result.scripts},
          {"backups", result.backups},
          {"documents", result.documents}}},
        {"findings", std::move(findings)},
    };
    // The key is present for every dry run, even with an empty diff.
    if (result.dryRun) {
        doc["diff"] = result.diff;
    }
    if (!result.keyMap.is_null()) {
        doc["keyMap"] = result.keyMap;
    }
    return doc;
}

}  // namespace tessary::cli
