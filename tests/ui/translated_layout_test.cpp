// Every text of the main window and the About box is shown whole in each language the program
// ships: nothing is cut at the edge of its control or of the control's container, no control runs
// into its neighbour, and the seven tabs stand in one row within the window at the design's size.

#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <map>
#include <ostream>
#include <string>

#include "i18n/localize.h"
#include "keymap/setup_options.h"
#include "keymap/side_panel.h"
#include "platform/files.h"
#include "ui/frm_about.h"
#include "ui/frm_conflicts.h"
#include "ui/key_map_model.h"

namespace tessary::test {
namespace {

// Measures the text of live controls against the room the style gives it, in three languages.
// LanguageLayout copies the language libraries beside the program, starts it and switches language
// through the About box; FitReport then walks the controls and gathers one line for each misfit,
// so that a test ends with a single check for an empty report. The remaining tests look at tab
// marks, the way back to English and the Edit menu. The language state outlives a test: SetUp has
// to fill it before start(), and TearDown resets it once the program is gone.
struct Language {
    const char* name;
    std::uint32_t lcid;
    const char* tabCaption;  // of the main menu tab: proves the language is in force
};

// GoogleTest finds this overload through the argument's namespace and prints the parameter by its
// name; without it a failure would show the bytes of the struct.
void PrintTo(const Language& language, std::ostream* os) {
    *os << language.name;
}

// The captions hold UTF-8 as escapes, so the encoding of the source file does not matter; the
// tests turn them into QString with fromUtf8 before comparing.
const Language kEnglish{"English", 1033, "Main Menu"};
const Language kGerman{"German", 1031, "Hauptmen\xc3\xbc"};
const Language kFrench{"French", 1036, "Menu principal"};

// The text as drawn: "&&" is an ampersand, a single "&" marks the mnemonic and takes no room.
QString shownText(const QString& text) {
    // "&File" gives "File", and "A && B" gives "A & B": the first ampersand is stepped over and
    // the character after it is copied unseen, even when it is an ampersand itself.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The length check keeps an ampersand at the very end as text, and keeps the step forward
        // from reading past the last character.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The number in brackets tells apart controls that share an object name: "lbl" with index 2 reads
// "lbl(2)". layoutOf builds its keys from these names, so a change here changes what it can
// distinguish.
QString nameOf(const QWidget* widget) {
    QString name = widget->objectName();
    const QVariant index = widget->property("index");
    if (index.isValid()) {
        name += QStringLiteral("(%1)").arg(index.toInt());
    }
    return name;
}

// horizontalAdvance measures a string as one line, so the text is split at its breaks first. Empty
// text yields 0. Mnemonic marks count as characters here, so callers take them out beforehand.
int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Collects the texts that do not fit, one line each, so that a failure names them all.
class FitReport {
public:
    void need(const QWidget* widget, const QString& text, const QString& what, int needed,
              int room) {
        // An exact fit passes: 80 px needed in 80 px of room adds no line, 81 px does.
        if (needed > room) {
            m_lines << QStringLiteral("%1 \"%2\": %3 needs %4 px, has %5")
                           .arg(nameOf(widget), text, what)
                           .arg(needed)
                           .arg(room);
        }
    }
    void fault(const QWidget* widget, const QString& what) {
        m_lines << nameOf(widget) + QStringLiteral(": ") + what;
    }
    bool empty() const { return m_lines.isEmpty(); }
    std::string text() const { return m_lines.join(QLatin1Char('\n')).toStdString(); }

    void label(const QLabel* label) {
        const QString text = label->text();
        if (text.isEmpty()) {
            return;  // a picture
        }
        const QFontMetrics metrics = label->fontMetrics();
        // contentsRect leaves out the label's frame, but the margin has to come off by hand on all
        // four sides: 100 px of contents with a margin of 2 leave 96 px for the text.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        const QString shown = label->textFormat() == Qt::PlainText ? text : shownText(text);
        if (label->wordWrap()) {
            // The height of 100000 is there so that it does not limit the text: it wraps at the
            // room's width, and the resulting rectangle tells how tall it gets. A single word too
            // long to break shows up as excess width instead, which is why both are checked.
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                     int(label->alignment()) | Qt::TextWordWrap, shown);
            need(label, text, QStringLiteral("wrapped width"), wrapped.width(), room.width());
            need(label, text, QStringLiteral("wrapped height"), wrapped.height(), room.height());
        } else {
            need(label, text, QStringLiteral("width"), widestLine(metrics, shown), room.width());
            // Without wrapping the line count is fixed by the text: one break means two lines, so
            // a font height of 15 px needs 30 px.
            need(label, text, QStringLiteral("height"),
                 metrics.height() * int(shown.count(QLatin1Char('\n')) + 1), room.height());
        }
    }

    void checkBox(const QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The room is what the style leaves beside the indicator. The full width of the box would
        // let a caption pass that is in fact cut.
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QFontMetrics metrics = box->fontMetrics();
        need(box, box->text(), QStringLiteral("width"),
             metrics.horizontalAdvance(shownText(box->text())), room.width());
        need(box, box->text(), QStringLiteral("height"), metrics.height(), room.height());
    }

    void button(const QPushButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Styles may take room for the default indicator from a button that can become the default
        // one. The feature has to be set before the rectangle is asked for, or the room would come
        // out too wide.
        if (button->autoDefault() || button->isDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        need(button, button->text(), QStringLiteral("width"),
             metrics.horizontalAdvance(shownText(button->text())), room.width());
        need(button, button->text(), QStringLiteral("height"), metrics.height(), room.height());
    }

    void frameTitle(const QGroupBox* frame) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        // The title's place depends on these fields. They are filled by hand because the group
        // box's own initStyleOption is protected.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        const int needed = frame->fontMetrics().horizontalAdvance(shownText(frame->title()));
        need(frame, frame->title(), QStringLiteral("title width"), needed, title.width());
        // A style may size the title's rectangle from the text itself and let it run past the
        // frame, so the first check alone is not enough. A title that starts at 8 and needs 95 px
        // ends at 103 and is reported for a frame 100 px wide.
        need(frame, frame->title(), QStringLiteral("title within the frame"), title.left() + needed,
             frame->width());
    }

    void headers(const QTableView* view) {
        const QHeaderView* header = view->horizontalHeader();
        // The header keeps this margin on both sides of the text: 60 px of text with a margin of 4
        // need a section of 68 px.
        const int margins =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            // A hidden section has size 0 and would be reported whatever its text.
            if (header->isSectionHidden(section)) {
                continue;
            }
            const QString text = view->model()->headerData(section, Qt::Horizontal).toString();
            need(view, text, QStringLiteral("header"),
                 header->fontMetrics().horizontalAdvance(text) + margins,
                 header->sectionSize(section));
        }
    }

