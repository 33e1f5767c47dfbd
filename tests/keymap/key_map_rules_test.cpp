// The list of key map rules: each rule has its own finding code, the codes never change (scripts
// of the programs that roll key maps out match on them), and the man page explains each one.

#include "keymap/key_map_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tessary {
namespace {

struct PinnedCode {
    KeyMapRule rule;
    const char* code;
};

// Every rule: a rule added to the list without a code here fails the count below.
constexpr PinnedCode kPinnedCodes[] = {
    {KeyMapRule::VoicedWithoutKey, "voiced-without-key"},
    {KeyMapRule::DuplicateKey, "duplicate-key"},
    {KeyMapRule::LocatorStartsDoubleKey, "locator-double-key"},
    {KeyMapRule::ControlStartsDoubleKey, "control-double-key"},
    {KeyMapRule::PrefixCollision, "prefix-collision"},
};

TEST(KeyMapRules, EveryRuleKeepsItsCode) {
    ASSERT_EQ(std::size(kPinnedCodes), allKeyMapRules().size());
    for (const PinnedCode& pinned : kPinnedCodes) {
        EXPECT_STREQ(keyMapRule(pinned.rule).code, pinned.code);
    }
}

TEST(KeyMapRules, EachRuleIsExplainedOnceInTheManPage) {
    std::ifstream in(std::string(TESSARY_SOURCE_DIR) + "/docs/tessary-cli.1");
    ASSERT_TRUE(in) << "docs/tessary-cli.1";
    std::stringstream page;
    page << in.rdbuf();
    std::set<std::string> codes;
    for (const KeyMapRule rule : allKeyMapRules()) {
        const KeyMapRuleInfo info = keyMapRule(rule);
        EXPECT_TRUE(codes.insert(info.code).second) << "two rules share " << info.code;
        EXPECT_NE(page.str().find("\n.B " + std::string(info.code) + "\n"), std::string::npos)
            << info.code;
        EXPECT_NE(info.summaryId, 0) << info.code;
        EXPECT_NE(info.noteId, 0) << info.code;
        // A refusal needs a message on some grid; a warning has none anywhere.
        const bool refuses = std::any_of(info.refusalIds.begin(), info.refusalIds.end(),
                                         [](long id) { return id != 0; });
        EXPECT_NE(refuses, info.warning) << info.code;
    }
}

}  // namespace
}  // namespace tessary
