#pragma once
// Every telephone action the program knows: its script token, the string ids of its short name
// and of its long description, and on which hosts a loader offers it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessary {

class Dialogs;
class HostEnvironment;
struct KeymapContext;

// Which conversation state an action belongs to. Playback actions are one set of names used by
// grids 1 to 3 with the prefixes "HEADER_", "BODY_" and "FOOTER_".
enum class KeyMenu { MainMenu, Globals, Playback, AfterMessage };

// Where a loader takes a row's Order from.
enum class OrderSource {
    Stored,       // the script key "ORDINAL_" + token
    NeverVoiced,  // always "99999", whatever the script holds
    None,         // no order key: empty
};

// A host version from which an action is offered; all zero: every host.
struct Since {
    std::int16_t major, minor, release, build;
};

struct CatalogueEntry {
    KeyMenu menu;
    const char* token;       // playback actions: the name without its prefix
    long actionText;         // on hosts from 4.2.0.37 on; 0: no loader makes a row of it
    long actionTextBefore;   // on older hosts
    long description;        // from 4.2.0.37 on
    long note;               // 0: none
    long descriptionBefore;  // below 4.2.0.37
    long noteBefore;
    OrderSource order;
    Since offeredFrom;
    bool notWithDomino;  // offered only when the message store is not the Domino one
};

// The whole catalogue; within one menu, rows are in the order the loaders add them.
std::span<const CatalogueEntry> actionCatalogue();

// Grids 1, 2 and 3: "HEADER_", "BODY_", "FOOTER_"; "" for other grids.
const char* playbackPrefix(int gridIndex);
inline constexpr const char* kOrdinalPrefix = "ORDINAL_";

// For each entry of actionCatalogue(), at its index: its token; "ORDINAL_" and the token; the
// grid's playbackPrefix and the token. Made once.
std::span<const std::string_view> catalogueTokens();
std::span<const std::string> ordinalKeys();
std::span<const std::string> playbackKeys(int gridIndex);
// The threshold of the newer action texts and descriptions.
inline constexpr Since kNewerTextsFrom{4, 2, 0, 37};

// Whether a loader adds a row for the entry on this host.
bool isOffered(const CatalogueEntry& entry, const HostEnvironment& host);
// The string id of the row's Action text on this host.
long actionTextId(const CatalogueEntry& entry, const HostEnvironment& host);

// isOffered and actionTextId for the many actions of one load, each thing asked of the host once:
// neither its version nor its message store changes while a load runs.
class OfferedActions {
public:
    explicit OfferedActions(const HostEnvironment& host) : m_host(host) {}
    bool asks(const HostEnvironment& host) const { return &host == &m_host; }
    bool offered(const CatalogueEntry& entry);
    long actionTextId(const CatalogueEntry& entry);

private:
    bool atLeast(const Since& since);

    const HostEnvironment& m_host;
    struct Answer {
        Since since;
        bool atLeast;
    };
    std::array<Answer, 8> m_answers{};  // the catalogue names a handful of versions
    std::size_t m_answerCount = 0;
    int m_otherStore = -1;  // not asked yet
};

// The catalogue entry of a grid token (case counts; playback names with any of their prefixes);
// nullptr when unknown.
const CatalogueEntry* findCatalogueEntry(const std::string& token);

// The long description of an action token with its note on a new line; "" for an unknown token.
std::string actionDescription(const HostEnvironment& host, const std::string& token);
// The same for the side panel: ids::kInvalidToken followed by the token when the token is unknown.
// Failures are reported as the main window reports them.
std::string FetchDescription(const HostEnvironment& host, Dialogs& dialogs,
                             const std::string& token);
std::string FetchDescription(const KeymapContext& ctx, const std::string& token);

}  // namespace tessary