    void tabs(const QTabWidget* tabs) {
        const QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            QStyleOptionTab option;
            option.initFrom(bar);
            option.shape = bar->shape();
            option.text = bar->tabText(i);
            // initFrom sets the rectangle to that of the whole bar, so the tab's own has to be put
            // in after it; otherwise the style would answer for the full row.
            option.rect = bar->tabRect(i);
            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            need(bar, bar->tabText(i), QStringLiteral("tab width"),
                 bar->fontMetrics().horizontalAdvance(shownText(bar->tabText(i))), room.width());
            // The tab control cuts its tab row at its own edge.
            const QRect onControl = bar->tabRect(i).translated(bar->pos());
            // tabRect is in the bar's coordinates, and the bar may be wider than the control, so
            // both edges are tested. With the bar at x 4, a tab at 700..770 lies at 704..774 on
            // the control, one pixel beyond a control 774 px wide, whose last pixel is 773.
            if (!bar->rect().contains(bar->tabRect(i)) ||
                !QRect(QPoint(0, 0), tabs->size()).contains(onControl)) {
                fault(bar, QStringLiteral("tab \"%1\" at %2..%3 is outside the tab control (0..%4)")
                               .arg(bar->tabText(i))
                               .arg(onControl.left())
                               .arg(onControl.right())
                               .arg(tabs->width() - 1));
            }
        }
        // usesScrollButtons merely permits the buttons; they are needed when the last tab reaches
        // the bar's width. right() is the last pixel inside, hence ">=".
        if (tabs->usesScrollButtons() && bar->tabRect(bar->count() - 1).right() >= bar->width()) {
            fault(bar, QStringLiteral("the last tab needs the scroll buttons"));
        }
    }

