/*
 * Shows the core's messages and questions in Qt boxes and switches the wait cursor. inform and
 * showMessage share showBox, while ask builds its own box for its two buttons and the answer. Each
 * call returns only once its box is closed.
 */
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace tessary {

// Only the pair is replaced; a lone line feed passes through as it is.
QString messageText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

void showBox(QWidget* parent, MessageKind kind, const std::string& text, const std::string& title) {
    QMessageBox box(iconOf(kind), QString::fromStdString(title), messageText(text), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("messageBox"));
    // Without this Qt may take a text with tags in it for rich text and hide them.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtDialogs::inform(const std::string& text, const std::string& title) {
    showBox(m_parent, MessageKind::Information, text, title);
}

void QtDialogs::showMessage(MessageKind kind, const std::string& text) {
    showBox(m_parent, kind, text, kApplicationTitle);
}

// Enter answers Yes, the default button; any result but Yes counts as no.
bool QtDialogs::ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), messageText(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

// Qt stacks override cursors, so each begin needs its own end.
void WaitCursor::begin() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::end() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tessary
