#pragma once
// The rules a key map is judged by, each with everything said about it: the message a save
// refuses with on each grid, the words of the conflict list and of a row's collision line, and
// the code the command line gives its findings. A new rule is one more enumerator and its case in
// `keyMapRule`, which the compiler will not let be forgotten.

#include <array>
#include <cstddef>

#include "i18n/string_ids.h"

namespace tessary {

// The values run 0, 1, 2 ... without gaps: kKeyMapRuleCount counts them.
enum class KeyMapRule {
    VoicedWithoutKey,
    DuplicateKey,
    LocatorStartsDoubleKey,
    ControlStartsDoubleKey,
    PrefixCollision,
};

// Which rows a breach names.
enum class RuleRows {
    Missing,       // one voiced row without a key
    SameKey,       // every row on the key, in grid order
    StartsOthers,  // the row of the shorter key, then the rows whose keys it starts
};

struct KeyMapRuleInfo {
    // The finding code of the command line (--json). Scripts match on it: never change one.
    const char* code = nullptr;
    bool warning = false;  // the save lets it pass
    RuleRows rows = RuleRows::SameKey;
    // Per grid (main menu, header, body, footer, after message, globals) the message a save
    // refuses with; 0 where the rule does not hold.
    std::array<long, 6> refusalIds{};
    long refusalDetailId = 0;  // a second line after the message, 0 for none
    long summaryId = 0;        // the rule in a few words
    long noteId = 0;           // a row's collision line
};

constexpr KeyMapRuleInfo keyMapRule(KeyMapRule rule) {
    switch (rule) {
        case KeyMapRule::VoicedWithoutKey:
            return {.code = "voiced-without-key",
                    .rows = RuleRows::Missing,
                    .refusalIds = {ids::kVoicedWithoutKeyRefusal, 0, 0, 0, 0, 0},
                    .summaryId = ids::kVoicedWithoutKey,
                    .noteId = ids::kVoicedWithoutKey};
        case KeyMapRule::DuplicateKey:
            return {.code = "duplicate-key",
                    .rows = RuleRows::SameKey,
                    .refusalIds = {ids::kDuplicateMainMenu, ids::kDuplicateHeaderMenu,
                                   ids::kDuplicateBodyMenu, ids::kDuplicateFooterMenu,
                                   ids::kDuplicateAfterMessageMenu, ids::kDuplicateGlobals},
                    .summaryId = ids::kDuplicateKeyRule,
                    .noteId = ids::kAlsoOn};
        case KeyMapRule::LocatorStartsDoubleKey:
            return {.code = "locator-double-key",
                    .rows = RuleRows::StartsOthers,
                    .refusalIds = {ids::kLocatorStartsRefusal, 0, 0, 0, 0, 0},
                    .summaryId = ids::kLocatorRule,
                    .noteId = ids::kLocatorStarts};
        case KeyMapRule::ControlStartsDoubleKey:
            // Only below 4.0.2.37: such a server waits for a second key after a control key.
            return {.code = "control-double-key",
                    .rows = RuleRows::StartsOthers,
                    .refusalIds = {0, ids::kInvalidHeaderMenu, ids::kConflictBodyMenu,
                                   ids::kConflictFooterMenu, 0, 0},
                    .refusalDetailId = ids::kControlStartsRefusal,
                    .summaryId = ids::kControlRule,
                    .noteId = ids::kControlStarts};
        case KeyMapRule::PrefixCollision:
            return {.code = "prefix-collision",
                    .warning = true,
                    .rows = RuleRows::StartsOthers,
                    .summaryId = ids::kPrefixRule,
                    .noteId = ids::kKeyStarts};
    }
    return {};  // not a rule: no code
}

namespace detail {
constexpr int countKeyMapRules() {
    int n = 0;
    while (keyMapRule(static_cast<KeyMapRule>(n)).code != nullptr) {
        ++n;
    }
    return n;
}
}  // namespace detail

inline constexpr int kKeyMapRuleCount = detail::countKeyMapRules();

// Every rule, for the places that list them all.
constexpr std::array<KeyMapRule, kKeyMapRuleCount> allKeyMapRules() {
    std::array<KeyMapRule, kKeyMapRuleCount> rules{};
    for (int i = 0; i < kKeyMapRuleCount; ++i) {
        rules[static_cast<std::size_t>(i)] = static_cast<KeyMapRule>(i);
    }
    return rules;
}

}  // namespace tessary
