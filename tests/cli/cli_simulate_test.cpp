// simulate run as a process on the sample server: the walk's lines and JSON, the main menu
// written as speech, and what it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_server.h"
#include "platform/speech.h"

namespace tessary::test {
namespace {

class Simulate : public ::testing::Test {
protected:
    void SetUp() override { server = CliServer::sample(); }
    std::unique_ptr<CliServer> server;
};

TEST_F(Simulate, PrintsOneLinePerStep) {
    struct Case {
        std::vector<std::string> keys;
        const char* out;
    };
    const Case cases[] = {
        {{"1", "7"},
         "1 → Hear new messages → Message header\n7 → Rewind message → Message header\n"},
        // The after message menu's 7 deletes the message.
        {{"1", "-", "-", "-", "7"},
         "1 → Hear new messages → Message header\n"
         "(no key) → the part plays to its end → Message body\n"
         "(no key) → the part plays to its end → Message footer\n"
         "(no key) → the part plays to its end → After message menu\n"
         "7 → Delete → Message header (next message)\n"},
        {{"5", "1"}, "5 → the server then runs: Access message locator\n1 → The walk has ended.\n"},
        {{"8"}, "8 → waits for the next key\n8 → not a key here\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = server->run([&] {
            std::vector<std::string> args = {"simulate"};
            args.insert(args.end(), c.keys.begin(), c.keys.end());
            return args;
        }());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(Simulate, JsonNamesEachStepsActionAndState) {
    const ProgramRun run = server->run({"simulate", "--json", "1", "99", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    // The first 9 waits for a second one.
    ASSERT_EQ(doc["steps"].size(), 4u);
    EXPECT_EQ(doc["steps"][1]["keys"], "9");
    EXPECT_EQ(doc["steps"][1]["outcome"], "waiting");
    EXPECT_EQ(doc["steps"][2]["keys"], "99");
    EXPECT_EQ(doc["steps"][2]["token"], "HEADER_FF_TO_END");
    EXPECT_EQ(doc["steps"][2]["from"], "header");
    EXPECT_EQ(doc["steps"][2]["to"], "after");
    EXPECT_EQ(doc["steps"][3]["token"], "MSGMENU_PREVIOUS");
    EXPECT_EQ(doc["steps"][3]["outcome"], "moved");
    EXPECT_EQ(doc["state"], "body");
    EXPECT_EQ(doc["hears"], "The message body plays.");
}

TEST_F(Simulate, WritesTheMainMenuAsSpeech) {
    const std::string wav = server->scratchPath("menu.wav");
    const ProgramRun run = server->run({"simulate", "--speak", wav});
    if (!speechBuiltIn()) {
        EXPECT_EQ(run.status, 5);
        EXPECT_NE(run.err.find("Speech needs espeak-ng"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(wav));
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = slurp(wav);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // Eleven announced actions take many seconds at 16 bits a sample.
    EXPECT_GT(bytes.size(), 200000u);

    // A folder that is not there: nothing written, exit 5.
    const ProgramRun refused =
        server->run({"simulate", "--speak", server->scratchPath("no/such/folder/menu.wav")});
    EXPECT_EQ(refused.status, 5);
    EXPECT_NE(refused.err.find("The speech could not be written to"), std::string::npos);
}

TEST_F(Simulate, RefusesWhatIsNoKey) {
    const ProgramRun bad = server->run({"simulate", "1", "7a"});
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("Key assignments can only consist of digits"), std::string::npos);
    EXPECT_EQ(server->run({"simulate"}).status, 64);
}

}  // namespace
}  // namespace tessary::test
