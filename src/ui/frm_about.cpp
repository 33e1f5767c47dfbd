/*
 * Shows a fixed-size dialog with version and maker lines and a link that pops up a menu of
 * languages. The constructor places the controls with literal texts; the first showing runs
 * Form_Load, which sets the captions, prepares the language state and fills the menu. Mouse and
 * key input on the link comes through eventFilter, and a press by assistive tools through
 * doAction; all of them open the same menu. A menu item carries its language number in its data,
 * and mnuLanguageList_Click writes that number to the shared LanguageState before it refreshes
 * fonts and captions in the top-level windows.
 */
#include "ui/frm_about.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "ui/caption_fitting.h"
#include "ui/language_fonts.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

// The logos are compiled into the window library; a static library needs its resources named once.
static void initAboutResources() {
    // The macro declares a function itself, so it has to expand outside every namespace; within
    // tessary the linker would look for a name that the resource does not define.
    Q_INIT_RESOURCE(about);
}

namespace tessary {

namespace {

// A twip is 1/1440 inch: at 96 dpi 15 of them make a pixel, so 6090 by 3285 is 406 by 219 pixels.
constexpr int kClientWidth = 6090;  // twips
constexpr int kClientHeight = 3285;

// The number as the original's Str() writes it: a blank in the sign position unless negative.
QString withSignPosition(int number) {
    // 47 becomes " 47", 0 becomes " 0" and -3 stays "-3".
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

// The object name matters beyond lookup: languageLinkFactory recognises the link by it.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& design) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(design);
    return label;
}

// A label whose caption comes from the language grows to the right within the box, never past it.
QLabel* makeCaptioned(QWidget* parent, const char* name, const QRect& design) {
    QLabel* label = makeLabel(parent, name, design);
    noteCaptionPlace(label, design, px(kClientWidth));
    return label;
}

// The wait cursor for as long as a language switch runs, whatever fails on the way.
struct WaitCursorScope {
    WaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QApplication::restoreOverrideCursor(); }
    // The override cursors form a stack; a copy would pop it twice for a single push.
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// The widest lines below start at 180 and run 5835 twips to 6015, which leaves 75 within the
// client width of 6090.
const QRect kVersionTitle = twipsRect(3240, 300, 975, 195);
const QRect kVersion = twipsRect(4260, 300, 1755, 255);
const QRect kCopyright = twipsRect(180, 1140, 5835, 195);
const QRect kTrademark = twipsRect(180, 1500, 5835, 195);
const QRect kChangeLanguage = twipsRect(180, 1860, 2895, 195);
const QRect kAddress1 = twipsRect(1680, 2460, 2835, 195);
const QRect kAddress2 = twipsRect(1680, 2700, 2835, 195);
const QRect kAddress3 = twipsRect(1680, 2940, 2835, 195);

// "Change Language" is drawn as a link on a label; assistive tools are told it is one, which
// opens the list of languages when pressed.
class LanguageLinkAccessible : public QAccessibleWidget {
public:
    explicit LanguageLinkAccessible(QWidget* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text which) const override {
        // The name falls back to the caption, so it follows a language switch by itself;
        // frmAbout_Auto_Init sets only a description on the link. The cast holds because
        // languageLinkFactory makes this object for class QLabel only, and remove() works on a
        // copy of the text.
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text().remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(which);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Opens the menu below the link rather than at the mouse, since the pointer can be anywhere
    // when an assistive tool presses. Other actions, and a link whose window is not an frmAbout,
    // do nothing.
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (auto* about = qobject_cast<frmAbout*>(widget()->window())) {
                about->openLanguageListAtLink();
            }
        }
    }
};

// Qt consults an installed factory for objects all over the application, so both class and object
// name are checked. Null leaves the object to the other factories.
QAccessibleInterface* languageLinkFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (className == QLatin1String("QLabel") && widget != nullptr &&
        widget->objectName() == QLatin1String("lblChangeLanguage")) {
        return new LanguageLinkAccessible(widget);
    }
    return nullptr;
}

}  // namespace

