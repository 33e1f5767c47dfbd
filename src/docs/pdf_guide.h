#pragma once
// The PDF user guide: an external Java generator in the program folder's "PDFFoldwise" folder
// turns the key map XML document into a printable guide for subscribers. We only prepare its input
// and folders and start it; we neither wait for it nor look at what it makes.

#include <string>
#include <string_view>

#include "docs/document_context.h"
#include "platform/process.h"

namespace tessary {

// The stored documents of the server's predefined conversations, one per item of the
// "Generate User Guide PDF" menu.
enum class StoredKeyMap { Standard, Optional1, AlternateN, AlternateS, AlternateX };

struct StoredKeyMapItem {
    StoredKeyMap id;
    const char* menuItem;  // the menu item's name
    const char* caption;   // its English caption, the same in every language
    const char* fileName;  // below the program folder's "XMLShots" folder
};
const StoredKeyMapItem& storedKeyMapItem(StoredKeyMap id);
// The item of a menu item name; nullptr for a name that is none of them.
const StoredKeyMapItem* storedKeyMapItem(std::string_view menuItem);
const StoredKeyMapItem* storedKeyMapItemsBegin();
const StoredKeyMapItem* storedKeyMapItemsEnd();
std::string storedKeyMapPath(const std::string& appFolder, StoredKeyMap id);

// java -classpath "<A>/PDFFoldwise<sep><A>/PDFFoldwise/itext-1.3.jar" Foldwise, as an argument
// vector (so a folder with blanks needs no quoting), started hidden in the generator's folder.
StartRequest pdfGeneratorRequest(const std::string& appFolder);

// The generator's class and its PDF library are in the generator folder.
bool pdfGeneratorInstalled(const std::string& appFolder);

// When the generator is not installed, says so, naming its folder, and does nothing else.
// Otherwise makes sure the output folder exists, copies `xmlFile` (when given) over the key map
// XML document and starts the generator on it. An empty `xmlFile` uses the document of the last
// save as it is. A missing `xmlFile` is reported ("File not found: " and the path) and nothing
// starts. Other failures are reported and the next step still runs.
void GeneratePDFWalletCard(const DocumentContext& context, const std::string& xmlFile);

// The menu commands: the guide of a predefined conversation from its stored document.
void GenerateStoredUserGuide(const DocumentContext& context, StoredKeyMap id);
// By menu item name; false (and nothing done) for a name that is no such item.
bool GenerateStoredUserGuide(const DocumentContext& context, std::string_view menuItem);

}  // namespace tessary
