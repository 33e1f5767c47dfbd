#pragma once
// A program folder of its own in a temporary folder, the document context over it, and the calls
// a whole save makes to the documents.

#include <functional>
#include <string>
#include <vector>

#include "docs/document_context.h"
#include "docs/key_documents.h"
#include "platform/dialogs.h"
#include "platform/process.h"

namespace tessary::docs_testing {

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::string sourcePath(const std::string& relative);  // below the source tree
std::string readFileBytes(const std::string& path);   // "" when unreadable
void writeFileBytes(const std::string& path, const std::string& bytes);
void makeFolder(const std::string& path);  // with the folders above it
void makeReadOnly(const std::string& path);
// The UTF-16 HTML document (or a single-byte one) as UTF-8 text.
std::string decodedHtml(const std::string& bytes);

// a.b.c.d of the server the context describes.
struct Version {
    int major, minor, release, build;
};
std::function<bool(int, int, int, int)> versionAtLeast(Version v);

// One program folder with its document context, dialogs and launcher.
class ProgramFolder {
public:
    explicit ProgramFolder(Version version = {5, 0, 0, 1}, int conversation = 1);
    const std::string& path() const { return m_folder.path(); }
    // A path below the folder; "/" in `name` separates folders.
    std::string file(const std::string& name) const;
    // The user guide generator's class and PDF library (stand-ins) in PDFFoldwise/.
    void installGenerator() const;
    // Puts a template of tests/docs/fixtures under the name the server version asks for.
    void installTemplate(const std::string& fixtureName) const;
    std::string xml() const { return readFileBytes(context.xmlPath); }
    std::string html() const { return readFileBytes(htmlDocumentPath(context)); }

    ScriptedDialogs dialogs;
    RecordingProcessLauncher launcher;
    DocumentContext context;

private:
    ScratchFolder m_folder;
};

// One call of a save to the documents, so that the same save can run through a writer or through
// the one-call-at-a-time functions.
struct DocumentCall {
    enum Kind {
        DeleteXml,
        CopyTemplate,
        Construct,
        FinishSection,
        EmptySection,
        FinishDocument,
        FinishHtml
    };
    Kind kind = Construct;
    std::string token{};
    std::string keys{};
    std::string menuName{};
    bool first = false;
};

struct MenuSection {
    std::string menuName;
    std::vector<std::pair<std::string, std::string>> actions;  // token, keys as the script has them
};

// The calls of a save: the XML document deleted, the template copied, each grid's section in
// order, then the setup sections as the setup save makes them (ticked items with their digit,
// an empty section when none is), and the end of both documents.
std::vector<DocumentCall> saveCalls(
    const std::vector<MenuSection>& grids,
    const std::vector<std::pair<std::string, std::string>>& setup,
    const std::vector<std::pair<std::string, std::string>>& settings, bool deleteXmlFirst = true);
// A save with a bit of everything: keys with and without quotes and blanks, empty keys, a menu
// with no keys at all, a hand-edited key with & and <, version-dependent labels.
std::vector<DocumentCall> sampleSave();

void runOneByOne(const DocumentContext& context, const std::vector<DocumentCall>& calls);
void runInWriter(KeyDocumentWriter& writer, const DocumentCall& call);
void runBatched(const DocumentContext& context, const std::vector<DocumentCall>& calls);

}  // namespace tessary::docs_testing
