/*
 * Reads scripts, refuses those whose bytes cannot be loaded as text, and shares the results
 * between the loads of several grids. A ScriptReads keeps each text under its path, the section
 * keys built from each text, and the reason for each failed read. The free functions take it as a
 * pointer and, when it is null, read or build for the one call, with the caller owning what is
 * built. A catalogue grid's load goes through readScriptForGrids, then macrosKeys, then
 * addCatalogueRows.
 */
#include "keymap/loaders.h"

#include <utility>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/action_catalogue.h"
#include "keymap/conflict_texts.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

Failure unreadable(const std::string& path, const WriteResult& result) {
    return Failure(failures::PathFileAccessError,
                   path + ": " + (result.error.empty() ? "Path/File access error" : result.error));
}

// Null when the read failed: `result` says why.
std::shared_ptr<const ProfileText> tryRead(FileSystem& fs, const std::string& path,
                                           WriteResult& result) {
    // readBytes finds the file without regard to letter case, as the host does.
    std::string bytes;
    result = readBytes(fs, path, bytes);
    if (!result.ok) {
        return nullptr;
    }
    // A refusal is thrown at once instead of returned, so a null result stands only for a read
    // that failed, with its reason in `result`.
    if (const std::string refusal = scriptBytesRefusal(bytes); !refusal.empty()) {
        throw Failure(failures::PathFileAccessError, path + ": " + refusal);
    }
    return std::make_shared<const ProfileText>(std::move(bytes));
}

std::shared_ptr<const ProfileText> readFromDisk(FileSystem& fs, const std::string& path) {
    WriteResult result;
    auto text = tryRead(fs, path, result);
    if (!text) {
        throw unreadable(path, result);
    }
    return text;
}

}  // namespace

// UTF-16 is tested first because its Latin letters carry NUL bytes ("A" is 41 00) and would
// otherwise be reported as a damaged script. An empty result means the bytes are accepted.
std::string scriptBytesRefusal(const std::string& bytes) {
    if (looksLikeUtf16(bytes)) {
        return mymyLoadString(ids::kUtf16Script);
    }
    // No text of the code page holds a NUL: a script with one is damaged or no script, and is
    // named with the place of the byte rather than loaded and written back.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        // The place counts from 0: a NUL in the third byte is reported as 2.
        return mymyLoadString(ids::kNulInScript) + std::to_string(nul);
    }
    return {};
}

// Paths are compared letter for letter, so two spellings of one file are two entries. The result
// points at the entry itself, which lets a caller tell no entry (null) from an entry whose script
// is null.
const std::shared_ptr<const ProfileText>* ScriptReads::find(const std::string& path) const {
    for (const auto& [name, script] : m_scripts) {
        if (name == path) {
            return &script;
        }
    }
    return nullptr;
}

// Casting const away is sound here because this overload runs only on a ScriptReads that is not
// const.
std::shared_ptr<const ProfileText>* ScriptReads::find(const std::string& path) {
    return const_cast<std::shared_ptr<const ProfileText>*>(std::as_const(*this).find(path));
}

std::shared_ptr<const ProfileText> ScriptReads::read(const std::string& path) {
    std::shared_ptr<const ProfileText>* cached = find(path);
    if (!cached) {
        // The entry is added before the disk is read. If the read throws, it stays with a null
        // script, and the next call tries the disk again.
        cached = &m_scripts.emplace_back(path, nullptr).second;
    }
    if (!*cached) {
        *cached = readFromDisk(*m_files, path);
    }
    return *cached;
}

// Keys are found by the identity of the text, not its path or content. The entry shares ownership
// of the text, so its address cannot be reused by another script, and the unique_ptr keeps a
// returned reference valid when more entries are added.
const SectionKeys& ScriptReads::macros(const std::shared_ptr<const ProfileText>& script) {
    for (const auto& [text, keys] : m_macros) {
        if (text == script) {
            return *keys;
        }
    }
    return *m_macros.emplace_back(script, std::make_unique<SectionKeys>(*script, kMacrosSection))
                .second;
}

// Without `reads` the result refers into `own`, which the caller must keep alive for as long as it
// uses the keys.
const SectionKeys& macrosKeys(const std::shared_ptr<const ProfileText>& script, ScriptReads* reads,
                              std::unique_ptr<SectionKeys>& own) {
    if (reads) {
        return reads->macros(script);
    }
    own = std::make_unique<SectionKeys>(*script, kMacrosSection);
    return *own;
}

OfferedActions& ScriptReads::offered(const HostEnvironment& host) {
    // Answers belong to one host; asking for another replaces them, and references to the earlier
    // ones must no longer be used.
    if (!m_offered || !m_offered->asks(host)) {
        m_offered.emplace(host);
    }
    return *m_offered;
}

