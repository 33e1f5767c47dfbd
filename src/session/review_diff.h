#pragma once
// The review of a save: what the Save button would write into the scripts, computed by the save's
// own checks and writers into memory and stamped as the save stamps, without writing anything (no
// script, backup, document or temporary file).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/save_sequence.h"

namespace tessary {

struct FormContext;

struct ScriptReview {
    std::string path;
    std::string before;  // the bytes on disk now ("" for a script that is not there)
    std::string after;   // the bytes the save would leave
};

struct SaveReview {
    SaveOutcome outcome = SaveOutcome::Refused;  // what the save would end with
    std::vector<ScriptReview> scripts;           // every script the save would write or stamp
};

// The value the checksum component would stamp for a script of these bytes.
using StampValue = std::function<std::int32_t(const std::string& bytes)>;

// A refusal is shown as the save shows it, and so is a key that no script could hold; the editor
// keeps its pending changes.
SaveReview reviewSave(FormContext& ctx, const StampValue& stampValue);

// The unified diff of every script the save would change, in the order the save writes them.
std::string reviewDiff(const SaveReview& review);

}  // namespace tessary
