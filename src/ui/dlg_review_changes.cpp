#include "ui/dlg_review_changes.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "i18n/string_ids.h"
#include "ui/design_controls.h"
#include "ui/qt_dialogs.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

// The scripts are single-byte text. Their line ends are named where they change; elsewhere a CR
// would only show as a stray mark.
QString shownDiff(const std::string& diff) {
    QString shown = QString::fromLatin1(showChangedLineEnds(diff));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace

QString reviewShownText(const SaveReview& review) {
    if (review.outcome != SaveOutcome::Saved) {
        return uiText(ids::kReviewRefused) + QLatin1Char('\n') + messageText(review.refusal);
    }
    if (reviewChangesNothing(review)) {
        return uiText(ids::kReviewNoScriptChange);
    }
    const std::string diff = reviewEditsDiff(review);
    return diff.empty() ? uiText(ids::kReviewNoEditOfYours) : shownDiff(diff);
}

QString reviewOwnChangesText(const SaveReview& review) {
    return shownDiff(reviewOwnChangesDiff(review));
}

dlgReviewChanges::dlgReviewChanges(const SaveReview& review, QWidget* parent) : QDialog(parent) {
    // The review is not kept: it holds every script, and its text is all the dialog shows.
    setObjectName(QStringLiteral("dlgReviewChanges"));
    setWindowTitle(uiText(ids::kReviewChangesTitle));
    setModal(true);
    auto* column = new QVBoxLayout(this);

    // Someone else saved since the load: said before the diff, which shows the disk as it is now.
    auto* changed =
        named(new QLabel(messageText(changedOnDiskText(review)), this), "lblReviewChangedOnDisk");
    changed->setWordWrap(true);
    changed->setVisible(!review.changedOnDisk.empty());
    column->addWidget(changed);

    const bool saves = review.outcome == SaveOutcome::Saved;
    const bool changes = saves && !reviewChangesNothing(review);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_diff = named(new QPlainTextEdit(this), "txtReviewDiff");
    m_diff->setReadOnly(true);
    // A diff keeps its lines; a refusal is prose, wrapped to the width.
    m_diff->setLineWrapMode(saves ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    if (saves) {
        m_diff->setFont(fixed);
    }
    m_diff->setPlainText(reviewShownText(review));
    m_diff->setAccessibleName(uiText(ids::kReviewEditsName));
    column->addWidget(m_diff, 3);

    // The save's renumbering would bury the user's edits: folded, under its summary.
    const QString summary = QString::fromStdString(reviewOwnChangesSummary(review));
    m_ownChangesButton = named(new QToolButton(this), "cmdReviewOwnChanges");
    m_ownChangesButton->setCheckable(true);
    m_ownChangesButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ownChangesButton->setArrowType(Qt::RightArrow);
    m_ownChangesButton->setAutoRaise(true);
    m_ownChangesButton->setText(summary);
    m_ownChangesButton->setVisible(changes && !summary.isEmpty());
    column->addWidget(m_ownChangesButton);
    m_ownChanges = named(new QPlainTextEdit(this), "txtReviewOwnChanges");
    m_ownChanges->setReadOnly(true);
    m_ownChanges->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ownChanges->setFont(fixed);
    m_ownChanges->setAccessibleName(summary);
    if (changes) {
        m_ownChanges->setPlainText(reviewOwnChangesText(review));
    }
    m_ownChanges->setVisible(false);
    column->addWidget(m_ownChanges, 3);
    connect(m_ownChangesButton, &QToolButton::toggled, this, [this](bool unfolded) {
        m_ownChangesButton->setArrowType(unfolded ? Qt::DownArrow : Qt::RightArrow);
        m_ownChanges->setVisible(unfolded);
    });

    m_documents = named(new QPlainTextEdit(this), "txtReviewDocuments");
    m_documents->setReadOnly(true);
    m_documents->setPlainText(QString::fromStdString(reviewDocumentsText(review)));
    m_documents->setAccessibleName(uiText(ids::kReviewDocumentsName));
    m_documents->setVisible(!review.documents.empty());
    column->addWidget(m_documents, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_save = named(buttons->addButton(uiText(ids::kSaveCaption), QDialogButtonBox::AcceptRole),
                   "cmdReviewSave");
    // A save that would change nothing is not offered.
    m_save->setEnabled(changes);
    QPushButton* close =
        named(buttons->addButton(uiText(ids::kReviewCloseCaption), QDialogButtonBox::RejectRole),
              "cmdReviewClose");
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(680, 420);
}

}  // namespace tessary