frmAbout::frmAbout(LanguageState& languages, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_languages(languages),
      m_dialogs(dialogs) {
    initAboutResources();
    // The static initializer runs once per process, however many boxes are made; the comma
    // expression only gives it a value to hold.
    static const bool linkDescribed = (QAccessible::installFactory(languageLinkFactory), true);
    (void)linkDescribed;
    setObjectName(QStringLiteral("frmAbout"));
    QFont design(QStringLiteral("MS Sans Serif"));
    design.setPointSizeF(8.25);
    // Set before the labels are made: the bold and underlined fonts below start as copies of what
    // a label inherits from the box.
    setFont(design);
    setFixedSize(px(kClientWidth), px(kClientHeight));
    setWindowTitle(QStringLiteral("Editing - Custom Keypad Mapping"));

    picOrluneLogo = makeLabel(this, "picOrluneLogo", twipsRect(180, 60, 2190, 870));
    picOrluneLogo->setPixmap(QPixmap(QStringLiteral(":/about/orlune_logo.png")));
    picOrluneLogo->setScaledContents(true);

    lblVersionTitle = makeCaptioned(this, "lblVersionTitle", kVersionTitle);
    lblVersionTitle->setProperty("index", 1);  // element 1 of its control array
    QFont bold = lblVersionTitle->font();
    bold.setBold(true);
    lblVersionTitle->setFont(bold);
    lblVersion = makeLabel(this, "lblVersion", kVersion);
    lblCopyright = makeCaptioned(this, "lblCopyright", kCopyright);
    lblTrademark = makeCaptioned(this, "lblTrademark", kTrademark);

    lblChangeLanguage = makeCaptioned(this, "lblChangeLanguage", kChangeLanguage);
    QPalette link = lblChangeLanguage->palette();
    // The blue is stored under WindowText, so eventFilter can switch the text to HighlightedText
    // on focus and get the blue back just by naming the role again.
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblChangeLanguage->setPalette(link);
    QFont underlined = lblChangeLanguage->font();
    underlined.setUnderline(true);
    lblChangeLanguage->setFont(underlined);
    lblChangeLanguage->setCursor(Qt::PointingHandCursor);
    // A link: reached by Tab and followed with Enter or Space.
    lblChangeLanguage->setFocusPolicy(Qt::StrongFocus);
    // A QLabel has no clicked signal; eventFilter turns the releases and key presses on it into
    // one.
    lblChangeLanguage->installEventFilter(this);

    picQuenmarLogo = makeLabel(this, "picQuenmarLogo", twipsRect(150, 2370, 1380, 780));
    picQuenmarLogo->setPixmap(QPixmap(QStringLiteral(":/about/quenmar_logo.png")));
    picQuenmarLogo->setScaledContents(true);
    lblQuenmarAddress1 = makeCaptioned(this, "lblQuenmarAddress1", kAddress1);
    lblQuenmarAddress2 = makeCaptioned(this, "lblQuenmarAddress2", kAddress2);
    lblQuenmarAddress3 = makeCaptioned(this, "lblQuenmarAddress3", kAddress3);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4680, 2760, 1275, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    // Never on a menu bar: it only pops up over the link.
    mnuSelectLanguage = new QMenu(this);
    mnuSelectLanguage->setObjectName(QStringLiteral("mnuSelectLanguage"));
    mnuSelectLanguage->setTitle(QStringLiteral("Select Language"));
    // Item 0 exists from the start as a placeholder. Form_Load puts the first language into it;
    // with an empty list of languages the placeholder stays.
    addLanguageItem()->setText(QStringLiteral("LanguageList"));
}

frmAbout::~frmAbout() = default;

QString frmAbout::versionText(int major, int minor, int revision) {
    return withSignPosition(major) + QLatin1Char('.') + withSignPosition(minor).trimmed() +
           uiText(ids::kBuildWord) + withSignPosition(revision);
}

QString frmAbout::versionText() {
    return versionText(TESSARY_VERSION_MAJOR, TESSARY_VERSION_MINOR, TESSARY_VERSION_REVISION);
}

// The language switch finds this method as object name plus "_Auto_Init", so it must keep its
// name, take no arguments and stay known to the meta-object. Each label is fitted right after its
// text is set, because the new text may need another width.
void frmAbout::frmAbout_Auto_Init() {
    setWindowTitle(uiText(ids::kWindowTitleText));
    // The design gives the box the main window's title; tools that list windows name it apart.
    setAccessibleName(uiText(ids::kAboutCaption));
    cmdOK->setText(uiText(ids::kOkCaption));
    lblQuenmarAddress2->setText(uiText(ids::kMakerAddress2));
    fitCaption(lblQuenmarAddress2);
    lblQuenmarAddress3->setText(uiText(ids::kMakerAddress3));
    fitCaption(lblQuenmarAddress3);
    lblChangeLanguage->setText(uiText(ids::kChangeLanguageCaption));
    lblChangeLanguage->setAccessibleDescription(uiText(ids::kLanguageLinkDescription));
    fitCaption(lblChangeLanguage);
    lblTrademark->setText(uiText(ids::kTrademarkText));
    fitCaption(lblTrademark);
    lblCopyright->setText(uiText(ids::kCopyrightText));
    fitCaption(lblCopyright);
    lblQuenmarAddress1->setText(uiText(ids::kMakerAddress1));
    fitCaption(lblQuenmarAddress1);
    lblVersionTitle->setText(uiText(ids::kVersionTitleCaption));
    fitCaption(lblVersionTitle);
    mnuSelectLanguage->setTitle(uiText(ids::kSelectLanguageCaption));
}

void frmAbout::showEvent(QShowEvent* event) {
    if (!m_loaded) {
        // Set before the work: a load that fails part way is not repeated by the next showing, nor
        // by one that arrives while a failure is being reported.
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmAbout::reportLoadFailure(const std::exception& e) {
    m_dialogs.fail("Error in FormLoad routine:" + asFailure(e).description());
}

// The work is cut into steps, each handed to runStatement with reportLoadFailure as its handler,
// so one language that cannot be named is reported as a failure of its own item.
void frmAbout::Form_Load() {
    const auto step = [this](auto&& statement) {
        runStatement([this](const Failure& failure) { reportLoadFailure(failure); }, statement);
    };
    step([&] { frmAbout_Auto_Init(); });
    step([&] { lblVersion->setText(versionText()); });
    step([&] {
        // The language fonts reach every window, also where the program has not wired them.
        if (!m_languages.applyFonts) {
            installLanguageFontHook(m_languages);
        }
    });
    step([&] { InitalizeLanguages(m_languages, m_dialogs); });
    // Read only after InitalizeLanguages has run, and copied so that the loop's bounds do not
    // depend on the shared state while the steps work.
    const std::vector<std::string> codes = m_languages.strLanguages;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        step([&] {
            // With three codes, the first takes over the placeholder and two items are added, so
            // item k belongs to code k.
            QAction* item = k == 0 ? mnuLanguageList.at(0) : addLanguageItem();
            item->setText(QString::fromStdString(LanguageNameFromCode(codes[k])));
            // Number 1033 is stored as the text " 1033"; mnuLanguageList_Click trims the blank
            // before it converts.
            item->setData(withSignPosition(static_cast<int>(LCIDFromLanguageCode(codes[k]))));
        });
    }
}

// The index is taken before the append, so it equals the item's position, and the click handler
// captures it by value. Removing or reordering items later would make a click pick another
// language.
QAction* frmAbout::addLanguageItem() {
    const int index = static_cast<int>(mnuLanguageList.size());
    QAction* item = mnuSelectLanguage->addAction(QString());
    item->setObjectName(QStringLiteral("mnuLanguageList%1").arg(index));
    connect(item, &QAction::triggered, this, [this, index] { mnuLanguageList_Click(index); });
    mnuLanguageList.append(item);
    return item;
}

void frmAbout::openLanguageListAtLink() {
    // By keyboard the menu opens below the link, where the focus is.
    mnuSelectLanguage->popup(
        lblChangeLanguage->mapToGlobal(lblChangeLanguage->rect().bottomLeft()));
    // popup() returns at once, so the item can be made active on the open menu. value(0) would
    // give null instead of asserting on an empty list.
    mnuSelectLanguage->setActiveAction(mnuLanguageList.value(0));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblChangeLanguage && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier and still counts as plain; Ctrl+Enter
        // or Shift+Space does not.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                      key->key() == Qt::Key_Space)) {
            openLanguageListAtLink();
            // Consumed here: passed on, Enter would reach the dialog and press its default button,
            // cmdOK.
            return true;
        }
    }
    if (watched == lblChangeLanguage &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The focus shows as the link highlighted; a frame would take room from its text.
        const bool focused = event->type() == QEvent::FocusIn;
        // A child widget paints its background role only while auto-fill is on, so the highlight
        // needs both settings. The event is not consumed, and the label still handles its focus
        // change.
        lblChangeLanguage->setAutoFillBackground(focused);
        lblChangeLanguage->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
        lblChangeLanguage->setForegroundRole(focused ? QPalette::HighlightedText
                                                     : QPalette::WindowText);
    }
    if (watched == lblChangeLanguage && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The label that took the press also gets the release when the mouse has left it; the
        // check lets the user cancel by dragging away.
        if (mouse->button() == Qt::LeftButton &&
            lblChangeLanguage->rect().contains(mouse->position().toPoint())) {
            lblChangeLanguage_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::cmdOK_Click() {
    hide();
}

void frmAbout::lblChangeLanguage_Click() {
    mnuSelectLanguage->popup(QCursor::pos());
}

// The order matters: first the language number, then the language itself, then the windows. Each
// step is guarded separately, so a failure in one window does not keep the others from being
// refreshed.
void frmAbout::mnuLanguageList_Click(int index) {
    WaitCursorScope wait;
    ignoringFailures([&] {
        // Thrown inside the guard, so a wrong index leaves lngLanguageID as it was and the steps
        // below apply that language again.
        if (index < 0 || index >= mnuLanguageList.size()) {
            throw Failure(failures::ControlArrayElementMissing,
                          "Control array element does not exist");
        }
        const QString tag = mnuLanguageList[index]->data().toString();
        m_languages.lngLanguageID = tag.trimmed().toUInt();
    });
    ignoringFailures([&] { InitalizeLanguages(m_languages, m_dialogs); });
    // Windows that close on the way are passed over.
    QList<QPointer<QWidget>> windows;
    // A QPointer turns null when its window is deleted, where a raw pointer from this list would
    // dangle.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (!window) {
            continue;
        }
        // The font goes before the captions, because a caption method such as frmAbout_Auto_Init
        // fits its texts as it sets them.
        ignoringFailures([&] { SetFormFont(window, m_languages.lngLanguageID); });
        ignoringFailures([&] {
            // Looked up by name: a window without such a procedure keeps its texts.
            const QByteArray name = window->objectName().toLatin1() + "_Auto_Init";
            // indexOfMethod wants the signature with its parentheses, "frmAbout_Auto_Init()",
            // while invokeMethod wants the bare name. The direct connection finishes the captions
            // before the repaint below is requested.
            if (window->metaObject()->indexOfMethod(name + "()") >= 0) {
                QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection);
            }
        });
        ignoringFailures([&] {
            // Checked again, since the caption method just called may have deleted the window.
            if (!window) {
                return;
            }
            window->update();
            for (QWidget* control : window->findChildren<QWidget*>()) {
                control->update();
            }
        });
    }
}

}  // namespace tessary
