#include "platform/profile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/line_scan.h"
#include "platform/profile_names.h"
#include "platform/text_case.h"

namespace tessary {

using namespace profile_names;

namespace {

// One line of the text: [begin, end) is its content, [end, next) its line end (empty on a last
// line without one).
struct Line {
    enum class Kind { Other, Section, Key };
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes still on
};

Line parseLine(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t end = lineEndAt(text, begin);
    line.end = end;
    line.next = end;
    if (end < text.size()) {
        line.next = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2
                                                                                          : end + 1;
    }
    std::string_view content = trimmed(text.substr(begin, end - begin));
    if (content.empty() || content.front() == ';') {
        return line;
    }
    if (content.front() == '[') {
        std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.name = trimmed(content.substr(1, close - 1));
            return line;
        }
        // Without "]" the line is no header; it may still be a key line.
    }
    std::size_t eq = content.find('=');
    if (eq != std::string_view::npos) {
        line.kind = Line::Kind::Key;
        line.name = trimmed(content.substr(0, eq));
        line.value = trimmed(content.substr(eq + 1));
    }
    return line;
}

// Where a key is, or would go, in the first section of a name.
struct Location {
    bool sectionFound = false;
    std::size_t sectionAt = 0;  // where its header line begins
    bool keyFound = false;
    Line keyLine;      // the matching key line, when found
    Line insertAfter;  // the last key line of the section, else its header
};

// `from`: where the header of the section's first occurrence is known to begin, else npos.
Location locate(std::string_view text, std::string_view section, std::string_view key,
                std::size_t from = std::string_view::npos) {
    Location loc;
    const std::size_t header =
        from != std::string_view::npos ? from : findSection(text, 0, section);
    if (header == std::string_view::npos) {
        return loc;
    }
    loc.sectionFound = true;
    loc.sectionAt = header;
    loc.insertAfter = parseLine(text, header);
    std::size_t pos = loc.insertAfter.next;
    while (pos < text.size()) {
        Line line = parseLine(text, pos);
        pos = line.next;
        if (line.kind == Line::Kind::Section) {
            break;
        }
        if (line.kind == Line::Kind::Key) {
            if (sameName(line.name, key)) {
                loc.keyFound = true;
                loc.keyLine = line;
                return loc;
            }
            loc.insertAfter = line;
        }
    }
    return loc;
}

// locate() that starts at the section looked up last when it is the same one, and remembers
// the section it finds.
Location locateFrom(std::string_view text, std::string_view section, std::string_view key,
                    std::string& lastSection, std::size_t& lastSectionAt) {
    const bool known = lastSectionAt != std::string::npos && sameName(lastSection, section);
    Location loc = locate(text, section, key, known ? lastSectionAt : std::string_view::npos);
    if (loc.sectionFound) {
        lastSection.assign(section);
        lastSectionAt = loc.sectionAt;
    } else {
        lastSectionAt = std::string::npos;
    }
    return loc;
}

std::string cut(std::string_view s, std::size_t bufferSize) {
    if (bufferSize == 0) {
        return {};
    }
    return std::string(s.substr(0, bufferSize - 1));
}

std::string lineEndOf(std::string_view text) {
    std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) {
        return "\r\n";
    }
    if (text[at] == '\n') {
        return "\n";
    }
    return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

// A byte at a time: find_first_of would look each byte up in the list by a call of its own, and
// every key a save writes passes here.
bool hasLineBreakOrNul(std::string_view s) {
    for (const char c : s) {
        if (c == '\r' || c == '\n' || c == '\0') {
            return true;
        }
    }
    return false;
}

// Why a write would not read back as the key written, or would add lines; empty when it is fine.
std::string refusal(std::string_view section, std::string_view key, std::string_view value) {
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value)) {
        return "a name or value holds a line break or NUL character";
    }
    if (section.find(']') != std::string_view::npos) {
        return "the section name holds \"]\"";
    }
    if (key.find('=') != std::string_view::npos) {
        return "the key name holds \"=\"";
    }
    if (!key.empty() && (key.front() == '[' || key.front() == ';')) {
        return "the key name begins with \"[\" or \";\"";
    }
    return {};
}

// The file's bytes for a write: empty when it does not exist yet.
WriteResult loadForWrite(FileSystem& fs, const std::string& path, std::string& bytes) {
    bytes.clear();
    if (!fileExists(path)) {
        return {};
    }
    return readBytes(fs, path, bytes);
}

}  // namespace

