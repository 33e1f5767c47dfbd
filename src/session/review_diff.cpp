/*
 * Runs the save's checks and writers against an in-memory edit collector and turns the result into
 * per-script changes, document effects and texts for display. reviewSave drives it: reviewScripts
 * fills the SaveReview script by script, addDocuments follows when that succeeded, and the
 * comparison with the load comes last. The functions after that take only the finished review,
 * whose changes and edits are both stretches relative to the same before bytes. The diff and
 * summary functions can therefore rebuild the saved or the user-edited text on demand.
 * showChangedLineEnds works on the text of a diff alone.
 */
#include "session/review_diff.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "docs/key_documents.h"
#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_editor.h"
#include "keymap/loaders.h"
#include "keymap/setup_options.h"
#include "keymap/writers_output.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "session/form_context.h"
#include "session/save_stamping.h"
#include "session/script_guard.h"
#include "session/unified_diff.h"

namespace tessary {

namespace {

// The messages of a review, kept for its result and shown or not.
class KeptMessages : public Dialogs {
public:
    KeptMessages(Dialogs& shown, bool show, std::string& kept)
        : m_shown(shown), m_show(show), m_kept(kept) {}
    // Messages collect in one string with CR LF between them, so two refusals read as two lines.
    // The text is kept before the test of m_show, which makes the kept string the same for a
    // silent review and a shown one.
    void inform(const std::string& text, const std::string& title) override {
        m_kept += (m_kept.empty() ? "" : "\r\n") + text;
        if (m_show) {
            m_shown.inform(text, title);
        }
    }
    void showMessage(MessageKind kind, const std::string& text) override {
        m_kept += (m_kept.empty() ? "" : "\r\n") + text;
        if (m_show) {
            m_shown.showMessage(kind, text);
        }
    }
    // Questions go through even when messages are not shown, and their text is not kept: the
    // answer has to come from somewhere.
    bool ask(const std::string& text, const std::string& title) override {
        return m_shown.ask(text, title);
    }
    bool askToView(const std::string& text) override { return m_shown.askToView(text); }

private:
    Dialogs& m_shown;
    bool m_show;
    // Refers to the refusal of the review being built, so that review must outlive this object.
    std::string& m_kept;
};

void addDocuments(const FormContext& ctx, SaveReview& review) {
    using Effect = DocumentReview::Effect;
    // Works from the caller's context, not the one with the kept messages; the file tests below
    // only look at the disk.
    const DocumentContext dc = makeDocumentContext(ctx, nullptr);
    const bool help = ctx.editor.documentFlag(DocumentFlag::GenerateHelp);
    const bool pdf = ctx.editor.documentFlag(DocumentFlag::GeneratePdf);
    const std::string templatePath = dc.appFolder + htmlTemplateName(dc);
    // Every save starts the HTML document again from its template; without the template there is
    // no HTML document, and no XML document either.
    const bool html = fileExists(templatePath);
    if (!html) {
        review.documents.push_back({Effect::HtmlNoTemplate, templatePath});
    } else {
        review.documents.push_back(
            {help ? Effect::HtmlFilled : Effect::HtmlBlank, htmlDocumentPath(dc)});
    }
    // The PDF box alone is enough for an XML document, since the guide is made from it. When none
    // is to be written, one still on disk is listed as deleted; with neither, the list says
    // nothing about XML.
    if (html && (help || pdf)) {
        review.documents.push_back({Effect::Xml, dc.xmlPath});
    } else if (fileExists(dc.xmlPath)) {
        review.documents.push_back({Effect::XmlDeleted, dc.xmlPath});
    }
    if (pdf) {
        review.documents.push_back({Effect::UserGuide, joinPath(dc.appFolder, "PDFFoldwise")});
    }
}

std::string endName(const std::string& line) {
    // The two-character end must be tested first, because a line ending in CR LF also ends in LF.
    // A last line without LF gives the empty string, which showChangedLineEnds reads as having no
    // end.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        return "<CR><LF>";
    }
    if (!line.empty() && line.back() == '\n') {
        return "<LF>";
    }
    return "";
}

std::string withoutEnd(const std::string& line) {
    std::string body = line;
    // Strips the whole run of CR and LF characters, so a line ending in CR CR LF loses all three.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
        body.pop_back();
    }
    return body;
}