OfferedActions& offeredActions(const HostEnvironment& host, ScriptReads* reads,
                               std::optional<OfferedActions>& own) {
    if (reads) {
        return reads->offered(host);
    }
    return own.emplace(host);
}

bool scriptExists(const std::string& path, const ScriptReads* reads) {
    return (reads && reads->holds(path)) || fileExists(path);
}

// Replacing a text needs no clearing of its section keys: the new text is another object, so
// macros() builds keys for it afresh.
void ScriptReads::provide(const std::string& path, std::shared_ptr<const ProfileText> text) {
    if (std::shared_ptr<const ProfileText>* cached = find(path)) {
        *cached = std::move(text);
    } else {
        m_scripts.emplace_back(path, std::move(text));
    }
}

// Null means the file is not there; a file that is there but cannot be read throws. Existence is
// asked only after a failed read, and only a text that was read is kept, so a missing file is
// looked for again on the next call.
std::shared_ptr<const ProfileText> readScriptIfThere(const std::string& path, ScriptReads* reads) {
    if (reads && reads->holds(path)) {
        return reads->read(path);
    }
    WriteResult result;
    auto text = tryRead(reads ? reads->files() : systemFileSystem(), path, result);
    if (!text) {
        if (!fileExists(path)) {
            return nullptr;
        }
        throw unreadable(path, result);
    }
    if (reads) {
        reads->provide(path, text);
    }
    return text;
}

void ScriptReads::noteUnreadable(const std::string& path, std::string why) {
    m_unreadable.emplace_back(path, std::move(why));
}

const std::string* ScriptReads::unreadable(const std::string& path) const {
    for (const auto& [name, why] : m_unreadable) {
        if (name == path) {
            return &why;
        }
    }
    return nullptr;
}

// True can still come with a null script, when the file is missing; the caller reports that case.
// False means the reason is already on every tab in `grids`.
bool readScriptForGrids(KeymapContext& ctx, const ProcedureReport& report, const std::string& path,
                        ScriptReads* reads, std::initializer_list<int> grids,
                        std::shared_ptr<const ProfileText>& script) {
    // A failure noted earlier is not tried or reported again. When the main menu and the globals
    // are loaded with one ScriptReads and their common script is unreadable, the second load only
    // marks its tab with the stored reason.
    const std::string* known = reads ? reads->unreadable(path) : nullptr;
    std::string why = known ? *known : std::string();
    if (!known) {
        const bool read = report.run([&] {
            try {
                script = readScriptIfThere(path, reads);
            } catch (const Failure& failure) {
                why = failure.description();
                // Thrown on so that report.run sees the failure and returns false; the catch is
                // here only to keep the text for the tabs.
                throw;
            }
        });
        if (read) {
            return true;
        }
        if (reads) {
            reads->noteUnreadable(path, why);
        }
    }
    script = nullptr;
    for (int grid : grids) {
        ctx.editor.setLoadProblem(grid,
                                  fillPlaceholders(mymyLoadString(ids::kTabScriptUnread), {why}));
    }
    return false;
}

// The catalogue and its tokens share one index, which is also handed to `order`, so `i` must count
// the skipped entries of other menus too.
void addCatalogueRows(KeymapContext& ctx, const ProcedureReport& report, int gridIndex,
                      KeyMenu menu, const SectionKeys& macros, ScriptReads* reads,
                      StoredOrder order) {
    std::optional<OfferedActions> ownOffer;
    OfferedActions& offer = offeredActions(ctx.host, reads, ownOffer);
    std::string room;  // an action's text from a language library, reused from row to row
    const auto catalogue = actionCatalogue();
    const auto tokens = catalogueTokens();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const CatalogueEntry& entry = catalogue[i];
        if (entry.menu != menu) {
            continue;
        }
        // Each row runs on its own, so a failure in one does not end the loop. The action may be a
        // view into `room`, which the next row overwrites, so the row has to be added before then.
        report.run([&] {
            if (!offer.offered(entry)) {
                return;
            }
            const std::string_view token = tokens[i];
            const std::string_view keys = macros.value(token);
            const std::string_view stored = order(i, macros);
            const std::string_view action = mymyLoadStringView(offer.actionTextId(entry), room);
            AddKeyToGrid(ctx, gridIndex, keys, stored, action, token);
        });
    }
}

// Unlike readScriptIfThere, this throws for a missing file as well, so it suits callers that
// cannot go on without the script.
std::shared_ptr<const ProfileText> readScript(const std::string& path, ScriptReads* reads) {
    return reads ? reads->read(path) : readFromDisk(systemFileSystem(), path);
}

}  // namespace tessary
