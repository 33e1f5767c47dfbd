#pragma once
// The review of a save: what the Save button would write into the scripts, computed by the save's
// own checks and writers into memory and stamped as the save stamps, without writing anything (no
// script, backup, document or temporary file).

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_changes.h"
#include "session/save_sequence.h"

namespace tessary {

struct FormContext;

// A script is held once, as it is on disk; what the save and the user's edits would make of it
// are kept as the stretches of it they replace, which are a few lines of a large script.
struct ScriptReview {
    std::string path;
    std::string before;               // the bytes on disk now ("" for a script that is not there)
    std::vector<TextChange> changes;  // what the save changes in them
    // The user's own edits (the rows and setup options that differ from the stored state), before
    // the save's renumbering, derived keys and checksum stamp.
    std::vector<TextChange> edits;
    // The bytes the save would leave.
    std::string after() const { return withChanges(before, changes); }
    // The bytes with only the user's edits written.
    std::string edited() const { return withChanges(before, edits); }
    int renumbered = 0;  // spoken orders the save changes of its own
    int otherKeys = 0;   // other keys it changes of its own (derived key lists)
};

// What the save would do to one key map document.
struct DocumentReview {
    enum class Effect {
        HtmlFilled,      // the HTML document, its template copied and the keys filled in
        HtmlBlank,       // the HTML document, a copy of its template without the keys
        HtmlNoTemplate,  // no HTML document (and so no XML one): `path` is the missing template
        Xml,             // the XML document, written anew
        XmlDeleted,      // the XML document of the last save, deleted and not written again
        UserGuide,       // the PDF user guide, from the XML document; `path` is the generator
    };
    Effect effect = Effect::HtmlBlank;
    std::string path;
    bool operator==(const DocumentReview&) const = default;
};

struct SaveReview {
    SaveOutcome outcome = SaveOutcome::Refused;  // what the save would end with
    std::vector<ScriptReview> scripts;           // every script the save would write or stamp
    std::vector<DocumentReview> documents;       // in the order the save makes them
    std::string refusal;  // what a save that would not complete shows, as it shows it
    // Scripts someone else changed on disk since the load: a save would ask before it writes.
    std::vector<std::string> changedOnDisk;
    // Why the review could not be made (out of memory, say): shown at once, and the outcome is
    // WriteFailed. Nothing was written and the editor keeps its changes.
    std::string failure;
};

// The line that says so, empty when none changed.
std::string changedOnDiskText(const SaveReview& review);

// The value the checksum component would stamp for a script of these bytes.
using StampValue = std::function<std::int32_t(const std::string& bytes)>;

// A refusal is shown as the save shows it (and kept in `refusal`), and so is a key that no script
// could hold; the editor keeps its pending changes.
// With `showMessages` false they are only kept, for a window that shows them in its own place.
// A review that fails on the way is shown and kept in `failure` either way.
SaveReview reviewSave(FormContext& ctx, const StampValue& stampValue, bool showMessages = true);

// What is shown when a review or its diff cannot be made.
std::string reviewFailureText(const std::exception& e);

// The unified diff of every script the save would change, in the order the save writes them.
std::string reviewDiff(const SaveReview& review);

// The user's own edits: the diff from the bytes on disk to `edited()`, script by script.
std::string reviewEditsDiff(const SaveReview& review);
// What the save changes besides them: the diff from `edited()` to the bytes it would leave.
std::string reviewOwnChangesDiff(const SaveReview& review);
// That in one line, in the current language: "The save's own changes: renumbers 38 spoken
// orders, stamps the checksum lines". Empty when the save changes nothing of its own.
std::string reviewOwnChangesSummary(const SaveReview& review);
// Whether the save would change nothing but the checksum lines it stamps anew, and make none of
// the documents the boxes ask for (the blank copy of the HTML template it always makes aside).
bool reviewChangesNothing(const SaveReview& review);

// One line per document, after a heading, in the current language.
std::string reviewDocumentsText(const SaveReview& review);

// The diff with the line ends of its changed lines shown ("\r\n" as "<CR><LF>", "\n" as
// "<LF>") wherever a removed line and the added line in its place differ in them; every other
// line as it is.
std::string showChangedLineEnds(const std::string& diff);

}  // namespace tessary