// Declared ahead because reviewSave comes before the definition further down.
SaveOutcome reviewScripts(FormContext& ctx, const StampValue& stampValue, SaveReview& review,
                          std::vector<std::string>& read);

// The script keys of what the user changed: the key and the order of every row that differs from
// the stored state, and the setup options that do.
std::set<std::string, std::less<>> userKeys(const KeyMapEditor& editor) {
    std::set<std::string, std::less<>> keys;
    for (int g = 0; g < kGridCount; ++g) {
        const KeyMapGrid& grid = editor.grid(g);
        const std::vector<bool> changed = editor.changedRows(g);
        // Row 0 is the heading row and is skipped. Both bounds are needed, as the flags and the
        // grid are separate lists whose lengths need not agree.
        for (int r = 1; r < static_cast<int>(changed.size()) && r < grid.rows(); ++r) {
            if (changed[static_cast<std::size_t>(r)]) {
                const std::string token = grid.text(r, Column::ActionToken);
                keys.insert(token);
                // Both keys go in even if only one of the two cells changed. A new order the save
                // gives to a row the user edited is thus the user's, not a renumbering.
                keys.insert(kOrdinalPrefix + token);
            }
        }
    }
    for (const SetupOptionInfo& info : setupOptionTable()) {
        if (editor.setupChanged(info.option)) {
            keys.insert(info.scriptKey);
        }
    }
    return keys;
}

}  // namespace

SaveReview reviewSave(FormContext& ctx, const StampValue& stampValue, bool showMessages) {
    SaveReview review;
    KeptMessages messages(ctx.dialogs, showMessages, review.refusal);
    // Same editor, host, program folder and lifetime, but with the dialogs replaced, so that what
    // the checks and writers report lands in review.refusal. The remaining fields take their
    // defaults here, not the caller's values; that is why the call to changedOnDiskSinceLoad below
    // gets ctx itself.
    FormContext kept{{{ctx.editor, ctx.host, messages}, ctx.programFolder}, ctx.lifetime};
    std::vector<std::string> read;  // the scripts whose bytes on disk the review holds
    try {
        review.outcome = reviewScripts(kept, stampValue, review, read);
        if (review.outcome == SaveOutcome::Saved) {
            addDocuments(ctx, review);
        }
    } catch (const std::exception& e) {
        // Scripts too large for the memory at hand: the review is given up, never the program.
        review = {};
        // The reset just before has dropped half-built scripts and any refusal text collected so
        // far. The failure goes to the caller's own dialogs, so it is shown even when showMessages
        // is false and does not enter refusal.
        review.outcome = SaveOutcome::WriteFailed;
        review.failure = reviewFailureText(e);
        ctx.dialogs.fail(review.failure);
    }
    // The bytes the review holds are those on disk now: they are not read once more for this.
    std::vector<std::pair<std::string, const std::string*>> held;
    // The pointers lent here point into review.scripts, so that vector must not change until the
    // comparison is done. Scripts missing from the disk are left out: their empty before stands
    // for no file, not for an empty one.
    for (const ScriptReview& script : review.scripts) {
        if (std::find(read.begin(), read.end(), script.path) != read.end()) {
            held.emplace_back(script.path, &script.before);
        }
    }
    // Done for refused and failed reviews too; with no scripts held, the list of lent bytes is
    // simply empty.
    review.changedOnDisk = changedOnDiskSinceLoad(ctx, held);
    return review;
}

std::string changedOnDiskText(const SaveReview& review) {
    std::string text;
    for (const std::string& path : review.changedOnDisk) {
        // The note precedes the first path only: for paths A and B the result is the note, then
        // "A, B".
        text += (text.empty() ? mymyLoadString(ids::kChangedOnDiskNote) : std::string(", ")) + path;
    }
    return text;
}

std::string reviewFailureText(const std::exception& e) {
    return fillPlaceholders(mymyLoadString(ids::kReviewFailed), {asFailure(e).description()});
}

