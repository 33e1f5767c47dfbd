#pragma once
// Grids filled by hand, a menu and a message script of our own, and a recorder of the documents'
// calls, for the writers' check and write phases one at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keymap/writers.h"
#include "keymap/writers_output.h"
#include "support/server_installation.h"

namespace tessary::writers_testing {

// The documents' calls as text: "Construct TOKEN|keys|menu|first", "Finish", "Empty menu", "End".
class RecordingDocuments : public KeyDocumentSink {
public:
    void ConstructKeyDocument(const std::string& token, const std::string& keys,
                              const std::string& menuName, bool firstInSection) override {
        calls.push_back("Construct " + token + "|" + keys + "|" + menuName +
                        (firstInSection ? "|first" : ""));
    }
    void FinishXMLMappingSection() override { calls.push_back("Finish"); }
    void AddEmptySection(const std::string& menuName) override {
        calls.push_back("Empty " + menuName);
    }
    void FinishXMLDocument() override { calls.push_back("End"); }
    std::vector<std::string> calls;
};

struct Row {
    std::string token;
    std::string keys;
    std::string order = "10";
};

// A server of the given version with a menu, a message and a setup script holding only `#CRC`, a
// comment and an empty [MACROS] section, and the editor pointed at them.
class WriterBench {
public:
    explicit WriterBench(int a = 7, int b = 0, int c = 0, int d = 1, bool sarvik = false)
        : server(test::HostSpec{sarvik, a, b, c, d}), form(server) {
        form.setVersion(a, b, c, d, sarvik);
        // As the start-up sequence decides it.
        form.host.setLegacyHost(sarvik || !form.host.bIsVersionGreaterThanOrEqualTo(4, 2, 0, 20));
        for (const char* name : {"menu.cdh", "message.cde", "setup.cde"}) {
            server.writeScript(name, test::macrosScript({}));
        }
        form.editor.setScriptSet({server.scriptPath("menu.cdh"), server.scriptPath("message.cde"),
                                  server.scriptPath("setup.cde")});
    }

    void fill(int grid, const std::vector<Row>& rows) {
        KeyMapGrid& g = form.editor.grid(grid);
        g.setRows(1);
        for (const Row& r : rows) {
            g.appendRow(KeyMapRow{r.token, r.keys, r.token, r.order});
        }
    }

    // Runs one write phase and replaces the scripts.
    template <class WritePhase>
    void write(WritePhase phase, bool documents = false) {
        ScriptEdits edits;
        SaveOutput out{edits, documents ? &recorded : nullptr};
        phase(form.ctx, out);
        const auto problem = edits.commit();
        ASSERT_FALSE(problem.has_value()) << problem->path << ": " << problem->reason;
        written = edits.edits();
    }

    std::string script(const char* name) const { return server.readScript(name); }
    // The whole line of `key` in the script ("" when it has none).
    std::string line(const char* name, const std::string& key) const {
        const std::string bytes = script(name);
        const std::string start = "\n" + key + "=";
        const auto at = bytes.find(start);
        if (at == std::string::npos) {
            return {};
        }
        const auto end = bytes.find("\r\n", at + 1);
        return bytes.substr(at + 1, end - at - 1);
    }
    // The keys written, in order, as "KEY=value".
    std::vector<std::string> writtenLines() const {
        std::vector<std::string> out;
        for (const auto& e : written) {
            out.push_back(e.key + "=" + e.value);
        }
        return out;
    }

    test::ServerInstallation server;
    test::TestForm form;
    RecordingDocuments recorded;
    std::vector<ScriptEdits::Edit> written;
};

}  // namespace tessary::writers_testing
