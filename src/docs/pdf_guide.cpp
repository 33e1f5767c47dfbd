/*
 * Makes PDF user guides by starting a Java program hidden, after checking that its files are
 * there, creating its output folder and, when an XML file is given, copying that over the key map
 * document. A fixed table ties ids and menu item names to XML files in the XMLShots folder; both
 * GenerateStoredUserGuide functions find an entry there and have its path handed to
 * GeneratePDFWalletCard. Problems are told through the context and not returned to the caller.
 */
#include "docs/pdf_guide.h"

#include <iterator>

#include "i18n/string_ids.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

constexpr const char* kProcedure = "GeneratePDFWalletCard";

// clang-format off
constexpr StoredKeyMapItem kStoredKeyMaps[] = {
    {StoredKeyMap::Standard,   "mnuWKWStandard",   "Standard Conversation",        "StandardKeyMap.XML"},
    {StoredKeyMap::Optional1,  "mnuWKWOptional1",  "Optional Conversation 1",      "Optional1KeyMap.XML"},
    {StoredKeyMap::AlternateN, "mnuWKWAlternateN", "Alternate Keypad Mapping (N)", "OptionalNKeyMap.XML"},
    {StoredKeyMap::AlternateS, "mnuWKWAlternateS", "Alternate Keypad Mapping (S)", "OptionalSKeyMap.XML"},
    {StoredKeyMap::AlternateX, "mnuWKWAlternateX", "Alternate Keypad Mapping (X)", "OptionalXKeyMap.XML"},
};
// clang-format on

constexpr const char* kGeneratorClass = "Foldwise.class";
constexpr const char* kPdfLibrary = "itext-1.3.jar";

std::string generatorFolder(const std::string& appFolder) {
    return appFolder + pathSeparator() + "PDFFoldwise";
}

}  // namespace

const StoredKeyMapItem* storedKeyMapItemsBegin() {
    return std::begin(kStoredKeyMaps);
}
const StoredKeyMapItem* storedKeyMapItemsEnd() {
    return std::end(kStoredKeyMaps);
}

const StoredKeyMapItem& storedKeyMapItem(StoredKeyMap id) {
    for (const auto& item : kStoredKeyMaps) {
        if (item.id == id) {
            return item;
        }
    }
    // An id that is not in the table gives the first entry, so there is a valid reference for any
    // id. Standard has to stay first to remain that fallback.
    return kStoredKeyMaps[0];
}

// The name must match exactly, letter case included. Unlike the search by id, a miss gives
// nullptr, which the caller must test for.
const StoredKeyMapItem* storedKeyMapItem(std::string_view menuItem) {
    for (const auto& item : kStoredKeyMaps) {
        if (menuItem == item.menuItem) {
            return &item;
        }
    }
    return nullptr;
}

std::string storedKeyMapPath(const std::string& appFolder, StoredKeyMap id) {
    return appFolder + pathSeparator() + "XMLShots" + pathSeparator() +
           storedKeyMapItem(id).fileName;
}

StartRequest pdfGeneratorRequest(const std::string& appFolder) {
    const std::string folder = generatorFolder(appFolder);
    StartRequest request;
    // The class path has two entries: the folder that holds Foldwise.class and the library inside
    // it. Java resolves relative entries from its working folder, which is changed below, so
    // appFolder has to be absolute.
    request.argv = {"java", "-classpath",
                    folder + classPathSeparator() + folder + pathSeparator() + kPdfLibrary,
                    "Foldwise"};
    // The generator finds its files relative to its own folder. It gets that folder as its
    // working folder; our own current folder stays as it is.
    request.workingFolder = folder;
    request.style = WindowStyle::Hidden;
    return request;
}

bool pdfGeneratorInstalled(const std::string& appFolder) {
    // Tests for the two files the class path is there to supply. Whether java itself can be run
    // shows only when it is started.
    const std::string folder = generatorFolder(appFolder);
    return fileExists(joinPath(folder, kGeneratorClass)) &&
           fileExists(joinPath(folder, kPdfLibrary));
}

void GeneratePDFWalletCard(const DocumentContext& context, const std::string& xmlFile) {
    // The generator is not ours and often not installed; Java would fail to find it where
    // nobody sees it, so the administrator learns here where it belongs.
    if (!pdfGeneratorInstalled(context.appFolder)) {
        context.inform(context.text(ids::kGeneratorMissing) + generatorFolder(context.appFolder));
        return;
    }
    const std::string outputFolder = generatorFolder(context.appFolder) + pathSeparator() + "PDF";
    if (!folderExists(outputFolder)) {
        if (WriteResult r = createFolder(*context.files, outputFolder); !r) {
            context.reportFailure(failures::PathFileAccessError, r.named(outputFolder).text(),
                                  kProcedure);
        }
    }
    // An empty xmlFile means that the key map document already in place is used.
    if (!xmlFile.empty()) {
        if (!fileExists(xmlFile)) {
            context.inform("File not found: " + xmlFile);
            return;
        }
        const std::string target =
            context.xmlPath.empty() ? xmlKeyMapPath(context.appFolder) : context.xmlPath;
        if (WriteResult r = copyFile(*context.files, xmlFile, target); !r) {
            context.reportFailure(failures::PathFileAccessError, r.named(target).text(),
                                  kProcedure);
        }
    }
    if (!context.launcher) {
        context.reportFailure(failures::FileNotFound, "no program launcher", kProcedure);
        return;
    }
    std::string error;
    // A result of 0 counts as not started; `error` may still be empty then, hence the fallback
    // text.
    if (context.launcher->start(pdfGeneratorRequest(context.appFolder), &error) == 0) {
        context.reportFailure(failures::FileNotFound,
                              error.empty() ? std::string("File not found") : error, kProcedure);
    }
}

void GenerateStoredUserGuide(const DocumentContext& context, StoredKeyMap id) {
    GeneratePDFWalletCard(context, storedKeyMapPath(context.appFolder, id));
}

// True says that the menu item names a stored key map, not that a guide was made: failures further
// down are reported but do not change the result.
bool GenerateStoredUserGuide(const DocumentContext& context, std::string_view menuItem) {
    const StoredKeyMapItem* item = storedKeyMapItem(menuItem);
    if (!item) {
        return false;
    }
    GenerateStoredUserGuide(context, item->id);
    return true;
}

}  // namespace tessary