namespace {

// Works in three stages: the writers run into memory, the scripts that are only stamped join the
// list, then the changes of each path are worked out against its bytes on disk. Failures in the
// later loop clear review.scripts, so a caller does not see part of a set.
SaveOutcome reviewScripts(FormContext& ctx, const StampValue& stampValue, SaveReview& review,
                          std::vector<std::string>& read) {
    if (!checkKeyMapInfo(ctx)) {
        return SaveOutcome::Refused;
    }
    // Only the edits and the bytes the writers read are kept: the writers' own copies of the
    // scripts go before the review goes on.
    std::vector<ScriptEdits::Edit> edited;
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> originals;
    {
        ScriptEdits edits(ctx.host.files());
        SaveOutput out{edits, nullptr};
        writeKeyMapInfo(ctx, out, ProcedureReport::ofMainWindow(ctx.dialogs, "SaveKeyMapInfo"));
        // The writers' problem is looked at once they have all run; no script has been added to
        // the review by then.
        if (const auto& problem = edits.problem()) {
            ctx.dialogs.fail(scriptWriteFailureText(*problem));
            return SaveOutcome::WriteFailed;
        }
        edited = edits.edits();
        paths = edits.paths();
        for (const std::string& path : paths) {
            std::string bytes;
            // Moves the bytes out of the collector, which is about to go. Using what the writers
            // read keeps the diff on the same base as their edits and spares a second read.
            if (edits.takeOriginal(path, bytes)) {
                originals.emplace_back(path, std::move(bytes));
            }
        }
    }

    const ScriptSet& set = ctx.editor.scriptSet();
    // These are stamped even when no key in them changes, so they need a review of their own. The
    // setup script counts only where its tab is offered.
    std::vector<std::string> stamped = {set.menuScript, set.messageScript};
    if (ctx.editor.tabOffered(kSetupTab)) {
        stamped.push_back(set.setupScript);
    }
    for (const std::string& path : stamped) {
        // Skips unknown paths and those the writers already touched. The edited scripts keep their
        // place at the front, and the ones that are only stamped follow.
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }

    const auto mine = userKeys(ctx.editor);
    const auto readScript = [&](const std::string& path, std::string& bytes) {
        if (const WriteResult r = readBytes(ctx.host.files(), path, bytes); !r) {
            ctx.dialogs.fail(scriptWriteFailureText(r.named(path)));
            review.scripts.clear();
            return false;
        }
        return true;
    };
    for (const std::string& path : paths) {
        // A script the save could not replace fails it before anything is written.
        if (const WriteResult r = scriptReplaceable(ctx.host.files(), path); !r) {
            ctx.dialogs.fail(scriptWriteFailureText(r.named(path)));
            review.scripts.clear();
            return SaveOutcome::WriteFailed;
        }
        ScriptReview script;
        script.path = path;
        const auto original = std::find_if(originals.begin(), originals.end(),
                                           [&](const auto& o) { return o.first == path; });
        const bool taken = original != originals.end();
        // Three cases: bytes handed over by the writers, a file they did not read, which is read
        // now, and a script that is not there, whose before stays empty.
        const bool exists = taken || fileExists(path);
        if (taken) {
            script.before = std::move(original->second);
        } else if (exists && !readScript(path, script.before)) {
            return SaveOutcome::WriteFailed;
        }
        if (exists) {
            read.push_back(path);
        }
        // The save's edits replayed give the bytes its single replace would write; together, so
        // that the many keys of a large script's section cost one pass.
        std::vector<ProfileWrite> writes;
        std::vector<ProfileWrite> ownWrites;
        for (const ScriptEdits::Edit& edit : edited) {
            if (edit.path == path) {
                writes.push_back({kMacrosSection, edit.key, edit.value});
                // The user's writes are a subset of all writes in the same order, so the edited
                // text can be built separately from the full one.
                if (mine.count(edit.key) > 0) {
                    ownWrites.push_back(writes.back());
                }
            }
        }
        // Each text owns its bytes for the lookups below; the bytes on disk are lent to one and
        // taken back. Of the others only what they change is kept.
        ProfileText beforeText(std::move(script.before));
        std::vector<WriteResult> results;
        // Both sets of changes are computed against the untouched bytes, so either can be applied
        // to before without the other.
        std::vector<TextChange> changes =
            ProfileText::changesOf(beforeText.bytes(), writes, results);
        ProfileText text(withChanges(beforeText.bytes(), changes));
        if (!ownWrites.empty()) {
            script.edits = ProfileText::changesOf(beforeText.bytes(), ownWrites, results);
        }
        std::optional<ProfileText> editedText;
        if (!script.edits.empty()) {
            editedText.emplace(withChanges(beforeText.bytes(), script.edits));
        }
        // Without edits of the user's in this script the text on disk serves as the edited one,
        // which spares a copy.
        const ProfileText& userEdited = editedText ? *editedText : beforeText;
        std::set<std::string, std::less<>> counted;
        for (const ProfileWrite& write : writes) {
            // Counts a key once however often it was written, and only if the save itself altered
            // it. An order the user left at 7 counts when it ends as 8, but not when 7 is written
            // over 7. Presence is compared besides the value, so a key added with an empty value
            // still counts.
            if (mine.count(write.key) > 0 || !counted.insert(write.key).second ||
                (userEdited.has(kMacrosSection, write.key) == text.has(kMacrosSection, write.key) &&
                 strReadIniValue(kMacrosSection, write.key, userEdited) ==
                     strReadIniValue(kMacrosSection, write.key, text))) {
                continue;
            }
            // Finding the prefix at position 0 marks a spoken order; any other key is a derived
            // one.
            ++(write.key.rfind(kOrdinalPrefix, 0) == 0 ? script.renumbered : script.otherKeys);
        }
        // From here on userEdited must not be used: its text is freed here, or is beforeText,
        // which gives its bytes back on the next line.
        editedText.reset();
        script.before = beforeText.release();
        const std::string after = text.release();
        // The save stamps the scripts that exist after its writes.
        const bool stampedScript = std::find(stamped.begin(), stamped.end(), path) != stamped.end();
        // A script that is neither on disk nor given any content is not stamped; it still enters
        // the review, without changes.
        if (stampedScript && (exists || !after.empty())) {
            const std::string value = std::to_string(stampValue(after));
            // The value is computed from the text after the edits but before the stamp. The
            // stamp's changes are relative to that text, so they are folded with the earlier ones
            // into a single list relative to before, as ScriptReview::after() expects.
            changes = composedChanges(script.before, changes, checksumStampChanges(after, value));
        }
        script.changes = std::move(changes);
        review.scripts.push_back(std::move(script));
    }
    return SaveOutcome::Saved;
}

}  // namespace

