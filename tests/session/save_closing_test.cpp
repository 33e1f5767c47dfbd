// The end of a save: the message by document choice, the offer to view the HTML document, the
// user guide generator, and the documents a whole save of the sample server writes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "docs/key_documents.h"
#include "docs/pdf_guide.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/files.h"
#include "session/save_fixture.h"
#include "support/scripted_dialogs.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::putFile;
using save_testing::SampleSave;
using save_testing::sourcePath;
using test::HostSpec;
using Shown = ScriptedDialogs::Shown;

std::string text(long id) {
    return mymyLoadString(id);
}

struct ClosingCase {
    const char* name;
    bool help;
    bool pdf;
    std::deque<bool> answers;
    std::vector<std::string> informed;  // OK boxes
    std::vector<std::string> asked;     // Yes/No questions
    bool viewerStarted;
    bool generatorStarted;
};

class ClosingMessages : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingMessages, ByDocumentChoice) {
    const ClosingCase& c = GetParam();
    SampleSave s;
    s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, c.help);
    s.editor().setDocumentFlag(DocumentFlag::GeneratePdf, c.pdf);
    s.form->dialogs.answers = c.answers;

    ASSERT_EQ(s.save(), SaveOutcome::Saved);

    std::vector<std::string> informed, asked;
    for (const Shown& shown : s.form->dialogs.shown) {
        (shown.kind == Shown::Ask ? asked : informed).push_back(shown.text);
    }
    EXPECT_EQ(informed, c.informed);
    EXPECT_EQ(asked, c.asked);

    const DocumentContext documents = makeDocumentContext(s.form->ctx, nullptr);
    std::vector<StartRequest> expected;
    if (c.viewerStarted) {
        StartRequest viewer;
        viewer.argv =
            desktopOpenCommand(joinPath(s.programFolder(), "Conversation Key Mappings.HTM"));
        viewer.style = WindowStyle::MinimizedWithFocus;
        expected.push_back(viewer);
    }
    if (c.generatorStarted) {
        expected.push_back(pdfGeneratorRequest(s.programFolder()));
    }
    ASSERT_EQ(s.launcher.started.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.launcher.started[i].argv, expected[i].argv);
        EXPECT_EQ(s.launcher.started[i].workingFolder, expected[i].workingFolder);
        EXPECT_EQ(s.launcher.started[i].style, expected[i].style);
    }

    // Without documents the XML document is gone and the HTML one is the bare template copy.
    const std::string xml = fileBytes(documents.xmlPath);
    const std::string html = fileBytes(htmlDocumentPath(documents));
    const std::string templ = fileBytes(s.programFolder() + htmlTemplateName(documents));
    EXPECT_EQ(fileExists(documents.xmlPath), c.help || c.pdf);
    if (c.help || c.pdf) {
        EXPECT_EQ(xml.substr(xml.size() - 23), "</ConversationKeyMap>\r\n");
    }
    EXPECT_EQ(html == templ, !c.help);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ClosingMessages,
    ::testing::Values(
        ClosingCase{
            "NoDocuments", false, false, {}, {text(ids::kKeyMapsUpdated)}, {}, false, false},
        ClosingCase{
            "HtmlNotViewed", true, false, {false}, {}, {text(ids::kViewHtmlNow)}, false, false},
        ClosingCase{"HtmlViewed", true, false, {true}, {}, {text(ids::kViewHtmlNow)}, true, false},
        // The XML document is written in full for the generator; the HTML one stays unfilled.
        ClosingCase{"PdfOnly", false, true, {}, {}, {}, false, true},
        ClosingCase{"Both", true, true, {true}, {}, {text(ids::kViewHtmlNow)}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

void expectMatchesFile(const std::string& actual, const std::string& expectedPath) {
    if (std::getenv("TESSARY_UPDATE_EXPECTED")) {
        putFile(expectedPath, actual);
    }
    const std::string expected = fileBytes(expectedPath);
    ASSERT_FALSE(expected.empty()) << "missing " << expectedPath;
    EXPECT_TRUE(actual == expected) << expectedPath;
}

std::vector<std::string> menuNames(const std::string& xml) {
    std::vector<std::string> names;
    const std::string open = "<MenuName>";
    for (auto at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const auto start = at + open.size();
        names.push_back(xml.substr(start, xml.find('<', start) - start));
    }
    return names;
}

const std::vector<std::string> kGridSections{"Main Menu",      "Message Header",     "Message Body",
                                             "Message Footer", "After Message Menu", "Globals"};

TEST(SaveDocuments, WholeSampleSaveGivesTheExpectedDocuments) {
    SampleSave s;
    s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    ASSERT_EQ(s.save(), SaveOutcome::Saved);

    const DocumentContext documents = makeDocumentContext(s.form->ctx, nullptr);
    const std::string xml = fileBytes(documents.xmlPath);
    std::vector<std::string> sections = kGridSections;
    sections.push_back("Setup Menu");
    sections.push_back("Message Settings Menu");
    EXPECT_EQ(menuNames(xml), sections);
    const std::string folder = sourcePath("tests/fixtures/expected/orlune_7_0_0_1/");
    expectMatchesFile(xml, folder + "XMLKeyMap.XML");
    const std::string html = fileBytes(htmlDocumentPath(documents));
    expectMatchesFile(html, folder + "Conversation Key Mappings.HTM");
    // Fax delivery is off in the sample: its placeholder is cleared, not shown as text.
    EXPECT_EQ(utf16LeToUtf8(html).find('%'), std::string::npos);
}

// Servers below 5.0.0.1 get no setup sections; the document is closed all the same.
TEST(SaveDocuments, OlderServerWithoutSetupSections) {
    SampleSave s(HostSpec::orlune(4, 3, 0, 15));
    s.editor().setDocumentFlag(DocumentFlag::GeneratePdf, true);
    ASSERT_EQ(s.save(), SaveOutcome::Saved);
    const std::string xml = fileBytes(s.editor().xmlKeyMapPath());
    EXPECT_EQ(menuNames(xml), kGridSections);
    EXPECT_EQ(xml.substr(xml.size() - 23), "</ConversationKeyMap>\r\n");
}

// Without its template the save writes no document but still saves; there is nothing to view, so
// it says the scripts were saved instead of offering a document that does not exist.
TEST(SaveDocuments, TemplateMissing) {
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF box ticked too" : "HTML box only");
        SampleSave s;
        std::filesystem::remove(s.programFolder() + "/Blank_Map_Template_50.htm");
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
        s.editor().setDocumentFlag(DocumentFlag::GeneratePdf, pdf);
        s.form->dialogs.answers = {true};
        const std::string before = fileBytes(s.scripts().menuScript);

        EXPECT_EQ(s.save(), SaveOutcome::Saved);

        EXPECT_EQ(s.texts(), (std::vector<std::string>{text(ids::kTemplateMissing),
                                                       text(ids::kKeyMapsUpdated)}));
        EXPECT_FALSE(fileExists(s.editor().xmlKeyMapPath()));
        EXPECT_NE(fileBytes(s.scripts().menuScript), before);
        // Only the generator, when asked for; never a viewer.
        EXPECT_EQ(s.launcher.started.size(), pdf ? 1u : 0u);
    }
}

// The document could not be shown after a save that went through: the message says the scripts
// were saved, names the document and says why, instead of a failure of the save.
TEST(SaveDocuments, ViewerThatCannotStartIsReported) {
    const std::string opener = desktopOpenCommand("x").front();
    const struct {
        bool openerFound;
        std::string reason;
    } cases[] = {
        {false, "No program to open it was found: " + opener},
        {true, "The program to open it failed to start: " + opener},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        SampleSave s;
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
        s.form->dialogs.answers = {true};
        s.launcher.failNext = true;
        s.launcher.programsFound = c.openerFound;
        ASSERT_EQ(s.save(), SaveOutcome::Saved);
        const std::string html = joinPath(s.programFolder(), "Conversation Key Mappings.HTM");
        EXPECT_EQ(s.texts(), (std::vector<std::string>{text(ids::kViewHtmlNow),
                                                       text(ids::kKeyMapsUpdated) +
                                                           "\r\nThe HTML key map document "
                                                           "cannot be opened: " +
                                                           html + "\r\n" + c.reason}));
        EXPECT_TRUE(fileExists(html));
    }
}

// The opener started but could not show the document (xdg-open without a browser ends with 3):
// told as a failed start is, once it has ended; an opener that showed it says nothing.
TEST(SaveDocuments, OpenerThatEndsWithAFailureIsReported) {
    if (!desktopOpenerExitTells()) {
        GTEST_SKIP() << "the platform's opener does not tell by its exit code";
    }
    const std::string opener = desktopOpenCommand("x").front();
    for (int code : {0, 3}) {
        SCOPED_TRACE(code);
        SampleSave s;
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
        s.form->dialogs.answers = {true};
        ASSERT_EQ(s.save(), SaveOutcome::Saved);
        ASSERT_EQ(s.launcher.started.size(), 1u);
        ASSERT_TRUE(s.launcher.started[0].whenEnded);
        EXPECT_EQ(s.texts(), std::vector<std::string>{text(ids::kViewHtmlNow)});
        s.launcher.started[0].whenEnded(code);
        const std::string html = joinPath(s.programFolder(), "Conversation Key Mappings.HTM");
        std::vector<std::string> expected{text(ids::kViewHtmlNow)};
        if (code != 0) {
            expected.push_back(text(ids::kKeyMapsUpdated) +
                               "\r\nThe HTML key map document cannot be opened: " + html +
                               "\r\nThe program to open it could not show it: " + opener + " (3)");
        }
        EXPECT_EQ(s.texts(), expected);
    }
}

// The sample server ships no generator: a save with the PDF box ticked says so once, naming the
// folder, whether or not the HTML document is offered first.
TEST(SaveDocuments, GeneratorNotInstalled) {
    for (bool help : {false, true}) {
        SCOPED_TRACE(help ? "with the HTML document" : "PDF only");
        SampleSave s;
        std::filesystem::remove_all(s.programFolder() + "/PDFFoldwise");
        s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, help);
        s.editor().setDocumentFlag(DocumentFlag::GeneratePdf, true);

        ASSERT_EQ(s.save(), SaveOutcome::Saved);

        std::vector<std::string> expected;
        if (help) {
            expected.push_back(text(ids::kViewHtmlNow));
        }
        expected.push_back(
            "The PDF user guide generator is not installed: Foldwise.class and itext-1.3.jar "
            "belong in " +
            joinPath(s.programFolder(), "PDFFoldwise"));
        EXPECT_EQ(s.texts(), expected);
        EXPECT_TRUE(s.launcher.started.empty());
        EXPECT_TRUE(fileExists(s.editor().xmlKeyMapPath()));
    }
}

// The old XML document goes when the save writes no new one; a failure to remove it is reported
// under that step and the save goes on.
TEST(SaveDocuments, XmlDocumentThatCannotBeDeleted) {
    SampleSave s;
    const std::string xml = s.editor().xmlKeyMapPath();
    std::filesystem::create_directories(xml + "/inside");

    EXPECT_EQ(s.save(), SaveOutcome::Saved);

    ASSERT_EQ(s.texts().size(), 2u);
    EXPECT_EQ(s.texts()[0].rfind("Error 75 (" + xml + ": cannot delete", 0), 0u) << s.texts()[0];
    EXPECT_NE(s.texts()[0].find(") in procedure DeleteXMLDocument of Form frmMain"),
              std::string::npos);
    EXPECT_EQ(s.texts()[1], text(ids::kKeyMapsUpdated));
}

}  // namespace
}  // namespace tessary