// The keys of one section, each at its first line in the first section of the name, as the reader
// finds them: name and trimmed value (quotes still on) as places in the text. The keys are kept in
// a list and found through an open-addressing table of their numbers, small enough that making
// and growing it costs little next to reading the lines.
struct ProfileText::SectionKeys {
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t nameAt = 0, nameSize = 0;
        std::size_t valueAt = 0, valueSize = 0;
    };
    std::vector<Slot> keys;
    std::vector<std::uint32_t> table;  // number + 1 into keys, 0 free; a power of two, half full

    const Slot* find(std::string_view text, std::string_view name) const {
        if (table.empty()) {
            return nullptr;
        }
        const std::uint64_t h = caselessHash(name);
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = h & mask; table[i] != 0; i = (i + 1) & mask) {
            const Slot& slot = keys[table[i] - 1];
            if (slot.hash == h && sameName(text.substr(slot.nameAt, slot.nameSize), name)) {
                return &slot;
            }
        }
        return nullptr;
    }
    // The first line of a name wins: a later one is not added.
    void add(std::string_view text, std::string_view name, std::string_view value) {
        if ((keys.size() + 1) * 2 > table.size()) {
            grow();
        }
        const std::uint64_t h = caselessHash(name);
        const std::size_t mask = table.size() - 1;
        std::size_t i = h & mask;
        for (; table[i] != 0; i = (i + 1) & mask) {
            const Slot& slot = keys[table[i] - 1];
            if (slot.hash == h && sameName(text.substr(slot.nameAt, slot.nameSize), name)) {
                return;
            }
        }
        keys.push_back({h, static_cast<std::size_t>(name.data() - text.data()), name.size(),
                        static_cast<std::size_t>(value.data() - text.data()), value.size()});
        table[i] = static_cast<std::uint32_t>(keys.size());
    }
    // The names are known to differ, and their hashes are kept: no comparison.
    void grow() {
        table.assign(table.empty() ? 64 : table.size() * 2, 0);
        const std::size_t mask = table.size() - 1;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            std::size_t i = keys[n].hash & mask;
            while (table[i] != 0) {
                i = (i + 1) & mask;
            }
            table[i] = static_cast<std::uint32_t>(n + 1);
        }
    }
};

// The sections read so far, by name without regard to case; null for a section the text does not
// have. A loader reads only a few sections, so a list is enough.
struct ProfileText::Index {
    struct Entry {
        std::string name;
        std::unique_ptr<SectionKeys> keys;
    };
    std::vector<Entry> sections;
};

const ProfileText::SectionKeys* ProfileText::sectionKeys(std::string_view section) const {
    if (!m_index) {
        m_index = std::make_shared<Index>();
    }
    const std::string_view wanted = trimmed(section);
    for (const Index::Entry& entry : m_index->sections) {
        if (sameName(entry.name, wanted)) {
            return entry.keys.get();
        }
    }
    Index::Entry& entry = m_index->sections.emplace_back();
    entry.name.assign(wanted);
    const std::string_view text = m_bytes;
    const bool hinted = m_lastSectionAt != std::string::npos && sameName(m_lastSection, wanted);
    const std::size_t header = hinted ? m_lastSectionAt : findSection(text, 0, wanted);
    if (header == std::string_view::npos) {
        return nullptr;
    }
    m_lastSection.assign(wanted);
    m_lastSectionAt = header;
    auto keys = std::make_unique<SectionKeys>();
    std::size_t pos = parseLine(text, header).next;
    while (pos < text.size()) {
        const Line line = parseLine(text, pos);
        pos = line.next;
        if (line.kind == Line::Kind::Section) {
            break;
        }
        if (line.kind == Line::Kind::Key) {
            keys->add(text, line.name, line.value);
        }
    }
    entry.keys = std::move(keys);
    return entry.keys.get();
}

void ProfileText::forgetPlaces() {
    m_index.reset();
    m_lastSectionAt = std::string::npos;
}

std::string ProfileText::get(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize) const {
    if (const SectionKeys* keys = sectionKeys(section)) {
        if (const SectionKeys::Slot* k = keys->find(m_bytes, trimmed(key))) {
            const std::string_view value(m_bytes.data() + k->valueAt, k->valueSize);
            return cut(withoutQuotes(value), bufferSize);
        }
    }
    // The system drops the trailing blanks of the default.
    std::string_view def = defaultValue;
    while (!def.empty() && def.back() == ' ') {
        def.remove_suffix(1);
    }
    return cut(def, bufferSize);
}

