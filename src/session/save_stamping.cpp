#include "session/save_stamping.h"

#include <cstring>
#include <utility>
#include <vector>

#include "host/clock.h"
#include "host/procedure_report.h"
#include "i18n/string_ids.h"
#include "platform/checksum.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/line_scan.h"

namespace tessary {

namespace {

constexpr const char* kChecksumMark = "#CRC";

// The end of the line that starts at `from`: the first CR or LF, or the end of the text.
std::size_t lineEnd(const std::string& bytes, std::size_t from) {
    return lineEndAt(bytes, from);
}

}  // namespace

std::int32_t checksumSeed(std::chrono::system_clock::time_point utc) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count();
    // Clearing the top bit keeps the seed from turning negative in the cast: 2147483648 seconds
    // gives 0, not a negative number.
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(seconds) & 0x7FFFFFFFu);
}

std::int32_t lGetScriptChecksum(const std::string& path, ScriptChecksum& checksum,
                                const Clock& clock) {
    if (path.empty() || !fileExists(path)) {
        return 0;
    }
    const std::string resolved = resolvePath(path);
    for (int attempt = 0; attempt < kChecksumAttempts; ++attempt) {
        try {
            const std::int32_t value = checksum.checksum(checksumSeed(clock.now()), resolved);
            // 0 stands for "no value", so a component that returns it is asked again just like one
            // that throws.
            if (value != 0) {
                return value;
            }
        } catch (...) {
            // The component may fail now and then; the next attempt asks again.
        }
    }
    return 0;
}

std::string stampChecksumLines(const std::string& bytes, const std::string& checksumText) {
    std::string out;
    stampChecksumLines(bytes, checksumText, out);
    return out;
}

void stampChecksumLines(const std::string& bytes, const std::string& checksumText,
                        std::string& out) {
    out.clear();
    out.reserve(bytes.size() + 2 + checksumText.size());
    if (onlyCrLfLineEnds(bytes)) {
        // Only the checksum lines change: each begins, after blanks, with a '#', which the rest
        // of a script seldom holds.
        std::size_t run = 0;
        for (std::size_t at = bytes.find('#'); at != std::string::npos;
             at = bytes.find('#', at + 1)) {
            std::size_t start = at;
            while (start > 0 && bytes[start - 1] == ' ') {
                --start;
            }
            if ((start > 0 && bytes[start - 1] != '\n') ||
                !isChecksumLine(
                    std::string_view(bytes).substr(start, lineEnd(bytes, at) - start))) {
                continue;
            }
            out.append(bytes, run, start - run);
            out += kChecksumMark;
            out += ' ';
            out += checksumText;
            run = at = lineEnd(bytes, at);  // its CR LF stays
        }
        out.append(bytes, run);
        return;
    }
    // Lines that stay as they are, CR LF included, are copied a run at a time: in a script
    // written by the server's tools that is all but the checksum lines.
    std::size_t run = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = lineEnd(bytes, start);
        const std::string_view line(bytes.data() + start, end - start);
        const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
        const bool checksumLine = isChecksumLine(line);
        if (crLf && !checksumLine) {
            start = end + 2;
            continue;
        }
        out.append(bytes, run, start - run);
        if (checksumLine) {
            out += kChecksumMark;
            out += ' ';
            out += checksumText;
        } else {
            out += line;
        }
        out += "\r\n";
        if (end == bytes.size()) {
            run = start = end;
            break;
        }
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
        run = start;
    }
    out.append(bytes, run, start - run);
}

namespace {

// Where the checksum lines of a text with only CR LF line ends are (from the blanks before their
// '#' to their CR), found as the copying stamp finds them.
std::vector<std::pair<std::size_t, std::size_t>> checksumLinePlaces(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    for (std::size_t at = bytes.find('#'); at != std::string::npos; at = bytes.find('#', at + 1)) {
        std::size_t start = at;
        while (start > 0 && bytes[start - 1] == ' ') {
            --start;
        }
        const std::size_t end = lineEnd(bytes, at);
        if ((start > 0 && bytes[start - 1] != '\n') ||
            !isChecksumLine(std::string_view(bytes).substr(start, end - start))) {
            continue;
        }
        lines.emplace_back(start, end);
        at = end;
    }
    return lines;
}

}  // namespace

std::vector<TextChange> checksumStampChanges(const std::string& bytes,
                                             const std::string& checksumText) {
    if (!onlyCrLfLineEnds(bytes)) {
        return {{0, bytes.size(), stampChecksumLines(bytes, checksumText)}};
    }
    const std::string stamp = std::string(kChecksumMark) + ' ' + checksumText;
    std::vector<TextChange> changes;
    for (const auto& [start, end] : checksumLinePlaces(bytes)) {
        changes.push_back({start, end - start, stamp});
    }
    return changes;
}

