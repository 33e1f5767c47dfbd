#include "session/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/checksum.h"
#include "platform/line_scan.h"

namespace tessary {

namespace {

using Index = std::ptrdiff_t;

// Where the line that starts at `at` ends: after its line feed, or at the end of the text.
std::size_t lineEnd(std::string_view text, std::size_t at) {
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end + 1;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = lineEnd(text, at);
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// Compares a block at a time while whole blocks agree, then byte by byte.
constexpr std::size_t kBlock = 256;

std::size_t commonSuffix(std::string_view a, std::string_view b) {
    const std::size_t room = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n + kBlock <= room &&
           a.substr(a.size() - n - kBlock, kBlock) == b.substr(b.size() - n - kBlock, kBlock)) {
        n += kBlock;
    }
    while (n < room && a[a.size() - 1 - n] == b[b.size() - 1 - n]) {
        ++n;
    }
    return n;
}

// The line feeds of the text, sixteen bytes at a time where the vector instructions are there,
// else eight: the line feeds' top bits of a word, shifted down, are summed in its bytes (a
// popcount per word is a call where the processor's own instruction is not assumed) and the bytes
// added up before any can pass 255.
std::size_t lineFeeds(std::string_view text) {
    std::size_t count = 0, at = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: each byte of the sums counts the LFs at its place, for at most 255
    // blocks before the sums are added up.
    const __m128i feeds = _mm_set1_epi8('\n');
    while (at + 16 <= text.size()) {
        __m128i sums = _mm_setzero_si128();
        for (int n = 0; n < 255 && at + 16 <= text.size(); ++n, at += 16) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, feeds));
        }
        const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
    }
#endif
    constexpr std::uint64_t kEvenBytes = 0x00ff00ff00ff00ffULL;
    while (at + 8 <= text.size()) {
        std::uint64_t sums = 0;
        for (int n = 0; n < 255 && at + 8 <= text.size(); ++n, at += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            sums += bytesEqualTo(word, '\n') >> 7;
        }
        const std::uint64_t pairs = (sums & kEvenBytes) + ((sums >> 8) & kEvenBytes);
        count += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
    }
    for (; at < text.size(); ++at) {
        count += text[at] == '\n';
    }
    return count;
}

// A stretch of lines that differ between the texts; everything between two of them is the same.
struct Region {
    std::size_t oldBegin, oldEnd, newBegin, newEnd;  // bytes
    std::size_t oldLine, newLine;                    // the line numbers of the first lines
};

