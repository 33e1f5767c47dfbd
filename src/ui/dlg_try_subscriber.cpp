/*
 * Walks a simulated call over the key map in the editor and shows it as a keypad, the text heard
 * and a log. Keypad clicks and typed digits both end in pressKey, which hands the key to m_walk,
 * logs the steps that came of it and redraws through refresh. letItPlay takes the same path
 * without a key. A listener on the editor keeps the dialog current: a changed conversation starts
 * the call over, a changed grid only redraws. Speech runs through the functions in m_speech, which
 * a caller can replace.
 */
#include "ui/dlg_try_subscriber.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "host/host_environment.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "keymap/keypad_picture.h"
#include "keymap/menu_rules.h"
#include "keymap/walk_speech.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/design_controls.h"
#include "ui/row_list.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

// The order is shared by the header labels in applyCaptions and the cells in addLogLines;
// kLogColumns, last, is the number of columns.
enum LogColumn { kKeysCol, kWhatCol, kThenCol, kLogColumns };

// refresh cuts a key's label to this width less 10, so 108 pixels, to keep it off the button's
// edges.
constexpr int kKeyWidth = 118;
constexpr int kKeyHeight = 46;

// The string is loaded anew on each call, so setting a caption again is enough to follow the
// language.
QString text(long id, const std::vector<std::string>& args = {}) {
    return QString::fromStdString(fillPlaceholders(mymyLoadString(id), args));
}

// The table follows the order of kKeypadLayout, and the key must be one of that layout: its
// position there is the index into the names.
const char* keyName(char key) {
    static const char* const names[] = {
        "cmdTryKey1", "cmdTryKey2", "cmdTryKey3", "cmdTryKey4",    "cmdTryKey5", "cmdTryKey6",
        "cmdTryKey7", "cmdTryKey8", "cmdTryKey9", "cmdTryKeyStar", "cmdTryKey0", "cmdTryKeyHash"};
    const std::string layout = kKeypadLayout;
    return names[layout.find(key)];
}

// The button's caption doubles as the title, without the ampersand that marks its access key. A
// cancelled file dialog gives an empty string, which saveWav takes as no choice.
QString defaultWavFile(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, uiText(ids::kTrySaveWav).remove(QLatin1Char('&')),
                                        QString(), uiText(ids::kWavFiles));
}

}  // namespace

