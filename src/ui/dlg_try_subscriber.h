#pragma once
// Try as Subscriber: a call walked on a telephone keypad over the key map being edited. It shows
// the state of the call and what the subscriber hears there, a log of the walk, and speaks the
// menu. It stays open beside the main window and follows every edit.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "keymap/subscriber_walk.h"
#include "platform/speech.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessary {

class HostEnvironment;
class KeyMapEditor;
class Dialogs;

// How the dialog speaks; tests give their own.
struct TrySpeech {
    std::function<SpeechResult(const std::string& voice)> available = speechAvailable;
    std::function<SpeechResult(const std::string& text, const std::string& voice)> speak =
        tessary::speak;
    std::function<SpeechAudio(const std::string& text, const std::string& voice)> synthesize =
        synthesizeSpeech;
    // The WAV file to write; "" when the user chose none.
    std::function<QString(QWidget* parent)> chooseWavFile;
};

class dlgTrySubscriber : public QDialog {
    Q_OBJECT
public:
    dlgTrySubscriber(KeyMapEditor& editor, const HostEnvironment& host, Dialogs& dialogs,
                     TrySpeech speech = {}, QWidget* parent = nullptr);
    ~dlgTrySubscriber() override;

    const SubscriberWalk& walk() const { return m_walk; }
    // One key pressed, as by the keypad or the keyboard.
    void pressKey(char key);
    // No key: the part plays on, or the keys held run.
    void letItPlay();
    void restart();
    // The state, what is heard, the keypad's labels and the speech buttons from the key map as
    // it is now, in the current language.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyCaptions();
    void addLogLines(std::size_t from);
    void speakNow();
    void saveWav();

    KeyMapEditor& m_editor;
    const HostEnvironment& m_host;
    Dialogs& m_dialogs;
    TrySpeech m_speech;
    SubscriberWalk m_walk;
    int m_listener = 0;
    std::string m_speechVoice;  // the voice m_speechReady was asked for
    SpeechResult m_speechReady;

    QWidget* keypadTry = nullptr;
    std::array<QPushButton*, 12> m_keys{};
    QLabel* lblTryState = nullptr;
    QLabel* lblTryHearsCaption = nullptr;
    QLabel* lblTryHears = nullptr;
    QLabel* lblTrySpeech = nullptr;
    QLabel* lblTryLog = nullptr;
    QTreeWidget* lstTryLog = nullptr;
    QPushButton* cmdTrySpeak = nullptr;
    QPushButton* cmdTrySaveWav = nullptr;
    QPushButton* cmdTryRestart = nullptr;
    QPushButton* cmdTryPlayOn = nullptr;
    QPushButton* cmdTryClose = nullptr;
};

}  // namespace tessary