bool occursAsLine(std::string_view text, std::string_view line) {
    for (std::size_t at = text.find(line); at != std::string_view::npos;
         at = text.find(line, at + 1)) {
        const bool starts = at == 0 || text[at - 1] == '\n';
        const bool ends = at + line.size() == text.size() || line.back() == '\n';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// A save rewrites the checksum line at the top of a script and a few keys far below it. A checksum
// line found in neither remainder can match nothing, so taking the pair apart loses no common line
// and leaves only the keys' stretch to diff. A script holds one or two; past a few, the search is
// not worth it.
constexpr int kChecksumLinesApart = 4;

// The stretches that differ, found by comparing bytes: whole common lines at both ends and around
// the checksum lines.
std::vector<Region> differingRegions(std::string_view a, std::string_view b) {
    std::vector<Region> regions;
    std::size_t a0 = 0, b0 = 0, line = 0;
    for (;;) {
        const std::string_view same = a.substr(a0, commonPrefixLength(a.substr(a0), b.substr(b0)));
        const std::size_t lastEnd = same.rfind('\n');
        const std::size_t common = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        line += lineFeeds(same.substr(0, common));
        a0 += common;
        b0 += common;
        if (static_cast<int>(regions.size()) == kChecksumLinesApart || a0 == a.size() ||
            b0 == b.size()) {
            break;
        }
        const std::size_t aEnd = lineEnd(a, a0), bEnd = lineEnd(b, b0);
        const std::string_view aLine = a.substr(a0, aEnd - a0), bLine = b.substr(b0, bEnd - b0);
        if (!isChecksumLine(aLine) || !isChecksumLine(bLine) ||
            occursAsLine(b.substr(bEnd), aLine) || occursAsLine(a.substr(aEnd), bLine)) {
            break;
        }
        regions.push_back({a0, aEnd, b0, bEnd, line, line});
        a0 = aEnd;
        b0 = bEnd;
        ++line;
    }
    // The common tail, from a line start in both texts.
    std::size_t tail = commonSuffix(a.substr(a0), b.substr(b0));
    const std::size_t aTail = a.size() - tail, bTail = b.size() - tail;
    if (!((aTail == a0 || a[aTail - 1] == '\n') && (bTail == b0 || b[bTail - 1] == '\n'))) {
        const std::size_t next = a.find('\n', aTail);
        tail = next == std::string_view::npos ? 0 : a.size() - next - 1;
    }
    if (a0 < a.size() - tail || b0 < b.size() - tail) {
        regions.push_back({a0, a.size() - tail, b0, b.size() - tail, line, line});
    }
    return regions;
}

// Myers' O(ND) difference algorithm with its linear-space refinement: each stretch is split at a
// point of a shortest edit path found from both ends at once, and the halves are compared alone.
class ShortestEdit {
public:
    static constexpr Index kCostLimit = 512;

    ShortestEdit(const std::vector<Index>& a, const std::vector<Index>& b)
        : m_a(a), m_b(b), m_aChanged(a.size(), 0), m_bChanged(b.size(), 0) {
        compare(0, static_cast<Index>(a.size()), 0, static_cast<Index>(b.size()));
    }
    const std::vector<char>& oldChanged() const { return m_aChanged; }
    const std::vector<char>& newChanged() const { return m_bChanged; }

private:
    // The smaller half of each split is compared by a call of its own and the larger one in the
    // loop, so that the calls nest no deeper than the halvings of the smaller halves.
    void compare(Index x0, Index x1, Index y0, Index y1) {
        for (;;) {
            while (x0 < x1 && y0 < y1 && m_a[x0] == m_b[y0]) {
                ++x0;
                ++y0;
            }
            while (x0 < x1 && y0 < y1 && m_a[x1 - 1] == m_b[y1 - 1]) {
                --x1;
                --y1;
            }
            const auto [x, y] =
                x0 == x1 || y0 == y1 ? std::pair<Index, Index>{-1, -1} : split(x0, x1, y0, y1);
            if (x < 0) {
                std::fill(m_aChanged.begin() + x0, m_aChanged.begin() + x1, 1);
                std::fill(m_bChanged.begin() + y0, m_bChanged.begin() + y1, 1);
                return;
            }
            if ((x - x0) + (y - y0) <= (x1 - x) + (y1 - y)) {
                compare(x0, x, y0, y);
                x0 = x;
                y0 = y;
            } else {
                compare(x, x1, y, y1);
                x1 = x;
                y1 = y;
            }
        }
    }

    // Where the furthest reaching paths from the start and from the end first overlap. The first
    // and last lines of the stretch differ, so the point lies strictly inside it. Past
    // kCostLimit edits from each end the search stops at the path that got furthest: the
    // script is then still exact but may be longer than the shortest, which keeps stretches that
    // share little (a block moved, two unrelated versions) from taking time by their square.
    std::pair<Index, Index> split(Index x0, Index x1, Index y0, Index y1) {
        const Index n = x1 - x0, m = y1 - y0;
        const Index maxD = (n + m + 1) / 2;
        const Index offset = maxD;
        const Index size = 2 * maxD + 2;
        m_forward.assign(static_cast<std::size_t>(size), -1);
        m_backward.assign(static_cast<std::size_t>(size), -1);
        m_forward[offset + 1] = 0;
        m_backward[offset + 1] = 0;
        const Index delta = n - m;
        const bool front = delta % 2 != 0;  // odd: the forward paths meet the backward ones
        Index k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (Index d = 0; d < maxD; ++d) {
            for (Index k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const Index at = offset + k1;
                Index x = k1 == -d || (k1 != d && m_forward[at - 1] < m_forward[at + 1])
                              ? m_forward[at + 1]
                              : m_forward[at - 1] + 1;
                Index y = x - k1;
                while (x < n && y < m && m_a[x0 + x] == m_b[y0 + y]) {
                    ++x;
                    ++y;
                }
                m_forward[at] = x;
                if (x > n) {
                    k1end += 2;
                } else if (y > m) {
                    k1start += 2;
                } else if (front) {
                    const Index other = offset + delta - k1;
                    if (other >= 0 && other < size && m_backward[other] != -1 &&
                        x >= n - m_backward[other]) {
                        return {x0 + x, y0 + y};
                    }
                }
            }
            for (Index k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const Index at = offset + k2;
                Index x = k2 == -d || (k2 != d && m_backward[at - 1] < m_backward[at + 1])
                              ? m_backward[at + 1]
                              : m_backward[at - 1] + 1;
                Index y = x - k2;
                while (x < n && y < m && m_a[x1 - x - 1] == m_b[y1 - y - 1]) {
                    ++x;
                    ++y;
                }
                m_backward[at] = x;
                if (x > n) {
                    k2end += 2;
                } else if (y > m) {
                    k2start += 2;
                } else if (!front) {
                    const Index other = offset + delta - k2;
                    if (other >= 0 && other < size && m_forward[other] != -1) {
                        const Index fx = m_forward[other];
                        const Index fy = offset + fx - other;
                        if (fx >= n - x) {
                            return {x0 + fx, y0 + fy};
                        }
                    }
                }
            }
            if (d + 1 >= kCostLimit) {
                return furthest(x0, x1, y0, y1, d, k1start, k1end, k2start, k2end);
            }
        }
        return {-1, -1};
    }

    std::pair<Index, Index> furthest(Index x0, Index x1, Index y0, Index y1, Index d, Index k1start,
                                     Index k1end, Index k2start, Index k2end) const {
        const Index n = x1 - x0, m = y1 - y0;
        const Index offset = (n + m + 1) / 2;
        Index best = 0;
        std::pair<Index, Index> point{-1, -1};
        for (Index k = -d + k1start; k <= d - k1end; k += 2) {
            const Index x = m_forward[offset + k], y = x - k;
            if (x >= 0 && y >= 0 && x <= n && y <= m && x + y < n + m && x + y > best) {
                best = x + y;
                point = {x0 + x, y0 + y};
            }
        }
        for (Index k = -d + k2start; k <= d - k2end; k += 2) {
            const Index x = m_backward[offset + k], y = x - k;
            if (x >= 0 && y >= 0 && x <= n && y <= m && x + y < n + m && x + y > best) {
                best = x + y;
                point = {x1 - x, y1 - y};
            }
        }
        return point;
    }

    const std::vector<Index>& m_a;
    const std::vector<Index>& m_b;
    std::vector<char> m_aChanged, m_bChanged;
    std::vector<Index> m_forward, m_backward;
};

enum class Op { Same, Removed, Added, Gap };
struct Step {
    Op op;
    std::size_t oldLine;  // the line's number in the old text (Same, Removed)
    std::size_t newLine;  // and in the new one (Same, Added)
    std::string_view text;
};

// Which lines of each side are changed, by a shortest edit script. A line that occurs only on its
// own side can match nothing: it is changed without being compared, so that a text whose every
// line changed (its line ends, say) costs no more than one whose lines all stayed.
void changedLines(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                  std::vector<char>& aChanged, std::vector<char>& bChanged) {
    struct Seen {
        Index id;
        bool inOld, inNew;
    };
    std::unordered_map<std::string_view, Seen> seen;
    seen.reserve(a.size() + b.size());
    for (const std::string_view line : a) {
        seen.try_emplace(line, Seen{static_cast<Index>(seen.size()), true, false});
    }
    for (const std::string_view line : b) {
        auto found = seen.find(line);
        if (found != seen.end()) {
            found->second.inNew = true;
        }
    }
    std::vector<Index> aIds, bIds, aAt, bAt;
    aChanged.assign(a.size(), 1);
    bChanged.assign(b.size(), 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Seen& s = seen.at(a[i]);
        if (s.inNew) {
            aIds.push_back(s.id);
            aAt.push_back(static_cast<Index>(i));
        }
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        auto found = seen.find(b[j]);
        if (found != seen.end()) {
            bIds.push_back(found->second.id);
            bAt.push_back(static_cast<Index>(j));
        }
    }
    seen = {};
    const ShortestEdit edit(aIds, bIds);
    for (std::size_t i = 0; i < aIds.size(); ++i) {
        aChanged[aAt[i]] = edit.oldChanged()[i];
    }
    for (std::size_t j = 0; j < bIds.size(); ++j) {
        bChanged[bAt[j]] = edit.newChanged()[j];
    }
}

// The steps of one region: its lines in order, the removed lines of each change before the added.
void addRegionSteps(std::string_view oldText, std::string_view newText, const Region& r,
                    std::vector<Step>& steps) {
    const std::vector<std::string_view> a =
        splitLines(oldText.substr(r.oldBegin, r.oldEnd - r.oldBegin));
    const std::vector<std::string_view> b =
        splitLines(newText.substr(r.newBegin, r.newEnd - r.newBegin));
    std::vector<char> aChanged, bChanged;
    changedLines(a, b, aChanged, bChanged);
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && !aChanged[i] && !bChanged[j]) {
            steps.push_back({Op::Same, r.oldLine + i, r.newLine + j, a[i]});
            ++i;
            ++j;
            continue;
        }
        for (; i < a.size() && aChanged[i]; ++i) {
            steps.push_back({Op::Removed, r.oldLine + i, r.newLine + j, a[i]});
        }
        for (; j < b.size() && bChanged[j]; ++j) {
            steps.push_back({Op::Added, r.oldLine + i, r.newLine + j, b[j]});
        }
    }
}