std::string reviewDiff(const SaveReview& review) {
    std::string diff;
    for (const ScriptReview& script : review.scripts) {
        diff += unifiedDiff(script.path, script.path, script.before, script.after());
    }
    return diff;
}

std::string reviewEditsDiff(const SaveReview& review) {
    std::string diff;
    for (const ScriptReview& script : review.scripts) {
        // With no edits both sides would be equal, so the texts are not built.
        if (!script.edits.empty()) {
            diff += unifiedDiff(script.path, script.path, script.before, script.edited());
        }
    }
    return diff;
}

std::string reviewOwnChangesDiff(const SaveReview& review) {
    std::string diff;
    for (const ScriptReview& script : review.scripts) {
        // Without user edits the edited text equals before, which is used directly instead of a
        // rebuilt copy.
        diff += script.edits.empty()
                    ? unifiedDiff(script.path, script.path, script.before, script.after())
                    : unifiedDiff(script.path, script.path, script.edited(), script.after());
    }
    return diff;
}

std::string reviewOwnChangesSummary(const SaveReview& review) {
    int orders = 0;
    int others = 0;
    bool stamps = false;
    for (const ScriptReview& script : review.scripts) {
        orders += script.renumbered;
        others += script.otherKeys;
        // Once one script is found to differ, the later ones are not compared, which spares
        // building their saved text.
        stamps = stamps || !equalsWithChanges(script.after(), script.before, script.edits);
    }
    std::vector<std::string> parts;
    if (orders > 0) {
        parts.push_back(
            fillPlaceholders(mymyLoadString(ids::kReviewRenumbers), {std::to_string(orders)}));
    }
    if (others > 0) {
        parts.push_back(
            fillPlaceholders(mymyLoadString(ids::kReviewOtherKeys), {std::to_string(others)}));
    }
    // Tested before the stamp part is added, so an empty result means that no key was counted and
    // no bytes differ from the user's edits.
    if (parts.empty() && !stamps) {
        return {};
    }
    if (stamps) {
        parts.push_back(mymyLoadString(ids::kReviewStamps));
    }
    std::string joined;
    for (const std::string& part : parts) {
        joined += (joined.empty() ? "" : ", ") + part;
    }
    return fillPlaceholders(mymyLoadString(ids::kReviewOwnChanges), {joined});
}

