#include "platform/text_changes.h"

#include <algorithm>

namespace tessary {

std::string withChanges(std::string_view text, std::span<const TextChange> changes,
                        std::size_t capacity) {
    std::size_t size = text.size();
    for (const TextChange& c : changes) {
        size += c.bytes.size() - c.length;
    }
    std::string out;
    out.reserve(std::max(size, capacity));
    std::size_t copied = 0;
    for (const TextChange& c : changes) {
        out.append(text.substr(copied, c.at - copied));
        out += c.bytes;
        copied = c.at + c.length;
    }
    out.append(text.substr(copied));
    return out;
}

bool equalsWithChanges(std::string_view text, std::string_view base,
                       std::span<const TextChange> changes) {
    std::size_t at = 0;
    const auto matches = [&](std::string_view part) {
        if (text.substr(at, part.size()) != part) {
            return false;
        }
        at += part.size();
        return true;
    };
    std::size_t copied = 0;
    for (const TextChange& c : changes) {
        if (!matches(base.substr(copied, c.at - copied)) || !matches(c.bytes)) {
            return false;
        }
        copied = c.at + c.length;
    }
    return matches(base.substr(copied)) && at == text.size();
}

std::vector<TextChange> composedChanges(std::string_view base, std::span<const TextChange> first,
                                        std::span<const TextChange> second) {
    // The middle text as pieces: stretches of `base` and the bytes `first` put between them.
    struct Piece {
        std::size_t middle;      // where it starts in the middle text
        std::size_t from;        // in base, for a stretch of it
        std::string_view bytes;  // otherwise
        bool fromBase;
        std::size_t size;
    };
    std::vector<Piece> pieces;
    pieces.reserve(2 * first.size() + 1);
    std::size_t middle = 0, copied = 0;
    const auto addBase = [&](std::size_t from, std::size_t to) {
        if (to > from) {
            pieces.push_back({middle, from, {}, true, to - from});
            middle += to - from;
        }
    };
    for (const TextChange& c : first) {
        addBase(copied, c.at);
        if (!c.bytes.empty()) {
            pieces.push_back({middle, 0, c.bytes, false, c.bytes.size()});
            middle += c.bytes.size();
        }
        copied = c.at + c.length;
    }
    addBase(copied, base.size());

    // The final text is stretches of base and new bytes; each run of new bytes, with the base
    // skipped around it, is one change.
    std::vector<TextChange> out;
    std::size_t baseAt = 0;  // where the last stretch of base taken ended
    std::string pending;     // the new bytes since
    const auto takeBase = [&](std::size_t from, std::size_t to) {
        if (from != baseAt || !pending.empty()) {
            out.push_back({baseAt, from - baseAt, std::move(pending)});
            pending.clear();
        }
        baseAt = to;
    };
    std::size_t piece = 0;
    // The middle text's bytes [from, to), piece by piece.
    const auto takeMiddle = [&](std::size_t from, std::size_t to) {
        if (from == to) {
            return;
        }
        while (piece < pieces.size() && pieces[piece].middle + pieces[piece].size <= from) {
            ++piece;
        }
        for (std::size_t p = piece; p < pieces.size() && pieces[p].middle < to; ++p) {
            const Piece& x = pieces[p];
            const std::size_t a = std::max(from, x.middle) - x.middle;
            const std::size_t b = std::min(to, x.middle + x.size) - x.middle;
            if (x.fromBase) {
                takeBase(x.from + a, x.from + b);
            } else {
                pending += x.bytes.substr(a, b - a);
            }
        }
    };
    std::size_t at = 0;
    for (const TextChange& c : second) {
        takeMiddle(at, c.at);
        pending += c.bytes;
        at = c.at + c.length;
    }
    takeMiddle(at, middle);
    takeBase(base.size(), base.size());
    return out;
}

}  // namespace tessary
