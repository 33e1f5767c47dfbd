#pragma once
// The Setup tab: the subscriber setup menu items offered, one box each. The boxes follow the
// editor's setup options and send clicks to the option handler. Made when first shown, as the key
// map tabs are.

#include <array>

#include "keymap/key_map_editor.h"
#include "keymap/setup_options.h"
#include "ui/tab_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace tessary {

struct KeymapContext;

class SetupTabPage : public TabPage {
    Q_OBJECT
public:
    explicit SetupTabPage(KeymapContext& ctx, QWidget* parent = nullptr);
    ~SetupTabPage() override;

    // Every option as the editor has it.
    void mirror() override;

protected:
    // The change marks stay beside their boxes when the caption fitting moves them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls() override;
    void connectControls() override;
    void applyCaptionTexts() override;
    void mirrorOption(SetupOption option);
    void mirrorChangeMark(SetupOption option);
    void placeChangeMark(SetupOption option);

    KeymapContext& m_ctx;
    int m_editorListener = 0;
    QGroupBox* frameSetup = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, kSetupOptionCount> m_setupBoxes{};
    // Left of each box: its caption has no room to spare in every language.
    std::array<QLabel*, kSetupOptionCount> m_changeMarks{};
};

}  // namespace tessary
