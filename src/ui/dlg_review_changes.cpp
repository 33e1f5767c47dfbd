#include "ui/dlg_review_changes.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/design_controls.h"
#include "ui/qt_dialogs.h"
#include "ui/ui_strings.h"

namespace tessary {

QString reviewShownText(const SaveReview& review) {
    if (review.outcome != SaveOutcome::Saved) {
        return uiText(review_text::kRefused) + QLatin1Char('\n') + messageText(review.refusal);
    }
    const std::string diff = reviewDiff(review);
    if (diff.empty()) {
        return uiText(review_text::kNoScriptChange);
    }
    // The scripts are single-byte text. Their line ends are named where they change; elsewhere
    // a CR would only show as a stray mark.
    QString shown = QString::fromLatin1(showChangedLineEnds(diff));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

dlgReviewChanges::dlgReviewChanges(const SaveReview& review, QWidget* parent) : QDialog(parent) {
    // The review is not kept: it holds every script twice, and its text is all the dialog shows.
    setObjectName(QStringLiteral("dlgReviewChanges"));
    setWindowTitle(uiText(review_text::kReviewChanges));
    setModal(true);
    auto* column = new QVBoxLayout(this);

    // Someone else saved since the load: said before the diff, which shows the disk as it is now.
    auto* changed =
        named(new QLabel(messageText(changedOnDiskText(review)), this), "lblReviewChangedOnDisk");
    changed->setWordWrap(true);
    changed->setVisible(!review.changedOnDisk.empty());
    column->addWidget(changed);

    m_diff = named(new QPlainTextEdit(this), "txtReviewDiff");
    m_diff->setReadOnly(true);
    m_diff->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_diff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_diff->setPlainText(reviewShownText(review));
    column->addWidget(m_diff, 3);

    m_documents = named(new QPlainTextEdit(this), "txtReviewDocuments");
    m_documents->setReadOnly(true);
    m_documents->setPlainText(QString::fromStdString(reviewDocumentsText(review)));
    m_documents->setVisible(!review.documents.empty());
    column->addWidget(m_documents, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_save = named(buttons->addButton(uiText(kSaveCaption), QDialogButtonBox::AcceptRole),
                   "cmdReviewSave");
    m_save->setEnabled(review.outcome == SaveOutcome::Saved);
    QPushButton* close =
        named(buttons->addButton(uiText(review_text::kClose), QDialogButtonBox::RejectRole),
              "cmdReviewClose");
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(680, 420);
}

}  // namespace tessary
