/*
 * Checks how failures are worded, how other exceptions are turned into failures, and how a failing
 * statement is reported without stopping its caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/failure.h"

namespace tessary {
namespace {

TEST(FailureText, BothClosingForms) {
    EXPECT_EQ(failureText("Error ", 53, "File not found", "LoadKeyMapInfo", Owner::form("frmMain")),
              "Error 53 (File not found) in procedure LoadKeyMapInfo of Form frmMain");
    // The prefix is used as given: no blank is added after it, so the number follows the colon
    // directly.
    EXPECT_EQ(failureText("(error):", Failure(6, "Overflow"), "getVersion",
                          Owner::module("OrluneVersion")),
              "(error):6 (Overflow) in procedure getVersion of Module OrluneVersion");
}

TEST(FailureText, AnyExceptionBecomesAReportableFailure) {
    Failure f = asFailure(std::runtime_error("boom"));
    EXPECT_EQ(f.description(), "boom");
    // A Failure passes through with its own number and text.
    Failure kept = asFailure(Failure(1001, "Unsupported value type"));
    EXPECT_EQ(kept.number(), 1001);
    EXPECT_EQ(kept.description(), "Unsupported value type");
}

TEST(RunStatement, AFailureGoesToItsPolicyAndTheCallerGoesOn) {
    std::vector<long> seen;
    const auto record = [&](const Failure& f) { seen.push_back(f.number()); };
    EXPECT_TRUE(runStatement(record, [] {}));
    EXPECT_FALSE(runStatement(record, [] { throw Failure(9, "Subscript out of range"); }));
    EXPECT_FALSE(runStatement(record, [] { throw std::out_of_range("index"); }));
    // The statement that succeeded records nothing. Failure 9 keeps its number, while the standard
    // exception, which has none, is recorded as 5.
    EXPECT_EQ(seen, (std::vector<long>{9, 5}));

    bool after = false;
    EXPECT_FALSE(ignoringFailures([] { throw Failure(53, "File not found"); }));
    EXPECT_TRUE(ignoringFailures([&] { after = true; }));
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace tessary
