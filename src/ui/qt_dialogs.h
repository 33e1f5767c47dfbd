#pragma once
// Message boxes and the wait cursor of the window program.

#include <QPointer>
#include <QWidget>

#include "host/busy_indicator.h"
#include "platform/dialogs.h"

namespace tessary {

// Qt message boxes over the main window: OK for messages, Yes and No for questions, each with
// the icon of its kind.
class QtDialogs : public Dialogs {
public:
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    void inform(const std::string& text, const std::string& title = kApplicationTitle) override;
    bool ask(const std::string& text, const std::string& title = kApplicationTitle) override;
    void showMessage(MessageKind kind, const std::string& text) override;
    int choose(const std::string& text, const std::vector<std::string>& answers,
               int cancel) override;

private:
    QPointer<QWidget> m_parent;
};

// The wait cursor over the whole program while a save runs.
class WaitCursor : public BusyIndicator {
public:
    void begin() override;
    void end() override;
};

// A message text as a box shows it: the scripts' CR LF line ends become plain line breaks.
QString messageText(const std::string& text);

}  // namespace tessary
