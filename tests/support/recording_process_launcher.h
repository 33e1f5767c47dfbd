#pragma once
// A process launcher for tests: it starts nothing.

#include <string>
#include <vector>

#include "platform/process.h"

namespace tessary {

// Records requests instead of starting anything.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    Handle start(const StartRequest& request, std::string* = nullptr) override {
        started.push_back(request);
        return failNext ? 0 : static_cast<Handle>(started.size());
    }
    bool requestClose(Handle handle) override {
        closed.push_back(handle);
        return true;
    }
    bool findsProgram(const std::string&) const override { return programsFound; }
    std::vector<StartRequest> started;
    std::vector<Handle> closed;
    bool failNext = false;
    bool programsFound = true;  // what findsProgram answers
};

}  // namespace tessary
