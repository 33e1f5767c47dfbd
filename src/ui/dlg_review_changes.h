#pragma once
// Review Changes: what the Save button would write, shown before anything is written. The diff of
// each script (line ends named where they change), the documents the save would make, or the
// refusal a save would meet. Its Save button saves what it shows: the dialog is modal, so the key
// map cannot change in between.

#include <QDialog>

#include "session/review_diff.h"

class QPlainTextEdit;
class QPushButton;

namespace tessary {

class dlgReviewChanges : public QDialog {
    Q_OBJECT
public:
    dlgReviewChanges(const SaveReview& review, QWidget* parent = nullptr);

    QPlainTextEdit* diffView() const { return m_diff; }
    QPlainTextEdit* documentsView() const { return m_documents; }
    QPushButton* saveButton() const { return m_save; }

private:
    QPlainTextEdit* m_diff = nullptr;
    QPlainTextEdit* m_documents = nullptr;
    QPushButton* m_save = nullptr;
};

// The text the dialog shows for a review: the diff, or that nothing changes, or the refusal.
QString reviewShownText(const SaveReview& review);

}  // namespace tessary