    // A control whose container is smaller than it is cut at the container's edge; two controls
    // of one container must not share pixels.
    void placement(const QWidget* container) {
        // Direct children only, because geometry() is relative to the parent. Controls deeper down
        // are compared when their own container is passed in.
        const QList<QWidget*> children =
            container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget* child : children) {
            // isHidden is true for a control hidden on its own account, not for one whose page is
            // merely behind another, so pages not in front are checked too. Child windows are left
            // out because their geometry is in screen coordinates.
            if (child->isWindow() || child->isHidden()) {
                continue;
            }
            if (!container->rect().contains(child->geometry())) {
                fault(child, QStringLiteral("reaches out of %1").arg(nameOf(container)));
            }
        }
        for (qsizetype a = 0; a < children.size(); ++a) {
            // Starting after the first index takes each pair once and keeps a control from being
            // compared with itself. Neighbours may touch: 0..99 and 100..199 share no pixel.
            for (qsizetype b = a + 1; b < children.size(); ++b) {
                const QWidget* first = children[a];
                const QWidget* second = children[b];
                if (first->isWindow() || second->isWindow() || first->isHidden() ||
                    second->isHidden()) {
                    continue;
                }
                if (first->geometry().intersects(second->geometry())) {
                    fault(first, QStringLiteral("overlaps %1").arg(nameOf(second)));
                }
            }
        }
    }

    // Every captioned control of the window and of its containers.
    void window(const QWidget* window) {
        // findChildren goes down through all levels, so the controls of pages behind the front one
        // are included. The direct children of the window itself are not placed here; callers pass
        // their container to placement() as well.
        for (const QLabel* l : window->findChildren<QLabel*>()) {
            label(l);
        }
        for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
            checkBox(box);
        }
        for (const QPushButton* b : window->findChildren<QPushButton*>()) {
            button(b);
        }
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) {
            frameTitle(frame);
            placement(frame);
        }
        for (const QTableView* view : window->findChildren<QTableView*>()) {
            headers(view);
        }
        for (const QTabWidget* t : window->findChildren<QTabWidget*>()) {
            tabs(t);
            for (int i = 0; i < t->count(); ++i) {
                placement(t->widget(i));
            }
        }
    }

private:
    QStringList m_lines;
};

