#pragma once
// The list of every conflict and warning of the conversation, across the tabs the window offers:
// tab, keys, actions, kind and rule of each. It stays open beside the main window and follows
// every change; activating an entry (a double click, Enter) asks for its tab and row.

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessary {

struct ConflictEntry {
    int tab = 0;
    int row = 0;  // the grid row to bring forward
    bool warning = false;
    QString tabCaption, keys, actions, kind, rule;
};

class frmConflicts : public QDialog {
    Q_OBJECT
public:
    explicit frmConflicts(QWidget* parent = nullptr);

    // The entries in the order given; the entry selected before stays selected where it can.
    void setEntries(const std::vector<ConflictEntry>& entries);
    // The captions of the current language.
    void applyCaptions();
    QTreeWidget* list() const { return lstConflicts; }

signals:
    void entryActivated(int tab, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each column as wide as its texts, but the actions keep a third of the width at least: the
    // others are cut (their tooltips have them whole).
    void fitColumns();

    QTreeWidget* lstConflicts = nullptr;
    QLabel* lblNoConflicts = nullptr;
    QPushButton* cmdClose = nullptr;
};

}  // namespace tessary
