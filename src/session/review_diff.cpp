#include "session/review_diff.h"

#include <algorithm>

#include "host/procedure_report.h"
#include "keymap/key_map_editor.h"
#include "keymap/loaders.h"
#include "keymap/writers_output.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "session/form_context.h"
#include "session/save_stamping.h"
#include "session/unified_diff.h"

namespace tessary {

SaveReview reviewSave(FormContext& ctx, const StampValue& stampValue) {
    SaveReview review;
    if (!checkKeyMapInfo(ctx)) {
        return review;
    }
    ScriptEdits edits;
    SaveOutput out{edits, nullptr};
    writeKeyMapInfo(ctx, out, ProcedureReport::ofMainWindow(ctx.dialogs, "SaveKeyMapInfo"));
    if (const auto& problem = edits.problem()) {
        ctx.dialogs.inform(scriptWriteFailureText(problem->path, problem->reason));
        review.outcome = SaveOutcome::WriteFailed;
        return review;
    }

    std::vector<std::string> paths = edits.paths();
    const ScriptSet& set = ctx.editor.scriptSet();
    std::vector<std::string> stamped = {set.menuScript, set.messageScript};
    if (ctx.editor.tabOffered(kSetupTab)) {
        stamped.push_back(set.setupScript);
    }
    for (const std::string& path : stamped) {
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }

    for (const std::string& path : paths) {
        ScriptReview script{path, {}, {}};
        const bool exists = fileExists(path);
        if (exists) {
            if (const WriteResult r = readBytes(path, script.before); !r) {
                ctx.dialogs.inform(scriptWriteFailureText(path, r.error));
                review.outcome = SaveOutcome::WriteFailed;
                return review;
            }
        }
        // The save's edits replayed one by one give the bytes its single replace would write.
        ProfileText text(script.before);
        for (const ScriptEdits::Edit& edit : edits.edits()) {
            if (edit.path == path) {
                text.set(kMacrosSection, edit.key, edit.value);
            }
        }
        script.after = text.bytes();
        // The save stamps the scripts that exist after its writes.
        const bool stampedScript = std::find(stamped.begin(), stamped.end(), path) != stamped.end();
        if (stampedScript && (exists || !script.after.empty())) {
            script.after =
                stampChecksumLines(script.after, std::to_string(stampValue(script.after)));
        }
        review.scripts.push_back(std::move(script));
    }
    review.outcome = SaveOutcome::Saved;
    return review;
}

std::string reviewDiff(const SaveReview& review) {
    std::string diff;
    for (const ScriptReview& script : review.scripts) {
        diff += unifiedDiff(script.path, script.path, script.before, script.after);
    }
    return diff;
}

}  // namespace tessary