// The program with the demo language libraries beside it; the language chosen in the About box
// as the administrator chooses it.
class LanguageLayout : public MainWindowTest {
protected:
    void SetUp() override {
        languages.programFolder = libraries.path();
        languages.programFileName = "Tessary";
        languages.lngLanguageID = kEnglish.lcid;  // whatever the machine's language is
        for (const char* name : {"Tessary_DEU.dll", "Tessary_FRA.dll"}) {
            ASSERT_TRUE(
                copyFile(joinPath(TESSARY_DEMO_LANG_DIR, name), joinPath(libraries.path(), name))
                    .ok)
                << name << " in " TESSARY_DEMO_LANG_DIR;
        }
        start();
    }
    void makeEveryPage() {
        for (int t = 0; t < kTabCount; ++t) {
            window().ensurePage(t);
        }
    }
    frmAbout& openAbout() {
        action("mnuAbout")->trigger();
        frmAbout* box = window().aboutBox();
        EXPECT_NE(box, nullptr);
        return *box;
    }
    void choose(const Language& language) {
        frmAbout& box = openAbout();
        if (language.lcid == kEnglish.lcid) {
            return;  // the built-in texts, in force until a language is chosen
        }
        const QString tag = QStringLiteral(" %1").arg(language.lcid);
        for (QAction* item : box.languageItems()) {
            if (item->data().toString() == tag) {
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item for " << language.name;
    }
    QString mainMenuCaption() {
        QTabWidget* tabs = window().tabControl();
        return tabs->tabText(tabs->indexOf(window().page(kMainMenuTab)));
    }
    // Every page in turn at the front, as the administrator looks at them.
    void checkEveryPage(FitReport& report) {
        QTabWidget* tabs = window().tabControl();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
        }
        tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();  // the layouts the switch asked for
        report.window(&window());
        report.placement(window().centralWidget());
    }

    // Destroyed after TearDown has run, so the folder is still there for as long as the program
    // is.
    TempFolder libraries;
};

class TranslatedLayout : public LanguageLayout, public ::testing::WithParamInterface<Language> {};

TEST_P(TranslatedLayout, EveryTextFitsWithPagesMadeAfterTheSwitch) {
    choose(GetParam());
    // If the library had not taken effect, the texts would still be English and would fit, and the
    // test would pass without having tried the translation.
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(GetParam().tabCaption));
    makeEveryPage();
    ASSERT_EQ(window().tabControl()->count(), kTabCount);

    FitReport report;
    checkEveryPage(report);
    report.window(window().aboutBox());
    report.placement(window().aboutBox());
    EXPECT_TRUE(report.empty()) << GetParam().name << ":\n" << report.text();
    // A window that grew to make room for longer texts would leave the report empty, so the
    // design's size is checked on its own.
    EXPECT_EQ(window().centralWidget()->size(), QSize(774, 476));
}

// Pages made in English take the new texts later: they must make room for them then.
TEST_P(TranslatedLayout, EveryTextFitsWithPagesMadeBeforeTheSwitch) {
    // The order is the point of this test: the pages already have their English layout when
    // choose() changes the texts, whereas the test above builds them with the new texts from the
    // start.
    makeEveryPage();
    choose(GetParam());
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(GetParam().tabCaption));

    FitReport report;
    checkEveryPage(report);
    report.window(window().aboutBox());
    report.placement(window().aboutBox());
    EXPECT_TRUE(report.empty()) << GetParam().name << ":\n" << report.text();
    EXPECT_EQ(window().centralWidget()->size(), QSize(774, 476));
}

// A changed setup box is marked beside its caption, which has no room to spare: with every box
// changed, the marks fit the frame in every language and touch no caption.
TEST_P(TranslatedLayout, TheChangeMarksOfTheSetupBoxesFitBesideThem) {
    choose(GetParam());
    window().ensurePage(kSetupTab);
    window().tabControl()->setCurrentWidget(window().page(kSetupTab));
    for (const SetupOptionInfo& info : setupOptionTable()) {
        setupCheckBox_Click(ctx(), info.option, !editor().setupTicked(info.option));
    }
    QCoreApplication::processEvents();

    for (const SetupOptionInfo& info : setupOptionTable()) {
        const auto* mark = window().findChild<QLabel*>(QString::fromLatin1(info.checkBox) +
                                                       QStringLiteral("Changed"));
        ASSERT_NE(mark, nullptr) << info.checkBox;
        EXPECT_TRUE(mark->isVisible()) << info.checkBox;
    }
    FitReport report;
    report.placement(window().findChild<QGroupBox*>(QStringLiteral("frameSetup")));
    EXPECT_TRUE(report.empty()) << GetParam().name << ":\n" << report.text();
}