// Makes the controls without captions, then lays them out, connects them and listens to the
// editor. The closing refresh fills in all texts and states, so it has to come after every control
// exists.
dlgTrySubscriber::dlgTrySubscriber(KeyMapEditor& editor, const HostEnvironment& host,
                                   Dialogs& dialogs, TrySpeech speech, QWidget* parent)
    : QDialog(parent),
      m_editor(editor),
      m_host(host),
      m_dialogs(dialogs),
      m_speech(std::move(speech)),
      m_walk(playbackConflictRuleApplies(host)) {
    setObjectName(QStringLiteral("dlgTrySubscriber"));
    setModal(false);
    resize(800, 600);
    // TrySpeech sets no default for this function alone; one given by the caller is kept.
    if (!m_speech.chooseWavFile) {
        m_speech.chooseWavFile = defaultWavFile;
    }

    keypadTry = named(new QFrame(this), "keypadTry");
    // A plain frame takes no focus; this lets it hold the focus it gets at the end of the
    // constructor.
    keypadTry->setFocusPolicy(Qt::StrongFocus);
    auto* keys = new QGridLayout(keypadTry);
    keys->setSpacing(4);
    // Fills the grid row by row: with three columns, i = 10 lands in row 3, column 1, both counted
    // from 0.
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const char key = kKeypadLayout[i];
        auto* button = named(new QPushButton(keypadTry), keyName(key));
        button->setFixedSize(kKeyWidth, kKeyHeight);
        // Push buttons in a dialog are auto-default unless told otherwise, and could then take
        // Enter from cmdTryPlayOn.
        button->setAutoDefault(false);
        // The keyboard's keys press them; the focus stays where it is.
        button->setFocusPolicy(Qt::NoFocus);
        // The key is captured by value, as the loop's variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        keys->addWidget(button, static_cast<int>(i) / kKeypadColumns,
                        static_cast<int>(i) % kKeypadColumns);
        m_keys[i] = button;
    }

    cmdTryPlayOn = named(new QPushButton(this), "cmdTryPlayOn");
    cmdTryPlayOn->setDefault(true);  // Enter lets the part play on
    cmdTryRestart = named(new QPushButton(this), "cmdTryRestart");
    cmdTryRestart->setAutoDefault(false);
    lblTryState = named(new QLabel(this), "lblTryState");
    QFont bold = lblTryState->font();
    bold.setBold(true);
    lblTryState->setFont(bold);
    lblTryHearsCaption = named(new QLabel(this), "lblTryHearsCaption");
    lblTryHears = named(new QLabel(this), "lblTryHears");
    lblTryHears->setWordWrap(true);
    lblTryHears->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTryHears->setMargin(6);
    lblTryHears->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long menu scrolls rather than push the keypad and the log apart.
    auto* hearsArea = named(new QScrollArea(this), "scrTryHears");
    // The scroll area takes the label over as its child.
    hearsArea->setWidget(lblTryHears);
    // The label follows the width of the area, so its text wraps there and only the height
    // scrolls.
    hearsArea->setWidgetResizable(true);
    hearsArea->setMinimumSize(380, 230);
    cmdTrySpeak = named(new QPushButton(this), "cmdTrySpeak");
    cmdTrySpeak->setAutoDefault(false);
    cmdTrySaveWav = named(new QPushButton(this), "cmdTrySaveWav");
    cmdTrySaveWav->setAutoDefault(false);
    lblTrySpeech = named(new QLabel(this), "lblTrySpeech");
    lblTrySpeech->setWordWrap(true);
    lblTryLog = named(new QLabel(this), "lblTryLog");
    lstTryLog = makeRowList(this, "lstTryLog", kLogColumns, kWhatCol);
    lstTryLog->setMinimumHeight(150);
    lblTryLog->setBuddy(lstTryLog);
    cmdTryClose = named(new QPushButton(this), "cmdTryClose");
    cmdTryClose->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(keypadTry);
    auto* walkButtons = new QHBoxLayout;
    walkButtons->addWidget(cmdTryPlayOn);
    walkButtons->addWidget(cmdTryRestart);
    left->addLayout(walkButtons);
    left->addStretch(1);
    auto* speechButtons = new QHBoxLayout;
    speechButtons->addWidget(cmdTrySpeak);
    speechButtons->addWidget(cmdTrySaveWav);
    speechButtons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(lblTryState);
    right->addWidget(lblTryHearsCaption);
    right->addWidget(hearsArea, 1);
    right->addLayout(speechButtons);
    right->addWidget(lblTrySpeech);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdTryClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblTryLog);
    layout->addWidget(lstTryLog, 1);
    layout->addLayout(bottom);

    connect(cmdTryPlayOn, &QPushButton::clicked, this, [this] { letItPlay(); });
    connect(cmdTryRestart, &QPushButton::clicked, this, [this] { restart(); });
    connect(cmdTrySpeak, &QPushButton::clicked, this, [this] { speakNow(); });
    connect(cmdTrySaveWav, &QPushButton::clicked, this, [this] { saveWav(); });
    connect(cmdTryClose, &QPushButton::clicked, this, &QDialog::close);

    // The keyboard's keypad keys reach the walk wherever the focus is in the dialog.
    installEventFilter(this);
    // The search goes down through all levels, so it also finds the keypad's buttons and the inner
    // widgets of the log. It has to run after the controls are made: a widget added later would
    // not have the filter. Without it the log would take typed digits for its own item search.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }

    // A changed conversation empties the log and begins again. A changed grid, whichever tab it
    // belongs to, leaves the call where it is and shows what the keys do there now.
    m_listener = m_editor.addListener([this](EditorChange what, int) {
        switch (what) {
            case EditorChange::Conversation:
                restart();
                break;
            case EditorChange::Grid:
            case EditorChange::GridReplaced:
            case EditorChange::TabOffer:
                refresh();
                break;
            default:
                break;
        }
    });
    refresh();
    // From the frame, Enter goes to the dialog's default button, cmdTryPlayOn.
    keypadTry->setFocus(Qt::OtherFocusReason);
}

dlgTrySubscriber::~dlgTrySubscriber() {
    // The callback holds this dialog's pointer, so it must not stay registered once the dialog is
    // gone.
    m_editor.removeListener(m_listener);
}