bool ProfileText::has(std::string_view section, std::string_view key) const {
    const SectionKeys* keys = sectionKeys(section);
    return keys && keys->find(m_bytes, trimmed(key)) != nullptr;
}

WriteResult ProfileText::check(std::string_view section, std::string_view key,
                               std::string_view value) {
    if (std::string why = refusal(trimmed(section), trimmed(key), value); !why.empty()) {
        return WriteResult::failure(FileError::Refused, why);
    }
    return {};
}

WriteResult ProfileText::set(const std::string& sectionName, const std::string& keyName,
                             const std::string& value) {
    std::string_view section = trimmed(sectionName);
    std::string_view key = trimmed(keyName);
    if (std::string why = refusal(section, key, value); !why.empty()) {
        return WriteResult::failure(FileError::Refused, why);
    }
    m_index.reset();
    Location loc = locateFrom(m_bytes, section, key, m_lastSection, m_lastSectionAt);
    if (loc.keyFound) {
        std::string line = std::string(loc.keyLine.name) + "=" + value;
        m_bytes.replace(loc.keyLine.begin, loc.keyLine.end - loc.keyLine.begin, line);
        return {};
    }
    const std::string eol = lineEndOf(m_bytes);
    std::string keyLine = std::string(key) + "=" + value + eol;
    if (loc.sectionFound) {
        const Line& after = loc.insertAfter;
        if (after.next == after.end) {
            keyLine.insert(0, eol);  // the last line of the file, without a line end
        }
        m_bytes.insert(after.next, keyLine);
        return {};
    }
    if (!m_bytes.empty() && m_bytes.back() != '\r' && m_bytes.back() != '\n') {
        m_bytes += eol;
    }
    m_bytes += "[" + std::string(section) + "]" + eol + keyLine;
    return {};
}

namespace {

// The writes of one section, gathered before the text is looked at: of each key, the name as its
// first write spells it and the value of its last, as a run of set() would leave them.
struct SectionWrites {
    struct Key {
        std::string_view name;
        std::string_view value;
        std::uint64_t hash = 0;
        // Its first line in the section, when the text has one: that line's content is replaced.
        std::size_t lineBegin = std::string_view::npos;
        std::size_t lineEnd = 0;
        std::string_view spelled;  // the name as that line spells it
    };
    std::string_view name;
    std::vector<Key> keys;                          // in the order of their first write
    std::vector<std::uint32_t> table;               // index + 1 into keys, 0 free; a power of two
    std::size_t unmatched = 0;                      // keys the text does not have yet
    std::size_t insertAt = std::string_view::npos;  // where those go; npos: the section is new

    Key* find(std::string_view key, std::uint64_t h) {
        if (table.empty()) {
            return nullptr;
        }
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = h & mask; table[i] != 0; i = (i + 1) & mask) {
            Key& k = keys[table[i] - 1];
            if (k.hash == h && sameName(k.name, key)) {
                return &k;
            }
        }
        return nullptr;
    }
    void write(std::string_view key, std::string_view value) {
        const std::uint64_t h = caselessHash(key);
        if (Key* k = find(key, h)) {
            k->value = value;
            return;
        }
        SectionWrites::Key& k = keys.emplace_back();
        k.name = key;
        k.value = value;
        k.hash = h;
        if (keys.size() * 2 > table.size()) {
            table.assign(table.empty() ? 16 : table.size() * 2, 0);
            for (std::size_t n = 0; n < keys.size(); ++n) {
                place(n);
            }
        } else {
            place(keys.size() - 1);
        }
    }
    void place(std::size_t n) {
        const std::size_t mask = table.size() - 1;
        std::size_t i = keys[n].hash & mask;
        while (table[i] != 0) {
            i = (i + 1) & mask;
        }
        table[i] = static_cast<std::uint32_t>(n + 1);
    }
};

