#pragma once
// A text held as the stretches in which it differs from another, so that a large text and a copy
// of it with a few lines changed are held once and not twice.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// One stretch of a text replaced: the bytes [at, at + length) by `bytes`.
struct TextChange {
    std::size_t at = 0;
    std::size_t length = 0;
    std::string bytes;
    bool operator==(const TextChange&) const = default;
};

// The changes of a text are in order and do not overlap.

// The text with the changes made, in a string of at least `capacity` bytes (room for what is
// changed in it after).
std::string withChanges(std::string_view text, std::span<const TextChange> changes,
                        std::size_t capacity = 0);

// Whether `text` is `base` with the changes made, compared where it stands.
bool equalsWithChanges(std::string_view text, std::string_view base,
                       std::span<const TextChange> changes);

// `first` made in `base`, then `second` in what that gives, as changes of `base` alone.
std::vector<TextChange> composedChanges(std::string_view base, std::span<const TextChange> first,
                                        std::span<const TextChange> second);

}  // namespace tessary
