// The window as assistive tools walk it: every control one can reach has a name, the grids expose
// only the columns they show, what one activates says so, and Tab reaches every control in the
// order it is seen.

#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <set>

#include "ui/dlg_review_changes.h"
#include "ui/frm_about.h"
#include "ui/frm_conflicts.h"
#include "ui/keypad_view.h"
#include "ui/subscriber_views.h"

namespace tessary::test {
namespace {

using AccessibilityTree = MainWindowTest;

QString describe(QAccessibleInterface* face) {
    QObject* object = face->object();
    QString what = object != nullptr && !object->objectName().isEmpty()
                       ? object->objectName()
                       : QString::fromLatin1(object != nullptr ? object->metaObject()->className()
                                                               : "(no object)");
    if (object != nullptr && object->property("index").isValid()) {
        what += QStringLiteral("(%1)").arg(object->property("index").toInt());
    }
    return what + QStringLiteral(" role %1").arg(static_cast<int>(face->role()));
}

// The faults of the tree under `top`, as a tool that reads it meets them: a control one can reach
// (or the splitter's handle, which one drags) without a name; a table that exposes columns its
// view hides.
QStringList treeFaults(QWidget* top) {
    QStringList faults;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* face,
                                                               int depth) {
        if (face == nullptr || depth > 40) {
            return;
        }
        const QAccessible::State state = face->state();
        const bool shown = !state.invisible;
        const bool reachable = state.focusable && !state.disabled;
        if (shown && (reachable || face->role() == QAccessible::Grip) &&
            face->text(QAccessible::Name).trimmed().isEmpty()) {
            faults << QStringLiteral("unnamed: ") + describe(face);
        }
        if (face->tableInterface() != nullptr) {
            // Its cells are the view's items; the view is what is reached and named.
            auto* view = qobject_cast<QTableView*>(face->object());
            if (view == nullptr || !shown) {
                return;
            }
            int visibleColumns = 0;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                visibleColumns += view->isColumnHidden(c) ? 0 : 1;
            }
            if (face->tableInterface()->columnCount() != visibleColumns) {
                faults << QStringLiteral("hidden columns exposed: ") + describe(face) +
                              QStringLiteral(" has %1 columns, shows %2")
                                  .arg(face->tableInterface()->columnCount())
                                  .arg(visibleColumns);
            }
            return;
        }
        for (int i = 0; i < face->childCount(); ++i) {
            walk(face->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(top), 0);
    return faults;
}

TEST_F(AccessibilityTree, NamesEveryReachableControlAndExposesOnlyShownColumns) {
    start();
    QStringList faults;
    for (int t = 0; t < kTabCount; ++t) {
        clickTab(t);
        faults << treeFaults(&window());
    }
    clickTab(kMainMenuTab);
    type(kMainMenuTab, "9");
    bool reviewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<dlgReviewChanges*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        reviewed = true;
        dialog->ownChangesButton()->click();
        faults << treeFaults(dialog);
        dialog->reject();
    });
    action("mnuReviewChanges")->trigger();
    EXPECT_TRUE(reviewed);

    action("mnuConflicts")->trigger();
    ASSERT_NE(window().conflictsBox(), nullptr);
    faults << treeFaults(window().conflictsBox());
    window().conflictsBox()->hide();

    action("mnuAbout")->trigger();
    ASSERT_NE(window().aboutBox(), nullptr);
    faults << treeFaults(window().aboutBox());
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// "Change Language" is something one activates, and the About box is not named as the window.
TEST_F(AccessibilityTree, TheAboutBoxHasItsOwnNameAndItsLinkActs) {
    start();
    action("mnuAbout")->trigger();
    frmAbout* about = window().aboutBox();
    ASSERT_NE(about, nullptr);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(about);
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&window());
    EXPECT_NE(box->text(QAccessible::Name), main->text(QAccessible::Name));
    EXPECT_FALSE(box->text(QAccessible::Name).isEmpty());
    QWidget* link = about->findChild<QWidget*>(QStringLiteral("lblChangeLanguage"));
    ASSERT_NE(link, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->role() == QAccessible::Link || face->role() == QAccessible::Button)
        << static_cast<int>(face->role());
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_TRUE(
        face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QWidget* list = QApplication::activePopupWidget();
    EXPECT_EQ(list, static_cast<QWidget*>(about->languageMenu()));
    if (list != nullptr) {
        list->close();
    }
}

// Tab from the grid reaches the key box and the rest of the side panel, then the keypad's tab
// bar and its twelve keys, or on the spoken menu page, the tab bar before the text and Copy.
TEST_F(AccessibilityTree, TabReachesTheKeypadAndEachPageAfterItsTabBar) {
    start();
    const auto chain = [this](int tab) {
        QStringList seen;
        view(tab)->setFocus(Qt::TabFocusReason);
        // Up to the check boxes below the tab control.
        for (int i = 0; i < 40; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (now == nullptr || now->objectName() == QStringLiteral("chkGenerateHelp")) {
                break;
            }
            seen << now->objectName();
            QTest::keyClick(now, Qt::Key_Tab);
        }
        return seen;
    };
    selectClean(kMainMenuTab, "MENU_NEW");
    const QStringList keypad = chain(kMainMenuTab);
    EXPECT_EQ(keypad.count(QStringLiteral("keypadKey")), 12) << keypad.join(' ').toStdString();
    const qsizetype bar = keypad.indexOf(QStringLiteral("qt_tabwidget_tabbar"));
    ASSERT_GE(bar, 0) << keypad.join(' ').toStdString();
    EXPECT_LT(keypad.indexOf(QStringLiteral("txtKeyAssignment")), bar);
    EXPECT_LT(bar, keypad.indexOf(QStringLiteral("keypadKey")));

    auto* views = window().findChild<SubscriberViews*>(QStringLiteral("tabSubscriberViews"));
    ASSERT_NE(views, nullptr);
    views->setCurrentIndex(1);
    const QStringList spoken = chain(kMainMenuTab);
    const qsizetype spokenBar = spoken.indexOf(QStringLiteral("qt_tabwidget_tabbar"));
    ASSERT_GE(spokenBar, 0) << spoken.join(' ').toStdString();
    EXPECT_LT(spokenBar, spoken.indexOf(QStringLiteral("txtSpokenMenu")))
        << spoken.join(' ').toStdString();
    EXPECT_LT(spoken.indexOf(QStringLiteral("txtSpokenMenu")),
              spoken.indexOf(QStringLiteral("cmdCopySpokenMenu")));
}

}  // namespace
}  // namespace tessary::test
