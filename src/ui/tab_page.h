#pragma once
// A page of the tab control. Its controls are made when the page is first shown (or asked for),
// so that the window comes up without building pages nobody has looked at yet.

#include <QWidget>

namespace tessary {

class TabPage : public QWidget {
    Q_OBJECT
public:
    // Makes the controls, with the captions of the language when they were applied already, and
    // shows the core's state on them. False when they were made before.
    bool ensureBuilt();
    bool isBuilt() const { return m_built; }

    // The captions of the current language, on the controls now or when they are made.
    void applyCaptions();
    // The core's state on the controls.
    virtual void mirror() = 0;

protected:
    using QWidget::QWidget;

    virtual void buildControls() = 0;
    virtual void connectControls() = 0;
    virtual void applyCaptionTexts() = 0;
    // The controls are made, captioned and mirrored.
    virtual void controlsMade() {}

private:
    bool m_built = false;
    bool m_captioned = false;
};

}  // namespace tessary
