// What assistive tools are told: a name for every control the keyboard reaches, the key box's
// action, the grid's cells.

#include "i18n/string_ids.h"
#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QTableView>

#include "i18n/localize.h"
#include "ui/frm_about.h"
#include "ui/key_map_model.h"

namespace tessary::test {
namespace {

using Accessibility = MainWindowTest;

// Returns an empty string both when the object has no accessible interface and when its text is
// empty, so one check for emptiness covers either case.
QString accessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(which) : QString();
}

// Names a widget for a failure message. Widgets that share an object name are told apart by their
// dynamic property "index": a value of 2 adds "(2)" to the path.
QString pathOf(const QWidget* widget) {
    QString path = widget->objectName().isEmpty()
                       ? QString::fromLatin1(widget->metaObject()->className())
                       : widget->objectName();
    const QVariant index = widget->property("index");
    if (index.isValid()) {
        path += QStringLiteral("(%1)").arg(index.toInt());
    }
    return path;
}

TEST_F(Accessibility, EveryControlTheKeyboardReachesHasAName) {
    start();
    // findChildren() meets only widgets that exist, so each page is asked for before the search.
    for (int t = 0; t < kTabCount; ++t) {
        window().ensurePage(t);
    }
    action("mnuAbout")->trigger();
    ASSERT_NE(window().aboutBox(), nullptr);
    QStringList unnamed;
    int focusable = 0;
    for (QWidget* top :
         {static_cast<QWidget*>(&window()), static_cast<QWidget*>(window().aboutBox())}) {
        for (QWidget* control : top->findChildren<QWidget*>()) {
            // TabFocus is one bit of the policy and is also set in StrongFocus and WheelFocus,
            // hence the mask instead of a comparison. Visibility is not tested, so controls on
            // pages behind the front one count too.
            if ((control->focusPolicy() & Qt::TabFocus) == 0 || !control->isEnabledTo(top)) {
                continue;
            }
            ++focusable;
            if (accessibleText(control, QAccessible::Name).trimmed().isEmpty()) {
                unnamed << pathOf(control);
            }
        }
    }
    // Without this an empty search would pass, as no control found means no control unnamed. At
    // least 31 must be met.
    EXPECT_GT(focusable, 6 * 5);  // the controls of six pages at least
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

TEST_F(Accessibility, TheKeyBoxSaysWhichActionItEdits) {
    start();
    // Builds the text from the loaded string and the row's action as the grid shows it, so neither
    // wording is fixed here.
    const auto expected = [this](const std::string& token) {
        return QString::fromStdString(mymyLoadString(ids::kKeyBoxDescription))
            .replace(QStringLiteral("%1"),
                     QString::fromStdString(
                         grid(kMainMenuTab).text(rowOf(kMainMenuTab, token), Column::Action)));
    };
    EXPECT_EQ(accessibleText(keyBox(kMainMenuTab), QAccessible::Description),
              expected(currentToken(kMainMenuTab)));
    // The description has to follow the current row, not keep the one it had at the start.
    clickRow(kMainMenuTab, "MENU_SAVED");
    EXPECT_EQ(accessibleText(keyBox(kMainMenuTab), QAccessible::Description),
              expected("MENU_SAVED"));
    EXPECT_FALSE(accessibleText(keyBox(kMainMenuTab), QAccessible::Name).isEmpty());
}

TEST_F(Accessibility, TheGridExposesItsCells) {
    start();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view(kMainMenuTab));
    ASSERT_NE(face, nullptr);
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), grid(kMainMenuTab).dataRowCount());
    // Grid rows with data start at 1 here; modelRow() and modelColumn() turn grid positions into
    // those of the model, which cellAt() takes.
    for (int row = 1; row < grid(kMainMenuTab).rows(); ++row) {
        for (Column column : {Column::Action, Column::KeyAssignment}) {
            QAccessibleInterface* cell =
                table->cellAt(KeyMapTableModel::modelRow(row), modelColumn(column));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name).toStdString(),
                      grid(kMainMenuTab).text(row, column))
                << row;
        }
    }
}

}  // namespace
}  // namespace tessary::test
