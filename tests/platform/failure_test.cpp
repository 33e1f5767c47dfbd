#include <gtest/gtest.h>

#include "platform/failure.h"

namespace tessary {
namespace {

TEST(FailureText, BothClosingForms) {
    EXPECT_EQ(failureText("Error ", 53, "File not found", "LoadKeyMapInfo", Owner::form("frmMain")),
              "Error 53 (File not found) in procedure LoadKeyMapInfo of Form frmMain");
    EXPECT_EQ(failureText("(error):", Failure(6, "Overflow"), "getVersion",
                          Owner::module("OrluneVersion")),
              "(error):6 (Overflow) in procedure getVersion of Module OrluneVersion");
}

TEST(FailureText, AnyExceptionBecomesAReportableFailure) {
    Failure f = asFailure(std::runtime_error("boom"));
    EXPECT_EQ(f.description(), "boom");
    Failure kept = asFailure(Failure(1001, "Unsupported value type"));
    EXPECT_EQ(kept.number(), 1001);
    EXPECT_EQ(kept.description(), "Unsupported value type");
}

}  // namespace
}  // namespace tessary
