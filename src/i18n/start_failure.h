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

// "The program to open it could not show it: <program> (<exit code>)", for an opener that started
// and then ended with a failure.
std::string openerEndReason(const std::string& program, int exitCode);

// Whether `program` is the desktop's opener and tells by its exit code whether it showed the file:
// then it is worth watching.
bool openerExitTells(const std::string& program);
// Whether a program that was started to show a file and ended with `exitCode` failed at it. Only
// the desktop's opener says so by its exit code, and only where the platform's opener does.
bool openerFailed(const std::string& program, int exitCode);

}  // namespace tessary
