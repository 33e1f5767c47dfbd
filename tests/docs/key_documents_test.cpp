/*
 * Runs the calls of a save against a temporary program folder and checks the files and messages
 * they leave. The HTML document begins as a copy of the template, whose placeholders later calls
 * replace, while the XML document grows by appending. Calls go either through a KeyDocumentWriter,
 * which holds changes until flush() or its destruction, or through free functions that write at
 * once; both ways must leave the same bytes. The order matters: the template is copied before keys
 * are passed, a section is finished after its entries, and both documents are ended last.
 */
#include <gtest/gtest.h>

#include "docs/docs_fixture.h"
#include "docs/key_documents.h"
#include "platform/files.h"

namespace tessary {
namespace {

using namespace docs_testing;

// Compares with tests/docs/expected/<name>; on a difference the actual bytes are left in the
// test's working folder as actual-<name>, to look at or to take over after checking them.
void expectBytes(const std::string& actual, const std::string& name) {
    // An unreadable file gives "", so a missing expected file shows up as a difference with
    // "expected 0" bytes. It would go unnoticed only if the actual document were empty too.
    const std::string expected = readFileBytes(sourcePath("tests/docs/expected/" + name));
    if (actual != expected) {
        writeFileBytes("actual-" + name, actual);
    }
    // Comparing inside EXPECT_TRUE keeps gtest from printing both documents, one of which can be
    // UTF-16; the sizes and the file name are reported instead.
    EXPECT_TRUE(actual == expected) << name << " differs (" << actual.size() << " bytes, expected "
                                    << expected.size() << "); see actual-" << name;
}

// Returns a std::string so that a literal can be joined to it with +, as the expected template
// names need.
std::string sep() {
    return pathSeparator();
}

const std::string kTemplateMissing =
    "The Blank_Map_Template.HTM file cannot be found in the installation directory - please "
    "reinstall the Tessary tool";

// gtest builds a new fixture object for each test, so every test starts with its own folder,
// context and message list. Tests that need another version or conversation, or a fresh folder per
// case, create their own ProgramFolder.
class KeyDocuments : public ::testing::Test {
protected:
    ProgramFolder app;  // a 5.0.0.1 host, the first custom conversation
    // Reads the template from the source tree and not from the program folder, so comparing
    // app.html() with it shows that the copy is exact and was not rewritten afterwards.
    std::string templateBytes() const {
        return readFileBytes(sourcePath("tests/docs/fixtures/placeholders.htm"));
    }
};

// Sets the reference for a complete save. The same two expected files serve the one-call-at-a-time
// test, and the XML one also serves the tests with the HTML box off, so a change of format shows
// in all of them.
TEST_F(KeyDocuments, BothDocumentsOfAWholeSave) {
    app.installTemplate("placeholders.htm");
    runBatched(app.context, sampleSave());
    expectBytes(app.xml(), "sample_save.XML");
    expectBytes(app.html(), "sample_save.HTM");
    EXPECT_TRUE(app.dialogs.shown.empty());
}

// Here each call must pick up the documents from disk as the call before left them, including the
// HTML document after its switch to UTF-16. Comparing with the files of the batched test ties both
// ways to the same result.
TEST_F(KeyDocuments, OneCallAtATimeLeavesTheSameFiles) {
    app.installTemplate("placeholders.htm");
    runOneByOne(app.context, sampleSave());
    expectBytes(app.xml(), "sample_save.XML");
    expectBytes(app.html(), "sample_save.HTM");
}

TEST_F(KeyDocuments, HtmlBoxOffWritesTheXmlAndLeavesTheTemplateCopy) {
    // Only the PDF box is ticked: documents are wanted, the HTML document is not filled in.
    app.context.generateHelp = false;
    app.installTemplate("placeholders.htm");
    runBatched(app.context, sampleSave());
    expectBytes(app.xml(), "sample_save.XML");
    // Equal bytes also prove that the copy was not converted to UTF-16, which the first
    // substitution would have done.
    EXPECT_EQ(app.html(), templateBytes());
}

// Both documents are given old contents first. Their absence at the end therefore shows that they
// were deleted and that no later call of the save created them again.
TEST_F(KeyDocuments, MissingTemplateIsReportedAndNoDocumentIsWritten) {
    writeFileBytes(app.context.xmlPath, "old");
    writeFileBytes(app.file("Conversation Key Mappings.HTM"), "old");
    // Another template than the one the version asks for does not help.
    writeFileBytes(app.file("Blank_Map_Template.htm"), "<p>%MENU_NEW%</p>");
    runBatched(app.context, sampleSave());
    // The list must hold exactly one message: the many calls that follow the failed copy must not
    // repeat the report.
    EXPECT_EQ(app.dialogs.texts(), std::vector<std::string>{kTemplateMissing});
    EXPECT_FALSE(fileExists(app.context.xmlPath));
    EXPECT_FALSE(fileExists(htmlDocumentPath(app.context)));
}

TEST_F(KeyDocuments, TemplateNameFollowsTheHostVersion) {
    struct Case {
        Version version;
        std::string name;
    } cases[] = {
        {{4, 0, 4, 101}, sep() + "Blank_Map_TemplatePre42.htm"},
        {{4, 2, 0, 37}, sep() + "Blank_Map_TemplatePre42.htm"},
        {{4, 2, 0, 38}, sep() + "Blank_Map_Template.htm"},
        {{5, 0, 0, 0}, sep() + "Blank_Map_Template.htm"},
        {{5, 0, 0, 1}, sep() + "Blank_Map_Template_50.htm"},
        {{7, 0, 0, 1}, sep() + "Blank_Map_Template_50.htm"},
    };
    for (const auto& c : cases) {
        DocumentContext context;
        context.versionAtLeast = versionAtLeast(c.version);
        EXPECT_EQ(htmlTemplateName(context), c.name) << c.version.major << "." << c.version.build;
    }
    // Like the template names, this one begins with the separator, so it can be appended directly
    // to a folder path.
    EXPECT_EQ(strHelpFileName(), sep() + "Conversation Key Mappings.HTM");
}

TEST_F(KeyDocuments, TemplateIsFoundWithoutRegardToLetterCase) {
    writeFileBytes(app.file("BLANK_MAP_TEMPLATE_50.HTM"), templateBytes());
    CopyHTMLTemplate(app.context);
    EXPECT_TRUE(app.dialogs.shown.empty());
    EXPECT_EQ(app.html(), templateBytes());
}

TEST_F(KeyDocuments, FirstSubstitutionSwitchesTheDocumentToUtf16) {
    app.installTemplate("placeholders.htm");
    CopyHTMLTemplate(app.context);
    EXPECT_EQ(app.html(), templateBytes());
    // No placeholder of this action: the document stays the single-byte copy, the conversation
    // name unfilled, although the call found "%CONV_NAME%".
    ConstructKeyDocument(app.context, "MENU_FOLLOW_ME_HOME", " \"9\"", "Main Menu", true);
    EXPECT_EQ(app.html(), templateBytes());

    // The first argument set with a placeholder in the template. This one call fills in its keys
    // and the conversation name and rewrites the document as UTF-16, although it is not marked as
    // the first of its menu.
    ConstructKeyDocument(app.context, "MENU_SEND", " \"2\"", "Main Menu", false);
    const std::string bytes = app.html();
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16. A later call can tell the rewritten
    // document from the single-byte template by it.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::string text = utf16LeToUtf8(bytes);
    EXPECT_EQ(text.find("%CONV_NAME%"), std::string::npos);
    // The heading has characters outside ASCII, so it comes out right only if the single-byte
    // template was converted and not merely widened or copied.
    EXPECT_NE(text.find("<h1>Tessary \u20ac caf\u00e9</h1>"), std::string::npos);
    EXPECT_NE(text.find("send: 2</p>"), std::string::npos);

    // A later call reads the UTF-16 form back and goes on from it.
    ConstructKeyDocument(app.context, "MENU_NEW", " \"1\"", "Main Menu", false);
    const std::string later = utf16LeToUtf8(app.html());
    // One call replaces all three places where the template has this token, not just the first.
    EXPECT_NE(later.find("new: 1 again 1 and 1</p>"), std::string::npos);
    EXPECT_NE(later.find("<h1>Tessary \u20ac caf\u00e9</h1>"), std::string::npos);
}

// The two documents name the conversation differently: for number 1 the XML has "Tessary 1" but
// the HTML plain "Tessary", while 2 and 3 carry their number in both.
TEST_F(KeyDocuments, PlaceholdersAndTheConversationName) {
    struct Case {
        int conversation;
        const char* xmlName;
        const char* htmlName;
    } cases[] = {
        {1, "conversationName = \"Tessary 1\"", "<title>Tessary key map</title>"},
        {2, "conversationName = \"Tessary 2\"", "<title>Tessary 2 key map</title>"},
        {3, "conversationName = \"Tessary 3\"", "<title>Tessary 3 key map</title>"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder({5, 0, 0, 1}, c.conversation);
        folder.installTemplate("placeholders.htm");
        runBatched(folder.context, sampleSave());
        const std::string html = decodedHtml(folder.html());
        EXPECT_NE(folder.xml().find(c.xmlName), std::string::npos) << c.conversation;
        EXPECT_NE(html.find(c.htmlName), std::string::npos) << c.conversation;
        // Only the capitals are the conversation name; a token is found in any letter case.
        EXPECT_NE(html.find("<p>%conv_name% and %Conv_Name% stay as they are</p>"),
                  std::string::npos);
        EXPECT_NE(html.find("new: 1 again 1 and 1</p>"), std::string::npos);
        EXPECT_NE(html.find("header pause 8, body pause 5</p>"), std::string::npos);
        // The placeholder on this line gets no keys from the save, so it must end up as nothing,
        // with the blank before it kept.
        EXPECT_NE(html.find("<p>never passed </p>"), std::string::npos);
    }
}

// Both values, a quoted empty string and plain blanks, clean down to "". The first call still
// opens the section because its last argument is true, but neither call adds a Mapping.
TEST_F(KeyDocuments, EmptyKeysOpenTheSectionButLeaveNoEntry) {
    app.installTemplate("placeholders.htm");
    KeyDocumentWriter writer(app.context);
    writer.CopyHTMLTemplate();
    writer.ConstructKeyDocument("MENU_HELP", " \"\"", "Main Menu", true);
    writer.ConstructKeyDocument("MENU_EXIT", "   ", "Main Menu", false);
    writer.FinishXMLMappingSection();
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(app.xml(),
              "<ConversationKeyMap conversationName = \"Tessary 1\" product= \"Orlune\" version= "
              "\"5.0(0.1)\">\r\n"
              "<KeyMapping>\r\n"
              "     <MenuName>Main Menu</MenuName>\r\n"
              "     <Mappings>\r\n"
              "     </Mappings>\r\n"
              "</KeyMapping>\r\n");
    EXPECT_NE(decodedHtml(app.html()).find("help: []"), std::string::npos);
}

// Cleaning drops every double quote and trims the outer blanks before escaping. So " "1"2" "
// becomes 12, and 1&<2> becomes 1&amp;&lt;2&gt; in both documents. The apostrophe differs: it
// stays in the XML text but turns into &#39; in the HTML.
TEST_F(KeyDocuments, KeyValuesAreCleanedAndEscaped) {
    struct Case {
        const char* keys;
        const char* xmlKeys;
        const char* htmlKeys;
    } cases[] = {
        {" \"7\"", "<Keys>7</Keys>", "send: 7</p>"},
        {"\"12\"", "<Keys>12</Keys>", "send: 12</p>"},
        {"  *#  ", "<Keys>*#</Keys>", "send: *#</p>"},
        {" \"1\"2\" ", "<Keys>12</Keys>", "send: 12</p>"},
        // A hand-edited script can hold anything; it can no longer break either document.
        {" \"1&<2>\"", "<Keys>1&amp;&lt;2&gt;</Keys>", "send: 1&amp;&lt;2&gt;</p>"},
        {" \"'3'\"", "<Keys>'3'</Keys>", "send: &#39;3&#39;</p>"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, because the placeholder is gone once keys have replaced it
        // and a second value would find nothing to fill.
        ProgramFolder folder;
        folder.installTemplate("placeholders.htm");
        CopyHTMLTemplate(folder.context);
        ConstructKeyDocument(folder.context, "MENU_SEND", c.keys, "Main Menu", true);
        // Searching with the indent and the line end around the element makes sure that the entry
        // stands on a line of its own in the expected layout.
        EXPECT_NE(folder.xml().find(std::string("               ") + c.xmlKeys + "\r\n"),
                  std::string::npos)
            << c.keys;
        EXPECT_NE(decodedHtml(folder.html()).find(c.htmlKeys), std::string::npos) << c.keys;
    }
}

TEST_F(KeyDocuments, HeaderNamesTheEditionAndEscapesTheVersionText) {
    app.installTemplate("placeholders.htm");
    app.context.isSarvik = true;
    app.context.versionText = "4.0(4.101) \"beta\" & <test>";
    CopyHTMLTemplate(app.context);
    ConstructKeyDocument(app.context, "MENU_NEW", "1", "Main Menu", true);
    EXPECT_EQ(app.xml().substr(0, app.xml().find("\r\n")),
              "<ConversationKeyMap conversationName = \"Tessary 1\" product= \"Sarvik\" version= "
              "\"4.0(4.101) &quot;beta&quot; &amp; &lt;test&gt;\">");
}

// At the end of a save no placeholder of an action is left for the subscriber to read: one for
// which no call came (an option not ticked, an action this server has not) is cleared as for an
// action without keys, the conversation name filled in with it. Other names are the template
// maker's and stay, and a document with none of ours is left as it was copied.
TEST_F(KeyDocuments, PlaceholdersNoCallFilledAreClearedAtTheEnd) {
    // In "none passed" the template lacks the token of the one call made, so the clearing at the
    // end has to fill in the conversation name and switch to UTF-16 by itself. In "side by side" a
    // stray percent sign must not spoil the match: %%MENU_EXIT% and %MENU_EXIT%% each leave a
    // single %.
    struct Case {
        const char* what;
        std::string templ;
        std::string expected;  // the document's text; "" : the template's bytes, unchanged
    } cases[] = {
        {"passed and not passed",
         "<p>%CONV_NAME%: [%MENU_NEW%] [%MESSAGE_SETTINGS_FAX%] [%menu_follow_me_here%]</p>",
         "<p>Tessary: [1] [] []</p>"},
        {"none passed", "<p>%CONV_NAME% [%MSGMENU_TRANSCRIBE%]</p>", "<p>Tessary []</p>"},
        {"side by side", "<p>[%MENU_EXIT%%MENU_REPEAT%] [%%MENU_EXIT%] [%MENU_EXIT%%]</p>",
         "<p>[] [%] [%]</p>"},
        {"unknown names stay", "<p>%NOT_AN_ACTION% %conv_name% 50% %MENU_NEW %</p>", ""},
        {"unknown beside a cleared one", "<p>%NOT_AN_ACTION%%MENU_EXIT% 5%%MENU_EXIT%</p>",
         "<p>%NOT_AN_ACTION% 5%</p>"},
    };
    for (const auto& c : cases) {
        for (bool oneByOne : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (oneByOne ? ", one call at a time" : ""));
            ProgramFolder folder;
            // The template name brings its own leading separator, so nothing is put between it and
            // the folder.
            writeFileBytes(folder.path() + htmlTemplateName(folder.context), c.templ);
            // No DeleteXml is needed, since the folder is new. FinishHtml comes last because it
            // clears what is left: run before Construct, it would empty %MENU_NEW% before its key
            // arrived.
            const std::vector<DocumentCall> calls = {
                {DocumentCall::CopyTemplate},
                {DocumentCall::Construct, c.expected.empty() ? "MENU_SEND" : "MENU_NEW", " \"1\"",
                 "Main Menu", true},
                {DocumentCall::FinishSection},
                {DocumentCall::FinishDocument},
                {DocumentCall::FinishHtml},
            };
            oneByOne ? runOneByOne(folder.context, calls) : runBatched(folder.context, calls);
            if (c.expected.empty()) {
                EXPECT_EQ(folder.html(), c.templ);
            } else {
                // Compares the whole file with its byte order mark, so stray or lost text anywhere
                // in the document fails the case.
                EXPECT_EQ(folder.html(), utf8ToUtf16LeWithBom(c.expected));
            }
            EXPECT_TRUE(folder.dialogs.shown.empty());
        }
    }
}

// The save's calls include the one that ends the HTML document. With generateHelp off, that call
// must neither clear nor rewrite anything.
TEST_F(KeyDocuments, UnfilledPlaceholdersStayWhenTheHtmlBoxIsOff) {
    app.context.generateHelp = false;
    app.installTemplate("no_placeholders.htm");
    runBatched(app.context, sampleSave());
    EXPECT_EQ(app.html(), readFileBytes(sourcePath("tests/docs/fixtures/no_placeholders.htm")));
    expectBytes(app.xml(), "sample_save.XML");
}

// The XML document is begun by a ConstructKeyDocument call, and none is made here. The section and
// end calls then have nothing to add to; they must not create a file, and flush() still counts as
// successful.
TEST_F(KeyDocuments, SectionCallsWithoutXmlDocumentDoNothing) {
    app.installTemplate("placeholders.htm");
    KeyDocumentWriter writer(app.context);
    writer.CopyHTMLTemplate();
    writer.FinishXMLMappingSection();
    writer.AddEmptySection("Setup Menu");
    writer.FinishXMLDocument();
    EXPECT_TRUE(writer.flush());
    EXPECT_FALSE(fileExists(app.context.xmlPath));
}

TEST_F(KeyDocuments, OlderHostWithoutSetupSections) {
    // A 4.2.0.36 host: the older template, the saved-messages-only goto label, and the setup
    // save only closes the document.
    ProgramFolder old({4, 2, 0, 36}, 3);
    old.installTemplate("placeholders.htm");
    std::vector<DocumentCall> calls = saveCalls(
        {{"Message Header", {{"HEADER_GOTO_ENABLE", " \"12\""}, {"HEADER_PAUSE", " \"8\""}}},
         {"After Message Menu", {{"MSGMENU_GOTO_ENABLE", " \"12\""}}}},
        {}, {});
    // With both setup lists empty, the last four calls are two empty setup sections and the two
    // calls that end the documents. Erasing from end-4 up to end-2 removes the sections and keeps
    // the endings.
    calls.erase(calls.end() - 4, calls.end() - 2);  // no setup sections
    runBatched(old.context, calls);
    EXPECT_TRUE(fileExists(old.file("Blank_Map_TemplatePre42.htm")));
    expectBytes(old.xml(), "older_host.XML");
}

TEST_F(KeyDocuments, ExistingXmlDocumentIsAppendedTo) {
    // Without the save's delete the document of the last save is continued, header and all.
    app.installTemplate("placeholders.htm");
    writeFileBytes(app.context.xmlPath, "<Earlier/>\r\n");
    runBatched(app.context, {
                                {DocumentCall::CopyTemplate},
                                {DocumentCall::Construct, "MENU_NEW", "1", "Main Menu", true},
                                {DocumentCall::FinishSection},
                            });
    // The ConversationKeyMap header is written only when a document is begun, so the new section
    // follows the earlier text directly. That text must stay as it was.
    EXPECT_EQ(app.xml(),
              "<Earlier/>\r\n"
              "<KeyMapping>\r\n"
              "     <MenuName>Main Menu</MenuName>\r\n"
              "     <Mappings>\r\n"
              "          <Mapping>\r\n"
              "               <Keys>1</Keys>\r\n"
              "               <Task>Hear new messages</Task>\r\n"
              "          </Mapping>\r\n"
              "     </Mappings>\r\n"
              "</KeyMapping>\r\n");
}

TEST_F(KeyDocuments, ReadOnlyXmlDocumentIsReportedAndKept) {
    app.installTemplate("placeholders.htm");
    writeFileBytes(app.context.xmlPath, "<Earlier/>\r\n");
    makeReadOnly(app.context.xmlPath);
    KeyDocumentWriter writer(app.context);
    writer.CopyHTMLTemplate();
    writer.ConstructKeyDocument("MENU_NEW", "1", "Main Menu", true);
    writer.FinishXMLMappingSection();
    // Two calls changed the XML document, but it is written once, so there is one failure and one
    // message. The report names the later call, FinishXMLMappingSection.
    EXPECT_FALSE(writer.flush());
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    // The report names the file, the reason and the call whose change could not be written.
    const std::string text = app.dialogs.texts()[0];
    // rfind with position 0 can match only at the start, which makes this a test for the beginning
    // of the message. The system's reason in the middle is left open.
    EXPECT_EQ(text.rfind("Error 75 (" + app.context.xmlPath + ": ", 0), 0u) << text;
    EXPECT_NE(text.find("read-only) in procedure FinishXMLMappingSection of Form frmMain"),
              std::string::npos)
        << text;
    EXPECT_EQ(app.xml(), "<Earlier/>\r\n");
    // The HTML document was written all the same.
    EXPECT_NE(decodedHtml(app.html()).find("new: 1 again"), std::string::npos);
    // The failed changes are dropped and not kept for another try; otherwise the writer's
    // destructor would attempt the write again and report it a second time.
    EXPECT_FALSE(writer.pending());
}

// The old HTML document is replaced even when read-only, unlike the XML document, which is
// appended to and therefore kept and reported.
TEST_F(KeyDocuments, ReadOnlyOldHtmlDocumentIsReplacedByTheFreshCopy) {
    app.installTemplate("placeholders.htm");
    const std::string old = app.file("Conversation Key Mappings.HTM");
    writeFileBytes(old, "last save");
    makeReadOnly(old);
    CopyHTMLTemplate(app.context);
    EXPECT_EQ(app.html(), templateBytes());
}

TEST_F(KeyDocuments, WriterFlushesWhatIsPendingWhenItGoes) {
    app.installTemplate("placeholders.htm");
    {
        // The block ends the writer's life before the files are read. There is no flush() in it,
        // so the checks after it can succeed only through the destructor.
        KeyDocumentWriter writer(app.context);
        writer.CopyHTMLTemplate();
        writer.ConstructKeyDocument("MENU_NEW", "1", "Main Menu", true);
        EXPECT_TRUE(writer.pending());
        EXPECT_FALSE(fileExists(app.context.xmlPath));
    }
    EXPECT_NE(app.xml().find("<Keys>1</Keys>"), std::string::npos);
    EXPECT_NE(decodedHtml(app.html()).find("new: 1 again"), std::string::npos);
}

}  // namespace
}  // namespace tessary
