#pragma once
// An HTML Help viewer for tests: it opens no window.

#include <cstdint>
#include <string>
#include <vector>

#include "i18n/html_help.h"

namespace tessary {

// Records the calls and answers with window numbers 100, 101, ... (or 0 while `failNext`).
class RecordingHtmlHelpViewer : public HtmlHelpViewer {
public:
    struct Request {
        Window owner;
        std::string file;
        unsigned command;
        std::uintptr_t argument;
    };

    Window htmlHelp(Window owner, const std::string& file, unsigned command,
                    std::uintptr_t argument) override {
        requests.push_back({owner, file, command, argument});
        return failNext ? 0 : static_cast<Window>(99 + requests.size());
    }
    bool closeWindow(Window window) override {
        closed.push_back(window);
        return true;
    }

    std::vector<Request> requests;
    std::vector<Window> closed;
    bool failNext = false;
};

}  // namespace tessary