bool sameOnceStamped(std::string_view a, std::string_view b) {
    // The stamp ends every line with CR LF and makes each checksum line the same: the lines
    // compare without their ends, checksum lines with each other whatever they hold.
    const auto nextLine = [](std::string_view text, std::size_t& at) {
        const std::size_t end = lineEndAt(text, at);
        const std::string_view line = text.substr(at, end - at);
        at = end;
        if (at < text.size()) {
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        }
        return line;
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const std::string_view left = nextLine(a, i), right = nextLine(b, j);
        const bool leftMark = isChecksumLine(left), rightMark = isChecksumLine(right);
        if (leftMark != rightMark || (!leftMark && left != right)) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

void stampChecksumLinesInPlace(std::string& bytes, const std::string& checksumText) {
    if (!onlyCrLfLineEnds(bytes)) {
        // Line ends change too: built anew.
        std::string out;
        stampChecksumLines(bytes, checksumText, out);
        bytes = std::move(out);
        return;
    }
    const std::vector<std::pair<std::size_t, std::size_t>> lines = checksumLinePlaces(bytes);
    const std::string stamp = std::string(kChecksumMark) + ' ' + checksumText;
    // Stamped left to right the text only moves left while the stamps so far are not longer
    // than the lines they replace, together; right to left it only moves right while they are
    // not shorter. A script whose lines do both is built anew.
    bool shrinks = true, grows = true;
    std::ptrdiff_t total = 0;
    for (const auto& [start, end] : lines) {
        total +=
            static_cast<std::ptrdiff_t>(stamp.size()) - static_cast<std::ptrdiff_t>(end - start);
        shrinks = shrinks && total <= 0;
        grows = grows && total >= 0;
    }
    if (shrinks) {
        char* data = bytes.data();
        std::size_t to = 0, from = 0;
        for (const auto& [start, end] : lines) {
            std::memmove(data + to, data + from, start - from);
            to += start - from;
            std::memcpy(data + to, stamp.data(), stamp.size());
            to += stamp.size();
            from = end;
        }
        std::memmove(data + to, data + from, bytes.size() - from);
        bytes.resize(to + (bytes.size() - from));
        return;
    }
    // Without room to grow in, the string would move to twice its size: built anew instead.
    if (!grows || bytes.capacity() < bytes.size() + static_cast<std::size_t>(total)) {
        std::string out;
        stampChecksumLines(bytes, checksumText, out);
        bytes = std::move(out);
        return;
    }
    const std::size_t oldSize = bytes.size();
    bytes.resize(oldSize + static_cast<std::size_t>(total));
    char* data = bytes.data();
    std::size_t to = bytes.size(), from = oldSize;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto [start, end] = *it;
        to -= from - end;
        std::memmove(data + to, data + end, from - end);
        to -= stamp.size();
        std::memcpy(data + to, stamp.data(), stamp.size());
        from = start;
    }
}

WriteResult stampNewScript(FileSystem& fs, const std::string& path, std::string& bytes,
                           ScriptChecksum& checksum, const Clock& clock) {
    std::int32_t value = 0;
    if (!checksum.checksumOfBytes(checksumSeed(clock.now()), bytes, value)) {
        const std::string resolved = resolvePath(path);
        FileStatus status;
        if (WriteResult r = fs.status(resolved.empty() ? path : resolved, status); !r) {
            return r;
        }
        const std::string beside =
            status.exists ? status.target : (resolved.empty() ? path : resolved);
        std::string tmp;
        if (WriteResult r = writeTemporaryFile(fs, beside, FileStatus{}, bytes, false, tmp); !r) {
            return r;
        }
        value = lGetScriptChecksum(tmp, checksum, clock);
        fs.remove(tmp);
    }
    stampChecksumLinesInPlace(bytes, std::to_string(value));
    return {};
}

bool UpdateChecksumForFile(Dialogs& dialogs, const std::string& checksumText,
                           const std::string& filePath) {
    if (checksumText.empty() || filePath.empty() || !fileExists(filePath)) {
        return false;
    }
    const auto report = ProcedureReport::withStringPrefix(
        dialogs, ids::kErrorPrefix, "UpdateChecksumForFile", Owner::form("frmMain"));
    const std::string path = resolvePath(filePath);
    std::string bytes;
    if (WriteResult r = readBytes(path, bytes); !r) {
        report.show(Failure(failures::PathFileAccessError, r.named(path).text()));
        return false;
    }
    if (WriteResult r = replaceFile(path, stampChecksumLines(bytes, checksumText)); !r) {
        report.show(Failure(failures::PathFileAccessError, r.named(path).text()));
        return false;
    }
    return true;
}

}  // namespace tessary