// Up to `count` whole lines of text[from, to) as Same steps, from its start or from its end.
void addSameLines(std::string_view text, std::size_t from, std::size_t to, std::size_t count,
                  bool fromEnd, std::size_t oldLine, std::size_t newLine,
                  std::vector<Step>& steps) {
    if (fromEnd) {
        std::size_t start = to;
        std::size_t n = 0;
        while (n < count && start > from) {
            --start;
            while (start > from && text[start - 1] != '\n') {
                --start;
            }
            ++n;
        }
        oldLine -= n;
        newLine -= n;
        from = start;
    }
    for (std::size_t n = 0; n < count && from < to; ++n) {
        const std::size_t end = lineEnd(text, from);
        steps.push_back({Op::Same, oldLine + n, newLine + n, text.substr(from, end - from)});
        from = end;
    }
}

// The steps of every region with the common lines that can stand as context around them; where
// more lines lie between two regions than two contexts hold, a gap.
std::vector<Step> editSteps(std::string_view a, std::string_view b, std::size_t ctx) {
    const std::vector<Region> regions = differingRegions(a, b);
    std::vector<Step> steps;
    std::size_t oldEnd = 0, oldLine = 0, newLine = 0;  // after the region before
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const Region& region = regions[r];
        const std::size_t between = region.oldLine - oldLine;
        if (r == 0) {
            addSameLines(a, 0, region.oldBegin, ctx, true, region.oldLine, region.newLine, steps);
        } else if (between <= 2 * ctx) {
            addSameLines(a, oldEnd, region.oldBegin, between, false, oldLine, newLine, steps);
        } else {
            addSameLines(a, oldEnd, region.oldBegin, ctx, false, oldLine, newLine, steps);
            steps.push_back({Op::Gap, 0, 0, {}});
            addSameLines(a, oldEnd, region.oldBegin, ctx, true, region.oldLine, region.newLine,
                         steps);
        }
        addRegionSteps(a, b, region, steps);
        oldEnd = region.oldEnd;
        // A last line without its line end counts too.
        const auto linesIn = [](std::string_view text, std::size_t from, std::size_t to) {
            return lineFeeds(text.substr(from, to - from)) +
                   (to == text.size() && to > from && text.back() != '\n');
        };
        oldLine = region.oldLine + linesIn(a, region.oldBegin, region.oldEnd);
        newLine = region.newLine + linesIn(b, region.newBegin, region.newEnd);
    }
    addSameLines(a, oldEnd, a.size(), ctx, false, oldLine, newLine, steps);
    return steps;
}