// Finds the section's first header and its key lines in one pass: which of the keys written
// have a line, and where the others go (after the last key line, else after the header).
void matchSection(std::string_view text, SectionWrites& s) {
    const std::size_t header = findSection(text, 0, s.name);
    s.unmatched = s.keys.size();
    if (header == std::string_view::npos) {
        return;
    }
    Line after = parseLine(text, header);
    std::size_t pos = after.next;
    while (pos < text.size() && s.unmatched > 0) {
        const Line line = parseLine(text, pos);
        pos = line.next;
        if (line.kind == Line::Kind::Section) {
            break;
        }
        if (line.kind == Line::Kind::Key) {
            after = line;
            SectionWrites::Key* k = s.find(line.name, caselessHash(line.name));
            if (k && k->lineBegin == std::string_view::npos) {
                k->lineBegin = line.begin;
                k->lineEnd = line.end;
                k->spelled = line.name;
                --s.unmatched;
            }
        }
    }
    // Once every key has its line, nothing is inserted and the rest need not be read; else the
    // scan ran to the section's end and `after` is its last key line.
    s.insertAt = after.next;
}

void appendKeyLine(std::string& out, std::string_view name, std::string_view value,
                   std::string_view eol) {
    out += name;
    out += '=';
    out += value;
    out += eol;
}

// What the writes change: each key's line replaced where the text has it, the new keys of a
// section after its last key line, the new sections at the end.
std::vector<TextChange> writeChanges(std::string_view text, std::span<const ProfileWrite> writes,
                                     std::vector<WriteResult>& results) {
    results.assign(writes.size(), WriteResult{});
    std::vector<SectionWrites> sections;
    SectionWrites* last = nullptr;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const ProfileWrite& w = writes[i];
        if (WriteResult r = ProfileText::check(w.section, w.key, w.value); !r) {
            results[i] = std::move(r);
            continue;
        }
        const std::string_view section = trimmed(w.section);
        if (!last || !sameName(last->name, section)) {
            last = nullptr;
            for (SectionWrites& s : sections) {
                if (sameName(s.name, section)) {
                    last = &s;
                    break;
                }
            }
            if (!last) {
                last = &sections.emplace_back();
                last->name = section;
            }
        }
        last->write(trimmed(w.key), w.value);
    }

    // The places in the text that change, in the order they come.
    struct Edit {
        std::size_t at;
        std::size_t section;
        std::size_t key;  // npos: the section's new keys go here
    };
    std::vector<Edit> edits;
    for (std::size_t n = 0; n < sections.size(); ++n) {
        SectionWrites& s = sections[n];
        matchSection(text, s);
        for (std::size_t k = 0; k < s.keys.size(); ++k) {
            const SectionWrites::Key& key = s.keys[k];
            if (key.lineBegin != std::string_view::npos) {
                edits.push_back({key.lineBegin, n, k});
            }
        }
        if (s.unmatched > 0 && s.insertAt != std::string_view::npos) {
            edits.push_back({s.insertAt, n, std::string_view::npos});
        }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });

    // New lines end with the file's first line end. No write changes which one that is: every
    // line a write adds comes after the first line and ends with that same line end.
    const std::string eol = lineEndOf(text);
    // A last line without a line end gets one before the first line added after it.
    bool lacksEnd = !text.empty() && text.back() != '\r' && text.back() != '\n';
    std::vector<TextChange> changes;
    changes.reserve(edits.size() + 1);
    std::size_t copied = 0;
    for (const Edit& e : edits) {
        copied = e.at;
        TextChange& change = changes.emplace_back();
        change.at = e.at;
        std::string& out = change.bytes;
        const SectionWrites& s = sections[e.section];
        if (e.key != std::string_view::npos) {
            const SectionWrites::Key& k = s.keys[e.key];
            out += k.spelled;
            out += '=';
            out += k.value;
            change.length = k.lineEnd - e.at;
            continue;
        }
        if (lacksEnd && e.at == text.size()) {
            out += eol;
            lacksEnd = false;
        }
        for (const SectionWrites::Key& k : s.keys) {
            if (k.lineBegin != std::string_view::npos) {
                continue;
            }
            appendKeyLine(out, k.name, k.value, eol);
            // A lone CR followed by the LF of an empty line makes one CR LF line end of the two,
            // so the key's line takes that LF and the next key goes after it.
            if (eol == "\r" && copied < text.size() && text[copied] == '\n') {
                out += '\n';
                ++copied;
            }
        }
        change.length = copied - e.at;
    }
    for (const SectionWrites& s : sections) {
        if (s.insertAt != std::string_view::npos) {
            continue;
        }
        if (changes.empty() || changes.back().at != text.size()) {
            changes.push_back({text.size(), 0, {}});
        }
        std::string& out = changes.back().bytes;
        if (lacksEnd) {
            out += eol;
            lacksEnd = false;
        }
        out += '[';
        out += s.name;
        out += ']';
        out += eol;
        for (const SectionWrites::Key& k : s.keys) {
            appendKeyLine(out, k.name, k.value, eol);
        }
    }
    return changes;
}

