#pragma once
// Files and folders. Paths are UTF-8; on Linux they use "/" where the server writes "\".

#include <string>
#include <vector>

#include "platform/profile.h"  // WriteResult

namespace tessary {

// The platform's folder separator as text ("/" on Linux, "\" on Windows).
const std::string& pathSeparator();
// a + separator + b, without doubling a separator that a already ends with.
std::string joinPath(const std::string& folder, const std::string& name);
std::string fileNamePart(const std::string& path);
std::string folderPart(const std::string& path);

// A file the system names (script, template, library, help file) as the Windows host finds it: the
// exact path when it exists, else the one entry of its folder whose name matches without regard to
// letter case. Empty when there is none.
std::string resolvePath(const std::string& path);
bool fileExists(const std::string& path);    // a regular file, by the rule above
bool folderExists(const std::string& path);  // a folder, by the rule above

// Names (not paths) of the regular files of a folder, in the platform's enumeration order.
std::vector<std::string> listFolder(const std::string& folder);

WriteResult copyFile(const std::string& from, const std::string& to);  // overwrites
WriteResult deleteFile(const std::string& path);                       // forced; missing is fine
WriteResult createFolder(const std::string& path);                     // existing is fine

// Whole files as bytes. readBytes fails (ok false) when the file cannot be read.
WriteResult readBytes(const std::string& path, std::string& bytes);
// Replaces the file crash-safely: a temporary file in the same folder, flushed, renamed over the
// old one, the folder flushed; the old file's permissions are kept. A read-only file is refused.
// On any failure the temporary file is removed and the old file stays as it was.
WriteResult replaceFile(const std::string& path, const std::string& bytes);

// Text in the machine's single-byte code page (Windows-1252 on Linux) <-> UTF-8.
std::string singleByteToUtf8(const std::string& bytes);
std::string utf8ToSingleByte(const std::string& text);  // unmappable characters become "?"
// UTF-16LE with a byte-order mark <-> UTF-8.
std::string utf8ToUtf16LeWithBom(const std::string& text);
std::string utf16LeToUtf8(const std::string& bytes);  // a leading byte-order mark is dropped

// The running program: its folder and its file name without extension ("Tessary").
std::string programFolder();
std::string programFileName();

}  // namespace tessary
