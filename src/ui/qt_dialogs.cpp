#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace tessary {

QString messageText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

void QtDialogs::inform(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), messageText(text),
                    QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), messageText(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void WaitCursor::begin() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::end() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tessary
