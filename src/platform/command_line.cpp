#include "platform/process.h"

namespace tessary {

namespace {

bool needsQuotes(const std::string& arg) {
    return arg.empty() || arg.find_first_of(" \t\n\v\",;") != std::string::npos;
}

void appendQuoted(std::string& line, const std::string& arg) {
    if (!needsQuotes(arg)) {
        line += arg;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each one is doubled and the
        // quote escaped.
        if (c == '"') {
            line.append(backslashes * 2 + 1, '\\');
        } else {
            line.append(backslashes, '\\');
        }
        backslashes = 0;
        line += c;
    }
    // The closing quote follows them too.
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace

std::string windowsCommandLine(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].find('"') != std::string::npos) {
        return "";
    }
    std::string line;
    const std::string& program = argv[0];
    if (program.empty() || program.find_first_of(" \t") != std::string::npos) {
        line = '"' + program + '"';
    } else {
        line = program;
    }
    for (std::size_t i = 1; i < argv.size(); ++i) {
        line += ' ';
        appendQuoted(line, argv[i]);
    }
    return line;
}

}  // namespace tessary
