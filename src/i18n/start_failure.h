#pragma once
// Why a program that was to show a file to the administrator did not start, in the current
// language: there is no such program, or it would not run.

#include <string>

namespace tessary {

class ProcessLauncher;

// "No program to open it was found: <program>" when the launcher cannot find the program, else
// "The program to open it failed to start: <program> (<error>)".
std::string startFailureReason(const ProcessLauncher& launcher, const std::string& program,
                               const std::string& error);

}  // namespace tessary
