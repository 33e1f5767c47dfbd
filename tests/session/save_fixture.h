#pragma once
// A server installation loaded into the main window's state, with the services a save needs as
// fakes: a checksum component that answers from a queue, a clock, a wait cursor that counts, a
// launcher that records.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/busy_indicator.h"
#include "host/clock.h"
#include "platform/checksum.h"
#include "platform/process.h"
#include "platform/server_lock.h"
#include "session/save_backup.h"
#include "session/save_sequence.h"
#include "session/startup.h"
#include "support/recording_process_launcher.h"
#include "support/server_installation.h"

namespace tessary::save_testing {

// Answers checksum requests from `answers` (a value, or kFail for a thrown failure), then with
// `fallback`. Keeps the seeds and paths asked for.
class QueuedChecksum : public ScriptChecksum {
public:
    static constexpr std::int64_t kFail = -1'000'000'000'000;

    std::int32_t checksum(std::int32_t seed, const std::string& path) override {
        seeds.push_back(seed);
        paths.push_back(path);
        std::int64_t answer = fallback;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer == kFail) {
            throw std::runtime_error("component failed");
        }
        return static_cast<std::int32_t>(answer);
    }

    std::deque<std::int64_t> answers;
    std::int64_t fallback = 424242;
    std::vector<std::int32_t> seeds;
    std::vector<std::string> paths;
};

// A clock that moves one second at every look.
class SteppingClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point(std::chrono::seconds(start + looks++));
    }
    std::int64_t start = 1'700'000'000;
    mutable std::int64_t looks = 0;
};

class CountingBusy : public BusyIndicator {
public:
    void begin() override {
        ++begins;
        busy = true;
    }
    void end() override {
        ++ends;
        busy = false;
    }
    int begins = 0;
    int ends = 0;
    bool busy = false;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void putFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string sourcePath(const std::string& relative) {
    return std::string(TESSARY_SOURCE_DIR) + "/" + relative;
}

// The sample server of that host, started up (every tab loaded, nothing pending).
class SampleSave {
public:
    explicit SampleSave(test::HostSpec host = {})
        : server(test::ServerInstallation::withSampleScripts(host)),
          form(std::make_unique<test::TestForm>(*server)),
          services{checksum, clock, busy, launcher} {
        EXPECT_TRUE(Form_Load(form->ctx)) << (form->texts().empty() ? "" : form->texts().front());
        form->dialogs.clear();
        installProgramFiles();
    }

    // The HTML templates of samples/ and the user guide generator's folder beside the program, as
    // an installation has them.
    void installProgramFiles() const {
        std::filesystem::create_directories(programFolder() + "/PDFFoldwise");
        putFile(programFolder() + "/PDFFoldwise/Foldwise.class", "class");
        putFile(programFolder() + "/PDFFoldwise/itext-1.3.jar", "jar");
        for (const char* name : {"Blank_Map_Template_50.htm", "Blank_Map_Template.htm",
                                 "Blank_Map_TemplatePre42.htm"}) {
            std::filesystem::copy_file(test::samplesFolder() + "/" + name,
                                       programFolder() + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    SaveOutcome save() { return cmdSave_Click(form->ctx, services); }

    KeyMapEditor& editor() { return form->editor; }
    KeyMapGrid& grid(int index) { return form->editor.grid(index); }
    const ScriptSet& scripts() const { return form->editor.scriptSet(); }
    std::vector<std::string> texts() const { return form->texts(); }
    std::string programFolder() const { return server->programFolder(); }

    // Every script of the server (three conversations), by file name.
    std::vector<std::pair<std::string, std::string>> allScripts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& entry : std::filesystem::directory_iterator(server->scriptFolder())) {
            // The lock file is no script: any writer may leave it, holding nothing.
            if (entry.path().filename() != kLockFileName) {
                out.emplace_back(entry.path().filename().string(),
                                 fileBytes(entry.path().string()));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Sets the key of the row of `token` in grid `index`.
    void setKey(int index, const std::string& token, const std::string& key) {
        KeyMapGrid& g = grid(index);
        const int r = g.findRow(token, true);
        ASSERT_GT(r, 0) << token;
        g.setText(r, Column::KeyAssignment, key);
        editor().markChanged();
    }

    std::unique_ptr<test::ServerInstallation> server;
    std::unique_ptr<test::TestForm> form;
    QueuedChecksum checksum;
    SteppingClock clock;
    CountingBusy busy;
    RecordingProcessLauncher launcher;
    SaveServices services;
};

// A backup set of the sample server as a save makes it: the copies, then their manifest.
inline void putBackupSet(const SampleSave& s, int conversation,
                         const std::vector<std::pair<std::string, std::string>>& copies) {
    const std::string backup = backupFolder(s.form->ctx);
    std::filesystem::create_directories(backup);
    for (const auto& [name, bytes] : copies) {
        putFile(backup + name, bytes);
    }
    putFile(backupManifestPath(backup, conversation),
            backupManifest(s.server->scriptFolder(), conversation, copies));
}

// Whole sets of these conversations whose copies read "restored <name>".
inline void putRestoredBackups(const SampleSave& s, std::initializer_list<int> conversations) {
    for (int conversation : conversations) {
        const ConversationScriptNames& names = conversationScriptNames(conversation);
        std::vector<std::pair<std::string, std::string>> copies;
        for (const char* name : {names.menu, names.message, names.setup}) {
            copies.emplace_back(name, std::string("restored ") + name + "\r\n");
        }
        putBackupSet(s, conversation, copies);
    }
}

}  // namespace tessary::save_testing