std::string applyWrites(std::string_view text, std::span<const ProfileWrite> writes,
                        std::vector<WriteResult>& results) {
    // Room beyond the text for every line a write could add: the checksum stamp that follows a
    // save's writes then grows the lines in place instead of copying the script.
    std::size_t room = 0;
    for (const ProfileWrite& w : writes) {
        room += w.section.size() + w.key.size() + w.value.size() + 16;
    }
    return withChanges(text, writeChanges(text, writes, results), text.size() + room);
}

}  // namespace

std::vector<WriteResult> ProfileText::setAll(std::span<const ProfileWrite> writes) {
    std::vector<WriteResult> results;
    std::string out = applyWrites(m_bytes, writes, results);
    for (const WriteResult& r : results) {
        if (r) {
            m_bytes = std::move(out);
            forgetPlaces();
            break;
        }
    }
    return results;
}

std::vector<TextChange> ProfileText::changesOf(std::string_view text,
                                               std::span<const ProfileWrite> writes,
                                               std::vector<WriteResult>& results) {
    return writeChanges(text, writes, results);
}

std::string ProfileText::release() {
    forgetPlaces();
    return std::move(m_bytes);
}

std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& path,
                              std::size_t bufferSize) {
    std::string bytes;
    if (!readBytes(path, bytes)) {
        bytes.clear();
    }
    return ProfileText(std::move(bytes)).get(section, key, defaultValue, bufferSize);
}

WriteResult writeProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path) {
    std::string bytes;
    if (WriteResult r = loadForWrite(systemFileSystem(), path, bytes); !r) {
        return r;
    }
    ProfileText text(std::move(bytes));
    if (WriteResult r = text.set(section, key, value); !r) {
        return r;
    }
    return replaceFile(path, text.bytes());
}

ProfileEditSession::ProfileEditSession(std::string path)
    : m_files(&systemFileSystem()), m_path(std::move(path)) {}

ProfileEditSession::ProfileEditSession(FileSystem& files, std::string path)
    : m_files(&files), m_path(std::move(path)) {}

WriteResult ProfileEditSession::load() {
    if (!m_loaded) {
        m_existed = fileExists(m_path);
        m_loadResult = loadForWrite(*m_files, m_path, m_original);
        m_loaded = true;
    }
    return m_loadResult;
}

WriteResult ProfileEditSession::set(const std::string& section, const std::string& key,
                                    const std::string& value) {
    if (!load()) {
        return m_loadResult;
    }
    WriteResult r = ProfileText::check(section, key, value);
    if (r) {
        m_pending.push_back({section, key, value});
        m_dirty = true;
    }
    return r;
}

void ProfileEditSession::applyPending() const {
    if (m_pending.empty()) {
        return;
    }
    std::vector<WriteResult> results;
    const std::string& from = m_edited ? m_text.bytes() : m_original;
    m_text = ProfileText(applyWrites(from, m_pending, results));
    m_edited = true;
    m_pending.clear();
}

const std::string& ProfileEditSession::bytes() const {
    applyPending();
    return m_edited ? m_text.bytes() : m_original;
}

std::string ProfileEditSession::takeBytes() {
    applyPending();
    if (!m_edited) {
        // Unchanged: the new bytes are the old ones, which the caller may still ask for.
        return m_original;
    }
    return m_text.release();
}

WriteResult ProfileEditSession::commit() {
    if (!m_loadResult) {
        return m_loadResult;
    }
    if (!m_dirty) {
        return {};
    }
    WriteResult r = replaceFile(*m_files, m_path, bytes());
    if (r) {
        m_dirty = false;
    }
    return r;
}

std::string strReadIniValue(const std::string& section, const std::string& key,
                            const std::string& file) {
    return readProfileString(section, key, "", file, 127);
}

std::string strReadIniValue(std::string_view section, std::string_view key,
                            const ProfileText& file) {
    return file.get(section, key, "", 127);
}

}  // namespace tessary
