#pragma once
// Message boxes as a service: the window program shows real ones, tests script the answers.

#include <string>

namespace tessary {

inline constexpr const char* kApplicationTitle = "Tessary";

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button.
    virtual void inform(const std::string& text, const std::string& title = kApplicationTitle) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(const std::string& text, const std::string& title = kApplicationTitle) = 0;
};

}  // namespace tessary
