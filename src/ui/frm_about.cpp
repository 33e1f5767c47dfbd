#include "ui/frm_about.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "i18n/localize.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "ui/language_fonts.h"
#include "ui/qt_dialogs.h"
#include "ui/twips.h"

// The logos are compiled into the window library; a static library needs its resources named once.
static void initAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace tessary {

namespace {

constexpr int kClientWidth = 6090;  // twips
constexpr int kClientHeight = 3285;

QString text(long id) {
    return QString::fromStdString(mymyLoadString(id));
}

// The number as the original's Str() writes it: a blank in the sign position unless negative.
QString withSignPosition(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& design) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(design);
    return label;
}

// A caption may need more height than the design gave it with the platform's font, and more width
// in another language; it grows to the right within the box, never past it.
void fitCaption(QLabel* label, const QRect& design) {
    QRect r = design;
    const QSize hint = label->sizeHint();
    r.setWidth(std::min(std::max(design.width(), hint.width()), px(kClientWidth) - r.left()));
    r.setHeight(std::max(design.height(), hint.height()));
    label->setGeometry(r);
}

// The wait cursor for as long as a language switch runs, whatever fails on the way.
struct WaitCursorScope {
    WaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

const QRect kVersionTitle = twipsRect(3240, 300, 975, 195);
const QRect kVersion = twipsRect(4260, 300, 1755, 255);
const QRect kCopyright = twipsRect(180, 1140, 5835, 195);
const QRect kTrademark = twipsRect(180, 1500, 5835, 195);
const QRect kChangeLanguage = twipsRect(180, 1860, 2895, 195);
const QRect kAddress1 = twipsRect(1680, 2460, 2835, 195);
const QRect kAddress2 = twipsRect(1680, 2700, 2835, 195);
const QRect kAddress3 = twipsRect(1680, 2940, 2835, 195);

}  // namespace

frmAbout::frmAbout(QWidget* parent, Dialogs* dialogs)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dialogs(dialogs) {
    initAboutResources();
    setObjectName(QStringLiteral("frmAbout"));
    QFont design(QStringLiteral("MS Sans Serif"));
    design.setPointSizeF(8.25);
    setFont(design);
    setFixedSize(px(kClientWidth), px(kClientHeight));
    setWindowTitle(QStringLiteral("Editing - Custom Keypad Mapping"));

    picOrluneLogo = makeLabel(this, "picOrluneLogo", twipsRect(180, 60, 2190, 870));
    picOrluneLogo->setPixmap(QPixmap(QStringLiteral(":/about/orlune_logo.png")));
    picOrluneLogo->setScaledContents(true);

    lblVersionTitle = makeLabel(this, "lblVersionTitle", kVersionTitle);
    lblVersionTitle->setProperty("index", 1);  // element 1 of its control array
    QFont bold = lblVersionTitle->font();
    bold.setBold(true);
    lblVersionTitle->setFont(bold);
    lblVersion = makeLabel(this, "lblVersion", kVersion);
    lblCopyright = makeLabel(this, "lblCopyright", kCopyright);
    lblTrademark = makeLabel(this, "lblTrademark", kTrademark);

    lblChangeLanguage = makeLabel(this, "lblChangeLanguage", kChangeLanguage);
    QPalette link = lblChangeLanguage->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblChangeLanguage->setPalette(link);
    QFont underlined = lblChangeLanguage->font();
    underlined.setUnderline(true);
    lblChangeLanguage->setFont(underlined);
    lblChangeLanguage->setCursor(Qt::PointingHandCursor);
    lblChangeLanguage->installEventFilter(this);

    picQuenmarLogo = makeLabel(this, "picQuenmarLogo", twipsRect(150, 2370, 1380, 780));
    picQuenmarLogo->setPixmap(QPixmap(QStringLiteral(":/about/quenmar_logo.png")));
    picQuenmarLogo->setScaledContents(true);
    lblQuenmarAddress1 = makeLabel(this, "lblQuenmarAddress1", kAddress1);
    lblQuenmarAddress2 = makeLabel(this, "lblQuenmarAddress2", kAddress2);
    lblQuenmarAddress3 = makeLabel(this, "lblQuenmarAddress3", kAddress3);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4680, 2760, 1275, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    // Never on a menu bar: it only pops up over the link.
    mnuSelectLanguage = new QMenu(this);
    mnuSelectLanguage->setObjectName(QStringLiteral("mnuSelectLanguage"));
    mnuSelectLanguage->setTitle(QStringLiteral("Select Language"));
    addLanguageItem()->setText(QStringLiteral("LanguageList"));
}

frmAbout::~frmAbout() = default;

QString frmAbout::versionText(int major, int minor, int revision) {
    return withSignPosition(major) + QLatin1Char('.') + withSignPosition(minor).trimmed() +
           text(1009) + withSignPosition(revision);
}

QString frmAbout::versionText() {
    return versionText(TESSARY_VERSION_MAJOR, TESSARY_VERSION_MINOR, TESSARY_VERSION_REVISION);
}

void frmAbout::frmAbout_Auto_Init() {
    setWindowTitle(text(1024));
    cmdOK->setText(text(1098));
    lblQuenmarAddress2->setText(text(1121));
    fitCaption(lblQuenmarAddress2, kAddress2);
    lblQuenmarAddress3->setText(text(1153));
    fitCaption(lblQuenmarAddress3, kAddress3);
    lblChangeLanguage->setText(text(1014));
    fitCaption(lblChangeLanguage, kChangeLanguage);
    lblTrademark->setText(text(1154));
    fitCaption(lblTrademark, kTrademark);
    lblCopyright->setText(text(1021));
    fitCaption(lblCopyright, kCopyright);
    lblQuenmarAddress1->setText(text(1017));
    fitCaption(lblQuenmarAddress1, kAddress1);
    lblVersionTitle->setText(text(1156));
    fitCaption(lblVersionTitle, kVersionTitle);
    mnuSelectLanguage->setTitle(text(1126));
}

void frmAbout::showEvent(QShowEvent* event) {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmAbout::reportLoadFailure(const std::exception& e) {
    Dialogs* dialogs = m_dialogs != nullptr ? m_dialogs : languageState().dialogs;
    if (dialogs == nullptr) {
        if (!m_ownDialogs) {
            auto own = std::make_unique<QtDialogs>();
            own->setParentWidget(this);
            m_ownDialogs = std::move(own);
        }
        dialogs = m_ownDialogs.get();
    }
    dialogs->inform("Error in FormLoad routine:" + asFailure(e).description());
}

void frmAbout::Form_Load() {
    const auto step = [this](auto&& statement) {
        runStatement([this](const Failure& failure) { reportLoadFailure(failure); }, statement);
    };
    step([&] { frmAbout_Auto_Init(); });
    step([&] { lblVersion->setText(versionText()); });
    step([&] {
        // The language fonts reach every window, also where the program has not wired them.
        if (!languageState().applyFonts) {
            installLanguageFontHook();
        }
    });
    step([&] { InitalizeLanguages(); });
    const std::vector<std::string> codes = languageState().strLanguages;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        step([&] {
            QAction* item = k == 0 ? mnuLanguageList.at(0) : addLanguageItem();
            item->setText(QString::fromStdString(LanguageNameFromCode(codes[k])));
            item->setData(withSignPosition(static_cast<int>(LCIDFromLanguageCode(codes[k]))));
        });
    }
}

QAction* frmAbout::addLanguageItem() {
    const int index = static_cast<int>(mnuLanguageList.size());
    QAction* item = mnuSelectLanguage->addAction(QString());
    item->setObjectName(QStringLiteral("mnuLanguageList%1").arg(index));
    connect(item, &QAction::triggered, this, [this, index] { mnuLanguageList_Click(index); });
    mnuLanguageList.append(item);
    return item;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblChangeLanguage && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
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

void frmAbout::mnuLanguageList_Click(int index) {
    WaitCursorScope wait;
    ignoringFailures([&] {
        if (index < 0 || index >= mnuLanguageList.size()) {
            throw Failure(failures::ControlArrayElementMissing,
                          "Control array element does not exist");
        }
        const QString tag = mnuLanguageList[index]->data().toString();
        languageState().lngLanguageID = tag.trimmed().toUInt();
    });
    ignoringFailures([&] { InitalizeLanguages(); });
    // Windows that close on the way are passed over.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (!window) {
            continue;
        }
        ignoringFailures([&] { SetFormFont(window); });
        ignoringFailures([&] {
            // Looked up by name: a window without such a procedure keeps its texts.
            const QByteArray name = window->objectName().toLatin1() + "_Auto_Init";
            if (window->metaObject()->indexOfMethod(name + "()") >= 0) {
                QMetaObject::invokeMethod(window, name.constData(), Qt::DirectConnection);
            }
        });
        ignoringFailures([&] {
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
