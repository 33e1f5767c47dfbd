#pragma once
// A program lifetime for tests: the program goes on running.

#include "host/program_lifetime.h"

namespace tessary {

// Records the calls instead of ending anything.
class RecordingProgramLifetime : public ProgramLifetime {
public:
    void closeHelpWindow() override { ++helpWindowCloses; }
    void endProgram() override { ++ends; }
    bool ended() const { return ends > 0; }

    int helpWindowCloses = 0;
    int ends = 0;
};

}  // namespace tessary
