/*
 * Gets a nonzero script checksum from a component seeded with the time, and rewrites a file's
 * checksum lines to carry a given text. The two jobs share no state: the caller passes the
 * checksum on as text. Failure comes back as 0 or false, and only the file rewrite also shows a
 * report.
 */
#include "app/save_stamping.h"

#include "app/procedure_report.h"
#include "app/save_services.h"
#include "platform/checksum.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr long kErrorPrefixId = 1001;  // "(error):"
constexpr const char* kChecksumMark = "#CRC";

// Only the first four characters after trimming are compared, so "#crc 17" and "#CRCabc" both
// count.
bool isChecksumLine(std::string_view line) {
    const std::string text = trimBlanks(line);
    return text.size() >= 4 && equalsIgnoreCase(std::string_view(text).substr(0, 4), kChecksumMark);
}

}  // namespace

std::int32_t checksumSeed(std::chrono::system_clock::time_point utc) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count();
    // Keeping the low 31 bits makes the seed nonnegative and the cast lossless: 0x80000005 seconds
    // gives 5.
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(seconds) & 0x7FFFFFFFu);
}

// 0 means no checksum, so a zero from the component is retried just like an exception. Each
// attempt reads the clock again, so the seed can change between attempts.
std::int32_t lGetScriptChecksum(const std::string& path, ScriptChecksum& checksum,
                                const Clock& clock) {
    if (path.empty() || !fileExists(path)) {
        return 0;
    }
    const std::string resolved = resolvePath(path);
    for (int attempt = 0; attempt < kChecksumAttempts; ++attempt) {
        try {
            const std::int32_t value = checksum.checksum(checksumSeed(clock.now()), resolved);
            if (value != 0) {
                return value;
            }
        } catch (...) {
            // The component may fail now and then; the next attempt asks again.
        }
    }
    return 0;
}

// Every line end becomes CR LF, and a last line without one gains it: "a\n#crc 1" with "7" gives
// "a\r\n#CRC 7\r\n". Empty input stays empty.
std::string stampChecksumLines(const std::string& bytes, const std::string& checksumText) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        const std::size_t lineEnd = end == std::string::npos ? bytes.size() : end;
        const std::string_view line(bytes.data() + start, lineEnd - start);
        if (isChecksumLine(line)) {
            out += kChecksumMark;
            out += ' ';
            out += checksumText;
        } else {
            out += line;
        }
        out += "\r\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
        // CR LF is one line end; without this step its LF would add an empty line.
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    return out;
}

// True means the file was replaced, even if it held no checksum line. A failed read returns before
// anything is written.
bool UpdateChecksumForFile(Dialogs& dialogs, const std::string& checksumText,
                           const std::string& filePath) {
    if (checksumText.empty() || filePath.empty() || !fileExists(filePath)) {
        return false;
    }
    const auto report = ProcedureReport::withStringPrefix(
        dialogs, kErrorPrefixId, "UpdateChecksumForFile", Owner::form("frmMain"));
    const std::string path = resolvePath(filePath);
    std::string bytes;
    if (WriteResult r = readBytes(path, bytes); !r) {
        report.show(Failure(failures::PathFileAccessError, path + ": " + r.error));
        return false;
    }
    if (WriteResult r = replaceFile(path, stampChecksumLines(bytes, checksumText)); !r) {
        report.show(Failure(failures::PathFileAccessError, path + ": " + r.error));
        return false;
    }
    return true;
}

}  // namespace tessary
