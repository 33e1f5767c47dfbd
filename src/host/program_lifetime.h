#pragma once
// Ending the program is a service of the program: the window program ends its process, tests
// record that it would have ended.

namespace tessary {

class ProgramLifetime {
public:
    virtual ~ProgramLifetime() = default;
    // Closes the help viewer if it is open and gives it time to shut down.
    virtual void closeHelpWindow() = 0;
    // Ends the program at once: no window close events run, nothing asks again.
    virtual void endProgram() = 0;
};

}  // namespace tessary
