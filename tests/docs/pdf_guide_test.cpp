/*
 * Checks how the PDF user guide generator is prepared and started, without running Java: the
 * launcher records each start request and the dialogs record each message. A guide is made either
 * from the XML document of the last save or from a stored one, which is first copied over it. The
 * order of the steps is what the failure tests pin down: the generator's files are looked for, the
 * output folder is made, the stored document is copied, and then the process is started.
 */
#include "docs/pdf_guide.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "docs/docs_fixture.h"
#include "platform/files.h"

namespace tessary {
namespace {

using namespace docs_testing;

class PdfGuide : public ::testing::Test {
protected:
    // The generator's files have to be there before a test begins, since without them nothing is
    // made, copied or started. A test that creates its own ProgramFolder must provide them itself.
    void SetUp() override { app.installGenerator(); }
    ProgramFolder app;
};

TEST_F(PdfGuide, StartsTheGeneratorHiddenInItsFolder) {
    // The empty argument means that no stored document is to be copied and the one from the last
    // save is used.
    GeneratePDFWalletCard(app.context, "");
    ASSERT_EQ(app.launcher.started.size(), 1u);
    const StartRequest& r = app.launcher.started[0];
    const std::string folder = app.file("PDFFoldwise");
    // The class path needs both entries: the folder, where Java finds Foldwise.class, and the
    // library's jar file. They are joined with the platform's separator, a semicolon on Windows
    // and a colon elsewhere.
    EXPECT_EQ(r.argv, (std::vector<std::string>{
                          "java", "-classpath",
                          folder + classPathSeparator() + app.file("PDFFoldwise/itext-1.3.jar"),
                          "Foldwise"}));
    EXPECT_EQ(r.workingFolder, folder);
    EXPECT_EQ(r.style, WindowStyle::Hidden);
    EXPECT_TRUE(folderExists(app.file("PDFFoldwise/PDF")));
    EXPECT_TRUE(app.dialogs.shown.empty());
    // With no document from a save the generator is started all the same.
    EXPECT_FALSE(fileExists(app.context.xmlPath));
}

TEST_F(PdfGuide, EmptyArgumentUsesTheSavedDocumentUnchanged) {
    writeFileBytes(app.context.xmlPath, "<ConversationKeyMap/>\r\n");
    // The output folder is already there, as after an earlier guide, and that must not keep the
    // generator from starting.
    makeFolder(app.file("PDFFoldwise/PDF"));
    GeneratePDFWalletCard(app.context, "");
    EXPECT_EQ(app.xml(), "<ConversationKeyMap/>\r\n");
    EXPECT_EQ(app.launcher.started.size(), 1u);
}

TEST_F(PdfGuide, FolderWithBlanksNeedsNoQuoting) {
    ProgramFolder base;
    const std::string spaced = base.file("Program Files/Tessary Tool");
    const std::string generator = base.file("Program Files/Tessary Tool/PDFFoldwise");
    makeFolder(generator);
    writeFileBytes(generator + "/Foldwise.class", "class");
    writeFileBytes(generator + "/itext-1.3.jar", "jar");
    // The context holds the two paths separately, so both must move to the folder with blanks.
    // With appFolder alone changed, xmlPath would still point into the old folder.
    base.context.appFolder = spaced;
    base.context.xmlPath = xmlKeyMapPath(spaced);
    GeneratePDFWalletCard(base.context, "");
    ASSERT_EQ(base.launcher.started.size(), 1u);
    const StartRequest& r = base.launcher.started[0];
    // Each argument is an element of its own in argv, so a blank in the path cannot split it, and
    // quotes would become part of the path.
    EXPECT_EQ(r.argv[2], generator + classPathSeparator() +
                             base.file("Program Files/Tessary Tool/PDFFoldwise/itext-1.3.jar"));
    EXPECT_EQ(r.argv[2].find('"'), std::string::npos);
    EXPECT_EQ(r.workingFolder, generator);
    EXPECT_TRUE(folderExists(base.file("Program Files/Tessary Tool/PDFFoldwise/PDF")));
}

TEST_F(PdfGuide, MenuCommandsCopyTheirStoredDocument) {
    makeFolder(app.file("XMLShots"));
    for (const StoredKeyMapItem* item = storedKeyMapItemsBegin(); item != storedKeyMapItemsEnd();
         ++item) {
        // Each stored document contains the name of its own menu item, so a command that copied
        // the wrong file is caught by the text it leaves.
        writeFileBytes(app.file(std::string("XMLShots/") + item->fileName),
                       std::string("stored ") + item->menuItem + "\r\n");
    }
    struct Case {
        const char* menuItem;
        const char* file;
    } cases[] = {
        {"mnuWKWStandard", "StandardKeyMap.XML"},    {"mnuWKWOptional1", "Optional1KeyMap.XML"},
        {"mnuWKWAlternateN", "OptionalNKeyMap.XML"}, {"mnuWKWAlternateS", "OptionalSKeyMap.XML"},
        {"mnuWKWAlternateX", "OptionalXKeyMap.XML"},
    };
    for (const auto& c : cases) {
        // Puts other contents in place before each command, so the check shows that the copy
        // replaces an existing document.
        writeFileBytes(app.context.xmlPath, "the last save's document");
        EXPECT_TRUE(GenerateStoredUserGuide(app.context, c.menuItem));
        EXPECT_EQ(app.xml(), std::string("stored ") + c.menuItem + "\r\n") << c.menuItem;
    }
    EXPECT_EQ(app.launcher.started.size(), 5u);
    EXPECT_TRUE(app.dialogs.shown.empty());
    // One letter more than a known item: names are matched whole, an unknown one returns false,
    // and the count of starts stays at 5.
    EXPECT_FALSE(GenerateStoredUserGuide(app.context, "mnuWKWStandards"));
    EXPECT_EQ(app.launcher.started.size(), 5u);
}

// No XMLShots folder is made, so the copy has no source. The generator must then not start, as it
// would make a guide from the last save's document instead of the one asked for.
TEST_F(PdfGuide, MissingStoredDocumentIsReportedAndNothingStarts) {
    writeFileBytes(app.context.xmlPath, "the last save's document");
    GenerateStoredUserGuide(app.context, StoredKeyMap::AlternateS);
    const std::string path = app.file("XMLShots/OptionalSKeyMap.XML");
    EXPECT_EQ(app.dialogs.texts(), std::vector<std::string>{"File not found: " + path});
    EXPECT_TRUE(app.launcher.started.empty());
    EXPECT_EQ(app.xml(), "the last save's document");
    // The output folder is made first, so it exists all the same.
    EXPECT_TRUE(folderExists(app.file("PDFFoldwise/PDF")));
}

// The table's name for this item is StandardKeyMap.XML. Where the file system distinguishes letter
// case, the lower-case file is found only by a search that ignores it.
TEST_F(PdfGuide, StoredDocumentIsFoundWithoutRegardToLetterCase) {
    makeFolder(app.file("XMLShots"));
    writeFileBytes(app.file("XMLShots/standardkeymap.xml"), "stored");
    GenerateStoredUserGuide(app.context, StoredKeyMap::Standard);
    EXPECT_EQ(app.xml(), "stored");
    EXPECT_EQ(app.launcher.started.size(), 1u);
}

TEST_F(PdfGuide, FailuresAreReportedAndTheNextStepStillRuns) {
    // A file where the output folder belongs: the folder cannot be made; the generator is still
    // started, and its failure to start is reported in turn.
    writeFileBytes(app.file("PDFFoldwise/PDF"), "not a folder");
    app.launcher.failNext = true;
    GeneratePDFWalletCard(app.context, "");
    // One message for each failed step, in the order of the steps: first the folder, then the
    // start.
    ASSERT_EQ(app.dialogs.shown.size(), 2u);
    const auto texts = app.dialogs.texts();
    EXPECT_EQ(texts[0].rfind("Error 75 (" + app.file("PDFFoldwise/PDF") + ": ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(") in procedure GeneratePDFWalletCard of Form frmMain"),
              std::string::npos);
    EXPECT_EQ(texts[1].rfind("Error 53 (", 0), 0u) << texts[1];
    // The launcher records a request even when it is told to fail, so 1 means that the start was
    // tried once and not repeated.
    EXPECT_EQ(app.launcher.started.size(), 1u);
}

// Without the generator nothing could make a guide, and Java's complaint would reach nobody: one
// message names the folder it belongs in, for a save and for a menu command alike, and nothing
// is started, made or copied.
TEST_F(PdfGuide, AGeneratorNotInstalledIsNamedWithItsFolder) {
    struct Case {
        const char* what;
        const char* removed;  // below PDFFoldwise/; "" : the whole folder
        bool fromMenu;
    } cases[] = {
        {"no generator folder", "", false},
        {"no generator class", "Foldwise.class", false},
        {"no PDF library", "itext-1.3.jar", false},
        {"menu command without generator", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.installGenerator();
        // An empty `removed` stands for the generator's whole folder; otherwise it is one file in
        // it, for example PDFFoldwise/Foldwise.class.
        const std::string removed =
            *c.removed ? std::string("PDFFoldwise/") + c.removed : std::string("PDFFoldwise");
        std::filesystem::remove_all(folder.file(removed));
        makeFolder(folder.file("XMLShots"));
        // The stored document is present, so in the menu case the missing generator is the only
        // thing that can stop the command.
        writeFileBytes(folder.file("XMLShots/StandardKeyMap.XML"), "stored");
        writeFileBytes(folder.context.xmlPath, "the last save's document");

        if (c.fromMenu) {
            GenerateStoredUserGuide(folder.context, StoredKeyMap::Standard);
        } else {
            GeneratePDFWalletCard(folder.context, "");
        }

        // The text is the same whichever piece is missing: it names both files and the folder, and
        // it appears once.
        EXPECT_EQ(folder.dialogs.texts(),
                  std::vector<std::string>{
                      "The PDF user guide generator is not installed: Foldwise.class and "
                      "itext-1.3.jar belong in " +
                      folder.file("PDFFoldwise")});
        EXPECT_TRUE(folder.launcher.started.empty());
        // The check for the generator comes before the output folder is made, whereas a missing
        // stored document is noticed only after that step.
        EXPECT_FALSE(folderExists(folder.file("PDFFoldwise/PDF")));
        EXPECT_EQ(folder.xml(), "the last save's document");
    }
}

TEST_F(PdfGuide, CopyOverAReadOnlyDocumentIsReported) {
    makeFolder(app.file("XMLShots"));
    writeFileBytes(app.file("XMLShots/StandardKeyMap.XML"), "stored");
    writeFileBytes(app.context.xmlPath, "kept");
    makeReadOnly(app.context.xmlPath);
    GenerateStoredUserGuide(app.context, StoredKeyMap::Standard);
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    const std::string text = app.dialogs.texts()[0];
    EXPECT_EQ(text.rfind("Error 75 (" + app.context.xmlPath + ": ", 0), 0u) << text;
    // The command was GenerateStoredUserGuide, but the message names GeneratePDFWalletCard, the
    // procedure in which the copy is made.
    EXPECT_NE(text.find("read-only) in procedure GeneratePDFWalletCard of Form frmMain"),
              std::string::npos)
        << text;
    EXPECT_EQ(app.xml(), "kept");
    // A copy that cannot be written is reported and the start still follows, with the kept
    // document in place. A missing stored document, in contrast, ends the command.
    EXPECT_EQ(app.launcher.started.size(), 1u);
}

}  // namespace
}  // namespace tessary
