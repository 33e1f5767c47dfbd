#pragma once
// The "#CRC" line of a conversation script: the server accepts a script only when that line holds
// the value its checksum component gives for the file, so every save stamps the scripts it wrote.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"  // WriteResult
#include "platform/text_changes.h"

namespace tessary {

class Clock;
class Dialogs;
class FileSystem;
class ScriptChecksum;

// Attempts made before a script is stamped with 0.
inline constexpr int kChecksumAttempts = 6;

// The seed of one checksum request: the UTC time to the second, folded into 31 bits.
std::int32_t checksumSeed(std::chrono::system_clock::time_point utc);

// The checksum of the file, asked for up to six times, each time with a fresh seed; failures of
// the component count as no value. 0 for an empty path, a missing file or six failures.
std::int32_t lGetScriptChecksum(const std::string& path, ScriptChecksum& checksum,
                                const Clock& clock);

// The content with every line whose text, blanks at both ends removed, begins with "#CRC" (any
// letter case) replaced by "#CRC " + checksumText, and every line ended by CR LF (a missing final
// line end is added). Lines end at CR LF, LF or a lone CR.
std::string stampChecksumLines(const std::string& bytes, const std::string& checksumText);
// The same into `out`, which must not be `bytes`.
void stampChecksumLines(const std::string& bytes, const std::string& checksumText,
                        std::string& out);
// The same in `bytes` itself, so that a large script is not held twice while it is stamped.
void stampChecksumLinesInPlace(std::string& bytes, const std::string& checksumText);

// What the stamp changes, for a text held as its changes from another.
std::vector<TextChange> checksumStampChanges(const std::string& bytes,
                                             const std::string& checksumText);

// Whether the two contents are the same once both are stamped with one value, compared where they
// stand instead of in stamped copies.
bool sameOnceStamped(std::string_view a, std::string_view b);

// The new content of the script at `path` (`bytes`) with its checksum lines stamped in place,
// before anything is written to the script itself: the component is given the bytes,
// or, when it needs a file, a temporary file beside the script that is removed again (the
// checksum leaves the "#CRC" lines out, so the value holds for the stamped bytes). Asked as
// lGetScriptChecksum asks; 0 after six failures. Fails only when the temporary file cannot be
// written (through `fs`).
WriteResult stampNewScript(FileSystem& fs, const std::string& path, std::string& bytes,
                           ScriptChecksum& checksum, const Clock& clock);

// Rewrites the file's checksum lines, crash-safely. Nothing when the text or the path is empty or
// the file does not exist. A file that cannot be read or written is reported ("(error):" ... in
// procedure UpdateChecksumForFile) and left as it was; false then.
bool UpdateChecksumForFile(Dialogs& dialogs, const std::string& checksumText,
                           const std::string& filePath);

}  // namespace tessary
