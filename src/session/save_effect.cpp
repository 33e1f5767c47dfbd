#include "session/save_effect.h"

#include <string_view>

#include "platform/checksum.h"
#include "platform/line_scan.h"
#include "session/review_diff.h"

namespace tessary {

namespace {

// The next line of `text` from `at`, with its line end (CR LF, LF or a lone CR).
std::string_view nextLine(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') {
        ++at;
    }
    if (at < text.size()) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ++at;
        }
        ++at;
    }
    return text.substr(start, at - start);
}

std::string_view lineEnd(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() &&
           (line[line.size() - 1 - n] == '\n' || line[line.size() - 1 - n] == '\r')) {
        ++n;
    }
    return line.substr(line.size() - n);
}

}  // namespace

bool sameScriptContent(const std::string& onDisk, const std::string& written) {
    if (onDisk == written) {
        return true;
    }
    std::size_t a = 0, b = 0;
    while (a < onDisk.size() && b < written.size()) {
        // The lines both have alike are passed over as one run of equal bytes, up to the last line
        // feed in it: where each line before it ends does not depend on the bytes after the run.
        const std::string_view same = std::string_view(onDisk).substr(
            a, commonPrefixLength(std::string_view(onDisk).substr(a),
                                  std::string_view(written).substr(b)));
        if (const std::size_t lf = same.rfind('\n'); lf != std::string_view::npos) {
            a += lf + 1;
            b += lf + 1;
            continue;
        }
        const std::string_view left = nextLine(onDisk, a);
        const std::string_view right = nextLine(written, b);
        if (left == right) {
            continue;
        }
        if (!isChecksumLine(left) || !isChecksumLine(right) || lineEnd(left) != lineEnd(right)) {
            return false;
        }
    }
    return a == onDisk.size() && b == written.size();
}

bool saveChangesNothing(const SaveReview& review) {
    for (const ScriptReview& script : review.scripts) {
        if (!sameScriptContent(script.before, script.after())) {
            return false;
        }
    }
    return true;
}

}  // namespace tessary