// Called by each refresh, so the captions need no language listener of their own here.
void dlgTrySubscriber::applyCaptions() {
    setWindowTitle(text(ids::kTryTitle));
    cmdTryPlayOn->setText(text(ids::kTryPlayOn));
    cmdTryRestart->setText(text(ids::kTryRestart));
    lblTryHearsCaption->setText(text(ids::kTryHears));
    cmdTrySpeak->setText(text(ids::kTrySpeak));
    cmdTrySaveWav->setText(text(ids::kTrySaveWav));
    lblTryLog->setText(text(ids::kTryWalkCaption));
    cmdTryClose->setText(text(ids::kTryClose));
    lstTryLog->setHeaderLabels(
        {text(ids::kTryKeysColumn), text(ids::kTryWhatColumn), text(ids::kTryThenColumn)});
    keypadTry->setAccessibleName(QString::fromStdString(mymyLoadString(ids::kKeypadCaption)));
    keypadTry->setToolTip(text(ids::kTryKeyboardHint));
}

// Shows the walk as it stands without moving it on, so it can be called after any edit. It depends
// on m_walk, the editor's grids and the current voice, not on what was shown before.
void dlgTrySubscriber::refresh() {
    applyCaptions();
    const WalkState state = m_walk.state();
    QString now = text(ids::kTryNow, {walkStateText(state)});
    // Keys held have been pressed but have not run yet; they stand beside the state so that the
    // user sees what the next key adds to.
    if (!m_walk.pending().empty()) {
        now += QStringLiteral("   ") + text(ids::kTryHeld, {m_walk.pending()});
    }
    lblTryState->setText(now);
    lblTryHears->setText(QString::fromStdString(heardTextShown(m_editor, state)));

    // Each key shows what it does here, after the keys held.
    const int tab = walkStateTab(state);
    const bool rule = playbackConflictRuleApplies(m_host);
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        QPushButton* button = m_keys[i];
        const QString digit = QString(QLatin1Char(kKeypadLayout[i]));
        QString label;
        QString tip;
        // A negative number means that the state has no tab; each key then shows its digit alone,
        // with an empty tooltip.
        if (tab >= 0) {
            const KeyMapGrid& grid = m_editor.grid(tab);
            const KeypadLevel level =
                keypadLevel(grid, tab, gridConflicts(grid, tab, rule), rule, m_walk.pending());
            // The level's keys are taken in the order of kKeypadLayout, the same as m_keys, so one
            // index serves for digit, button and meaning.
            const KeypadKey& k = level.keys[i];
            label = QString::fromStdString(k.label);
            tip = QString::fromStdString(k.hover.empty() ? k.label : k.hover);
        }
        // Only the visible label is shortened; the accessible name below keeps it whole.
        button->setText(digit + QLatin1Char('\n') +
                        button->fontMetrics().elidedText(label, Qt::ElideRight, kKeyWidth - 10));
        button->setToolTip(tip);
        button->setAccessibleName(label.isEmpty() ? digit : digit + QLatin1Char(' ') + label);
        // Once the call has ended, neither a key nor playing on is offered; cmdTryRestart stays
        // enabled.
        button->setEnabled(!m_walk.ended());
    }
    cmdTryPlayOn->setEnabled(!m_walk.ended());

    // Asking espeak-ng loads the voice: once per language, not on every edit.
    const std::string voice = walkVoice();
    if (voice != m_speechVoice) {
        m_speechVoice = voice;
        m_speechReady = m_speech.available(voice);
    }
    const SpeechResult& speech = m_speechReady;
    const QString why = QString::fromStdString(speechProblemText(speech, voice));
    for (QPushButton* button : {cmdTrySpeak, cmdTrySaveWav}) {
        button->setEnabled(static_cast<bool>(speech));
        button->setToolTip(why);
    }
    lblTrySpeech->setText(why);
    // Hidden when there is nothing to report, so that the empty label takes no room in the layout.
    lblTrySpeech->setVisible(!why.isEmpty());
}