// The generator puts the language into the test's name, which then ends in "/German" instead of
// "/1". GoogleTest accepts only letters, digits and underscores there, and each name must be
// unique.
INSTANTIATE_TEST_SUITE_P(Demo, TranslatedLayout, ::testing::Values(kEnglish, kGerman, kFrench),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

// Every menu of the bar is shown in every language at the design's width: none is put behind the
// bar's overflow button.
TEST_P(TranslatedLayout, EveryMenuFitsTheMenuBar) {
    choose(GetParam());
    QMenuBar* bar = window().menuBar();
    QStringList hidden;
    for (QAction* item : bar->actions()) {
        if (!item->isVisible()) {
            continue;
        }
        const QRect at = bar->actionGeometry(item);
        if (at.isEmpty() || !bar->rect().contains(at)) {
            hidden << item->text();
        }
    }
    EXPECT_TRUE(hidden.isEmpty()) << GetParam().name << ": "
                                  << hidden.join(QStringLiteral(", ")).toStdString();
}

// The list of conflicts keeps its actions readable in every language: the rule, the longest
// text in French, is cut (its tooltip has it) before the actions are.
TEST_P(TranslatedLayout, TheConflictListKeepsItsActionsReadable) {
    choose(GetParam());
    action("mnuConflicts")->trigger();
    frmConflicts* box = window().conflictsBox();
    ASSERT_NE(box, nullptr);
    QTreeWidget* list = box->list();
    ASSERT_GT(list->topLevelItemCount(), 0);
    const int actions = list->columnWidth(2);
    EXPECT_GE(actions, list->viewport()->width() / 3) << GetParam().name;
    box->hide();
}

// The action names keep their room in every language: the caption of the keys column, which the
// column widens to, takes no more of it than the English one.
TEST_P(TranslatedLayout, TheActionColumnKeepsItsRoom) {
    const auto actionWidths = [this] {
        std::vector<int> widths;
        for (int tab = 0; tab < kGridCount; ++tab) {
            clickTab(tab);
            widths.push_back(view(tab)->columnWidth(modelColumn(Column::Action)));
        }
        return widths;
    };
    const std::vector<int> english = actionWidths();
    choose(GetParam());
    const std::vector<int> translated = actionWidths();
    for (int tab = 0; tab < kGridCount; ++tab) {
        EXPECT_GE(translated[tab], english[tab]) << GetParam().name << " tab " << tab;
        EXPECT_GE(translated[tab], view(tab)->viewport()->width() / 2)
            << GetParam().name << " tab " << tab;
    }
}

// A tab whose rows the save would refuse carries a mark before its caption. Marks on every tab
// take more room than the row has in the widest language: the tabs can still all be reached.
TEST_F(LanguageLayout, MarksOnEveryTabLeaveEveryTabReachable) {
    choose(kFrench);
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(kFrench.tabCaption));
    for (int t = 0; t < kGridCount; ++t) {
        KeyMapGrid& g = grid(t);
        // Rows 1 and 2 are used below, counted from 0, so three rows have to exist.
        ASSERT_GE(g.rows(), 3) << t;
        // Giving row 2 the key of row 1 makes a duplicate in each grid, which is what brings up
        // the mark.
        g.setText(2, Column::KeyAssignment, g.text(1, Column::KeyAssignment));
    }
    QTabWidget* tabs = window().tabControl();
    const QTabBar* bar = tabs->tabBar();
    for (int t = 0; t < kGridCount; ++t) {
        EXPECT_FALSE(tabs->tabIcon(tabs->indexOf(window().page(t))).isNull()) << t;
    }
    // Either the last tab ends within the control or the scroll buttons are there to reach it;
    // which of the two depends on the widths of the font.
    const bool allShown = bar->tabRect(bar->count() - 1).right() < tabs->width();
    EXPECT_TRUE(allShown || tabs->usesScrollButtons());

    // Fixed again, the row is as it was.
    for (int t = 0; t < kGridCount; ++t) {
        KeyMapGrid& g = grid(t);
        // Row 2 gets the key of row 1 with a 9 behind it, such as "19" for "1", so the two differ
        // again.
        g.setText(2, Column::KeyAssignment, g.text(1, Column::KeyAssignment) + "9");
    }
    // The scroll buttons have to go along with the marks; report.tabs() then demands that the
    // whole row is in view again.
    EXPECT_FALSE(tabs->usesScrollButtons());
    FitReport report;
    report.tabs(tabs);
    EXPECT_TRUE(report.empty()) << report.text();
}

