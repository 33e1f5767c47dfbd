#pragma once
// Whether a save would change what the server reads: the bytes it would write against the bytes
// on disk. The value of a "#CRC" line is left out: it is seeded by the time of the stamp, and the
// machine that compares (a dry run, a Windows server without the checksum component) may not
// stamp as the save does, so a checksum line counts as equal to any checksum line.

#include <string>

namespace tessary {

struct SaveReview;

// Whether a checksum line ("#CRC" first, blanks before it and any letter case) stands against a
// checksum line wherever the two differ; line ends count, so a script whose line ends the save
// would change is not the same.
bool sameScriptContent(const std::string& onDisk, const std::string& written);

// Whether every script of the review would keep its content: a save would change nothing.
bool saveChangesNothing(const SaveReview& review);

}  // namespace tessary