// Adds a row for each step from index from on. The callers note the number of steps before they
// act: with 3 before and 5 after, steps 3 and 4 are added. When nothing was added, the current row
// stays as it is.
void dlgTrySubscriber::addLogLines(std::size_t from) {
    const std::vector<WalkStep>& steps = m_walk.steps();
    QTreeWidgetItem* last = nullptr;
    for (std::size_t i = from; i < steps.size(); ++i) {
        const WalkStep& s = steps[i];
        // Stays empty for a step that neither moved, played on nor ended the call.
        QString then;
        if (s.outcome == StepOutcome::Moved || s.outcome == StepOutcome::PlayedOn) {
            const std::string where = walkStateText(s.to);
            then = QString::fromStdString(
                s.nextMessage ? fillPlaceholders(mymyLoadString(ids::kWalkNextMessage), {where})
                              : where);
        } else if (s.outcome == StepOutcome::Ended) {
            // The end is named from the fixed state, not from s.to.
            then = QString::fromStdString(walkStateText(WalkState::Ended));
        }
        // A step taken without a key gets a text of its own instead of an empty cell.
        const std::string keys = s.keys.empty() ? mymyLoadString(ids::kWalkNoKey) : s.keys;
        // Given the list as parent, the item is appended to it and owned by it.
        last = new QTreeWidgetItem(lstTryLog, QStringList{QString::fromStdString(keys),
                                                          QString::fromStdString(s.what), then});
        last->setToolTip(kWhatCol, QString::fromStdString(s.line));
    }
    if (last != nullptr) {
        lstTryLog->setCurrentItem(last);
        lstTryLog->scrollToItem(last);
    }
    lstTryLog->resizeColumnToContents(kKeysCol);
    lstTryLog->resizeColumnToContents(kThenCol);
}

// The count is taken before the press, since press can append steps. refresh runs even if none was
// added, because the keys held may have changed.
void dlgTrySubscriber::pressKey(char key) {
    const std::size_t from = m_walk.steps().size();
    m_walk.press(m_editor, key);
    addLogLines(from);
    refresh();
}

void dlgTrySubscriber::letItPlay() {
    const std::size_t from = m_walk.steps().size();
    m_walk.pause(m_editor);
    addLogLines(from);
    refresh();
}

// The walk and the log are emptied together: addLogLines only appends, so rows left here would mix
// with those of the new call.
void dlgTrySubscriber::restart() {
    m_walk.restart();
    lstTryLog->clear();
    refresh();
}

// Speaks the text of the current state, whatever part of it is scrolled into view.
void dlgTrySubscriber::speakNow() {
    const std::string voice = walkVoice();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SpeechResult said = m_speech.speak(heardText(m_editor, m_walk.state()), voice);
    // Override cursors stack, so each one set needs its restore; it comes before the warning,
    // which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!said) {
        m_dialogs.warn(speechProblemText(said, voice));
    }
}

// Asks for the file first, so a cancelled choice costs no synthesis. The file is written only
// after the audio was made without a problem.
void dlgTrySubscriber::saveWav() {
    const QString file = m_speech.chooseWavFile(this);
    if (file.isEmpty()) {
        return;
    }
    const std::string voice = walkVoice();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SpeechAudio audio = m_speech.synthesize(heardText(m_editor, m_walk.state()), voice);
    QApplication::restoreOverrideCursor();
    if (!audio.result) {
        m_dialogs.warn(speechProblemText(audio.result, voice));
        return;
    }
    const std::string path = file.toStdString();
    // A failed write is reported with the path and the reason.
    if (const WriteResult r = replaceFile(path, wavBytes(audio.samples, audio.sampleRate)); !r) {
        m_dialogs.warn(fillPlaceholders(mymyLoadString(ids::kSpeechNotWritten), {path, r.error}));
    }
}

// Sees key presses before the focused control does and turns keypad characters into key presses of
// the walk; everything else goes on as usual.
bool dlgTrySubscriber::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        const QString typed = key->text();
        // Shift is not among the modifiers ruled out, as many keyboards need it for * and #. Keys
        // without a character, such as the arrows, fail the length test.
        if ((key->modifiers() & chord) == 0 && typed.size() == 1 &&
            QStringLiteral("0123456789*#").contains(typed[0])) {
            if (!m_walk.ended()) {
                pressKey(typed[0].toLatin1());
            }
            // Consumed even after the call has ended, so that a digit does not reach the focused
            // control instead.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tessary
