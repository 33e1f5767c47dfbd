#pragma once
// Runs a program as a process of its own and waits for it: its exit status and what it printed.
// Standard input is empty, so a program that waited for an answer would end instead of hanging.

#include <string>
#include <utility>
#include <vector>

namespace tessary::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program could not be started or was killed
    std::string out;  // standard output
    std::string err;  // standard error
};

// `env`: variables set (or, with an empty value, removed) for the program only.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace tessary::test
