#include "session/unified_diff.h"

#include <algorithm>
#include <vector>

namespace tessary {

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return out;
}

enum class Op { Same, Removed, Added };
struct Step {
    Op op;
    std::size_t oldLine;  // index into the old lines (Same, Removed)
    std::size_t newLine;  // index into the new lines (Same, Added)
};

// The edit script by the longest common subsequence of the lines. The common head and tail are
// taken off first: a save changes a few lines of a script, so the table stays small.
std::vector<Step> editScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t n = a.size() - head - tail;
    const std::size_t m = b.size() - head - tail;
    // lcs[i][j]: the common length of a[head+i ..] and b[head+j ..] within the middle part.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1
                                                   : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    std::vector<Step> steps;
    for (std::size_t k = 0; k < head; ++k) {
        steps.push_back({Op::Same, k, k});
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            steps.push_back({Op::Same, head + i++, head + j++});
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            steps.push_back({Op::Removed, head + i++, head + j});
        } else {
            steps.push_back({Op::Added, head + i, head + j++});
        }
    }
    for (std::size_t k = 0; k < tail; ++k) {
        steps.push_back({Op::Same, head + n + k, head + m + k});
    }
    return steps;
}

void putLine(std::string& out, char mark, const std::string& line) {
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n') {
        out += "\n\\ No newline at end of file\n";
    }
}

std::string range(std::size_t start, std::size_t count) {
    // A range of no lines names the line before it, as diff(1) does.
    const std::size_t first = count == 0 ? start : start + 1;
    return std::to_string(first) + (count == 1 ? "" : "," + std::to_string(count));
}

}  // namespace

std::string unifiedDiff(const std::string& oldName, const std::string& newName,
                        const std::string& oldText, const std::string& newText, int context) {
    if (oldText == newText) {
        return {};
    }
    const std::vector<std::string> a = lines(oldText);
    const std::vector<std::string> b = lines(newText);
    const std::vector<Step> steps = editScript(a, b);
    const std::size_t ctx = static_cast<std::size_t>(std::max(context, 0));

    std::string out = "--- " + oldName + "\n+++ " + newName + "\n";
    std::size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].op == Op::Same) {
            ++k;
            continue;
        }
        // A hunk: the change at k with its context, joined with the next change while the same
        // lines between them are no more than twice the context.
        std::size_t first = k >= ctx ? k - ctx : 0;
        std::size_t last = k;
        for (std::size_t s = k; s < steps.size(); ++s) {
            if (steps[s].op != Op::Same) {
                last = s;
            } else if (s - last > 2 * ctx) {
                break;
            }
        }
        const std::size_t end = std::min(steps.size(), last + 1 + ctx);
        std::size_t oldCount = 0, newCount = 0;
        for (std::size_t s = first; s < end; ++s) {
            oldCount += steps[s].op != Op::Added;
            newCount += steps[s].op != Op::Removed;
        }
        out += "@@ -" + range(steps[first].oldLine, oldCount) + " +" +
               range(steps[first].newLine, newCount) + " @@\n";
        for (std::size_t s = first; s < end; ++s) {
            switch (steps[s].op) {
                case Op::Same:
                    putLine(out, ' ', a[steps[s].oldLine]);
                    break;
                case Op::Removed:
                    putLine(out, '-', a[steps[s].oldLine]);
                    break;
                case Op::Added:
                    putLine(out, '+', b[steps[s].newLine]);
                    break;
            }
        }
        k = end;
    }
    return out;
}

}  // namespace tessary