// Where every control of both windows is and what it says.
std::map<QString, QString> layoutOf(const QList<QWidget*>& windows) {
    std::map<QString, QString> places;
    for (const QWidget* window : windows) {
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        // findChildren does not return the window it is called on, so it is added to the list. The
        // cast is needed for the list's element type; nothing is changed through it.
        controls.prepend(const_cast<QWidget*>(window));
        for (const QWidget* control : controls) {
            // The toolkit's own parts (views' viewports, scroll bars) follow their owners.
            if (control->objectName().isEmpty() ||
                control->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            const QRect r = control->geometry();
            QString at =
                QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            // The tab bar's own name starts with "qt_" and is skipped above, so the tabs are
            // recorded with their control, as in "0,0 774x440 tab 0 2+90": x 2, width 90. Tab
            // widths follow the captions, so a text left in another language can show up here.
            if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    const QRect tab = tabs->tabBar()->tabRect(i);
                    at += QStringLiteral(" tab %1 %2+%3").arg(i).arg(tab.x()).arg(tab.width());
                }
            }
            QString path = nameOf(control);
            // The key runs from the topmost parent down to the control. With the bare name,
            // controls of the same name on different pages would overwrite one another in the map.
            for (const QWidget* up = control->parentWidget(); up != nullptr;
                 up = up->parentWidget()) {
                path = nameOf(up) + QLatin1Char('/') + path;
            }
            places[path] = at;
        }
    }
    return places;
}

// Back in English the window looks as it did before any other language was chosen.
TEST_F(LanguageLayout, BackInEnglishEveryControlIsWhereItWas) {
    makeEveryPage();
    frmAbout& box = openAbout();
    const std::map<QString, QString> english = layoutOf({&window(), &box});

    choose(kGerman);
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(kGerman.tabCaption));
    choose(kFrench);
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(kFrench.tabCaption));

    // No English library beside the program: the built-in texts come back.
    languages.lngLanguageID = kEnglish.lcid;
    InitalizeLanguages(languages, dialogs);
    box.frmAbout_Auto_Init();
    window().frmMain_Auto_Init();
    ASSERT_EQ(mainMenuCaption(), QString::fromUtf8(kEnglish.tabCaption));
    const std::map<QString, QString> again = layoutOf({&window(), &box});
    QStringList moved;
    for (const auto& [control, place] : english) {
        const auto now = again.find(control);
        const QString placeNow = now == again.end() ? QStringLiteral("gone") : now->second;
        if (placeNow != place) {
            moved << control + QStringLiteral(": ") + place + QStringLiteral(" -> ") + placeNow;
        }
    }
    EXPECT_EQ(again.size(), english.size());
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QLatin1Char('\n')).toStdString();
}

// The Edit menu and the step it names follow the language; the edit and its history stay.
TEST_F(LanguageLayout, TheEditMenuNamesItsStepInTheChosenLanguage) {
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    // Tab leaves the key box, and the new key has to be in the grid by then. This is the one step
    // the undo history holds when the language changes.
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);
    ASSERT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");

    choose(kGerman);

    auto* edit = window().findChild<QMenu*>(QStringLiteral("mnuEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(shownText(edit->title()), QStringLiteral("Bearbeiten"));
    const std::string name =
        grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::Action);
    // The literal is split because a hex escape takes in every hex digit that follows: the "c" of
    // "ckg" would otherwise become part of "\xbc".
    EXPECT_EQ(action("mnuUndo")->text().toStdString(),
              "R\xc3\xbc"
              "ckg\xc3\xa4"
              "ngig: \xc3\x84"
              "nderung der Taste von " +
                  name);
    EXPECT_EQ(action("mnuRedo")->text(), QStringLiteral("Wiederholen"));
    action("mnuUndo")->trigger();
    // Undo after the switch still brings back the old key, and with it the state in which there is
    // nothing to save.
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_FALSE(savePending());
}

}  // namespace
}  // namespace tessary::test