void putLine(std::string& out, char mark, std::string_view line) {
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
    const std::size_t ctx = static_cast<std::size_t>(std::max(context, 0));
    const std::vector<Step> steps = editSteps(oldText, newText, ctx);
    const auto isChange = [&](std::size_t s) {
        return steps[s].op == Op::Removed || steps[s].op == Op::Added;
    };

    std::string out = "--- " + oldName + "\n+++ " + newName + "\n";
    std::size_t k = 0;
    while (k < steps.size()) {
        if (!isChange(k)) {
            ++k;
            continue;
        }
        // A hunk: the change at k with its context, joined with the next change while the same
        // lines between them are no more than twice the context.
        std::size_t first = k;
        while (first > 0 && k - first < ctx && steps[first - 1].op == Op::Same) {
            --first;
        }
        std::size_t last = k;
        for (std::size_t s = k; s < steps.size() && steps[s].op != Op::Gap; ++s) {
            if (isChange(s)) {
                last = s;
            } else if (s - last > 2 * ctx) {
                break;
            }
        }
        std::size_t end = last + 1;
        while (end < steps.size() && end - last <= ctx && steps[end].op == Op::Same) {
            ++end;
        }
        std::size_t oldCount = 0, newCount = 0;
        for (std::size_t s = first; s < end; ++s) {
            oldCount += steps[s].op != Op::Added;
            newCount += steps[s].op != Op::Removed;
        }
        out += "@@ -" + range(steps[first].oldLine, oldCount) + " +" +
               range(steps[first].newLine, newCount) + " @@\n";
        for (std::size_t s = first; s < end; ++s) {
            putLine(out,
                    steps[s].op == Op::Same      ? ' '
                    : steps[s].op == Op::Removed ? '-'
                                                 : '+',
                    steps[s].text);
        }
        k = end;
    }
    return out;
}

}  // namespace tessary