// The outcome is not consulted: a refused review has no scripts and no documents and gives true,
// so callers must look at the outcome first.
bool reviewChangesNothing(const SaveReview& review) {
    using Effect = DocumentReview::Effect;
    for (const DocumentReview& d : review.documents) {
        // A filled HTML document, an XML document written or deleted, and a user guide all count
        // as an effect.
        if (d.effect != Effect::HtmlBlank && d.effect != Effect::HtmlNoTemplate) {
            return false;
        }
    }
    for (const ScriptReview& script : review.scripts) {
        if (!sameOnceStamped(script.after(), script.before)) {
            return false;
        }
    }
    return true;
}

std::string reviewDocumentsText(const SaveReview& review) {
    using Effect = DocumentReview::Effect;
    std::string out = mymyLoadString(ids::kReviewDocumentsHeading) + "\n";
    for (const DocumentReview& d : review.documents) {
        long id = ids::kReviewHtmlBlank;
        // There is no default label, so a compiler can warn when an effect is added without a text
        // here.
        switch (d.effect) {
            case Effect::HtmlFilled:
                id = ids::kReviewHtmlFilled;
                break;
            case Effect::HtmlBlank:
                id = ids::kReviewHtmlBlank;
                break;
            case Effect::HtmlNoTemplate:
                id = ids::kReviewHtmlNoTemplate;
                break;
            case Effect::Xml:
                id = ids::kReviewXml;
                break;
            case Effect::XmlDeleted:
                id = ids::kReviewXmlDeleted;
                break;
            case Effect::UserGuide:
                id = ids::kReviewUserGuide;
                break;
        }
        out += fillPlaceholders(mymyLoadString(id), {d.path}) + "\n";
    }
    return out;
}

std::string showChangedLineEnds(const std::string& diff) {
    std::vector<std::string> lines;
    // Pieces keep their LF, and a last piece without one is kept as well, so joining them gives
    // the diff back unchanged.
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = diff.find('\n', at);
        const std::size_t next = end == std::string::npos ? diff.size() : end + 1;
        lines.push_back(diff.substr(at, next - at));
        at = next;
    }
    const std::string noNewline = "\\ No newline at end of file";
    // The line end a diff line stands for: its own, or none when the marker follows it.
    auto endOf = [&](std::size_t i) {
        // The LF such a line carries belongs to the diff's format, not to the script, so it must
        // not be reported as an end.
        if (i + 1 < lines.size() && withoutEnd(lines[i + 1]) == noNewline) {
            return std::string();
        }
        return endName(lines[i]);
    };
    std::vector<std::string> marks(lines.size());
    for (std::size_t i = 0; i < lines.size();) {
        // Only a run of removed lines starts a pairing. Added lines with no removal before them
        // are passed over here, as is the file heading.
        if (lines[i].empty() || lines[i][0] != '-' || lines[i].rfind("--- ", 0) == 0) {
            ++i;
            continue;
        }
        std::vector<std::size_t> removed, added;
        std::size_t j = i;
        for (; j < lines.size() && !lines[j].empty() && lines[j][0] == '-'; ++j) {
            removed.push_back(j);
            // The marker sits between the lines of a run; stepping over it keeps it from ending
            // the run or being paired itself.
            if (j + 1 < lines.size() && withoutEnd(lines[j + 1]) == noNewline) {
                ++j;
            }
        }
        for (; j < lines.size() && !lines[j].empty() && lines[j][0] == '+'; ++j) {
            added.push_back(j);
            if (j + 1 < lines.size() && withoutEnd(lines[j + 1]) == noNewline) {
                ++j;
            }
        }
        // Lines are paired by position, and the surplus of the longer side stays unmarked: with
        // three removed and two added, the third removed line is printed as it is.
        for (std::size_t n = 0; n < removed.size() && n < added.size(); ++n) {
            const std::string before = endOf(removed[n]);
            const std::string after = endOf(added[n]);
            if (before != after) {
                // For "-a" with CR LF against "+a" with LF the marks are <CR><LF> and <LF>. A side
                // without a line end gets an empty mark and is printed unchanged, while its
                // partner still shows its end.
                marks[removed[n]] = before;
                marks[added[n]] = after;
            }
        }
        // The run holds at least the line at i, so j is past it and the loop moves on.
        i = j;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (marks[i].empty()) {
            out += lines[i];
        } else {
            // The real line end gives way to its visible name and a plain LF, so no CR remains at
            // the end of a marked line.
            out += withoutEnd(lines[i]) + marks[i] + "\n";
        }
    }
    return out;
}

}  // namespace tessary
