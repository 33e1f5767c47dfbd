#pragma once
// Review Changes: what the Save button would write, shown before anything is written. The diff of
// the user's own edits of each script (line ends named where they change), then, folded under a
// one-line summary, what the save changes of its own (renumbered orders, derived keys, checksum
// lines); the documents the save would make; or the refusal a save would meet. Its Save button
// saves what it shows: the dialog is modal, so the key map cannot change in between.

#include <QDialog>

#include "session/review_diff.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessary {

class dlgReviewChanges : public QDialog {
    Q_OBJECT
public:
    dlgReviewChanges(const SaveReview& review, QWidget* parent = nullptr);

    QPlainTextEdit* diffView() const { return m_diff; }
    QPlainTextEdit* documentsView() const { return m_documents; }
    // The summary of the save's own changes, which unfolds their diff.
    QToolButton* ownChangesButton() const { return m_ownChangesButton; }
    QPlainTextEdit* ownChangesView() const { return m_ownChanges; }
    QPushButton* saveButton() const { return m_save; }

private:
    QPlainTextEdit* m_diff = nullptr;
    QPlainTextEdit* m_documents = nullptr;
    QToolButton* m_ownChangesButton = nullptr;
    QPlainTextEdit* m_ownChanges = nullptr;
    QPushButton* m_save = nullptr;
};

// The text the dialog shows for a review: the diff of the user's edits, or that nothing changes,
// or the refusal.
QString reviewShownText(const SaveReview& review);
// The diff of the save's own changes, as the dialog shows it when unfolded.
QString reviewOwnChangesText(const SaveReview& review);

}  // namespace tessary
