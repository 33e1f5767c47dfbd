#include "ui/tab_row.h"

#include <QApplication>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

namespace tessary {

namespace {

// Below this the captions would touch the edges of their tabs.
constexpr int kLeastTabPadding = 8;

constexpr const char* kNarrowStyleName = "tessaryTabRowStyle";

// The same style with less room beside each caption.
class TabRowStyle : public QProxyStyle {
public:
    explicit TabRowStyle(const QString& base) : QProxyStyle(base) {
        setObjectName(QLatin1String(kNarrowStyleName));
    }

    void setPadding(int padding) { m_padding = padding; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) {
            return m_padding;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_padding = 0;
};

// Makes the tab control lay out its tab row now rather than when the event loop comes round.
void layOutTabRow(QTabWidget* tabs) {
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(tabs, &request);
}

}  // namespace

void fitTabRow(QTabWidget* tabs) {
    QTabBar* bar = tabs->tabBar();
    // Made the first time the captions need it, then kept with the tab control.
    auto* narrow = static_cast<TabRowStyle*>(
        tabs->findChild<QProxyStyle*>(QLatin1String(kNarrowStyleName), Qt::FindDirectChildrenOnly));
    if (narrow != nullptr && bar->style() == narrow) {
        bar->setStyle(nullptr);
    }
    layOutTabRow(tabs);
    const int padding =
        QApplication::style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    if (bar->sizeHint().width() <= tabs->width() || padding <= kLeastTabPadding) {
        return;
    }
    if (narrow == nullptr) {
        narrow = new TabRowStyle(QApplication::style()->name());
        narrow->setParent(tabs);
    }
    for (int less = padding - 2; less >= kLeastTabPadding; less -= 2) {
        narrow->setPadding(less);
        if (bar->style() != narrow) {
            bar->setStyle(narrow);
        } else {
            QEvent changed(QEvent::StyleChange);
            QCoreApplication::sendEvent(bar, &changed);
        }
        if (bar->sizeHint().width() <= tabs->width()) {
            break;
        }
    }
    layOutTabRow(tabs);
}

}  // namespace tessary
