// The side-by-side compare of two marked results.
#include "panel/VisualCompareWindow.h"

#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPane.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
// Keeps at most one top-level window that puts two result previews next to each other. The pointer
// to it sits in a function static that turns null once the window is destroyed, so present()
// either builds a window or refills the one still open through setPair(). setPair() copies both
// rows, discards the old panes and builds two new ones.
QPointer<VisualCompareWindow>& shown()
{
    static QPointer<VisualCompareWindow> window;
    return window;
}
const QSize previewSize(460, 320);
} // namespace

VisualCompareWindow::VisualCompareWindow() : QWidget(nullptr, Qt::Window), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("VisualCompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_row->setContentsMargins(20, 20, 20, 20);
    m_row->setSpacing(20);
}

VisualCompareWindow& VisualCompareWindow::present(const ResultRow& first, const ResultRow& second, Open open)
{
    if (!shown()) shown() = new VisualCompareWindow;
    VisualCompareWindow& window = *shown();
    window.setPair(first, second, std::move(open));
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

VisualCompareWindow* VisualCompareWindow::current() { return shown().data(); }

void VisualCompareWindow::setPair(const ResultRow& first, const ResultRow& second, Open open)
{
    m_first = first;
    m_second = second;
    // takeAt() only detaches an item, so the pane and its layout item are freed separately.
    // deleteLater() lets a pane that is still handling an event finish first.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const bool shield = PrivacyShieldStore::shared().isActive();
    for (const ResultRow* row : {&m_first, &m_second}) {
        // The click handler holds its own copy, since the members change with the next pair.
        const ResultRow target = *row;
        auto* pane = new PreviewPane(*row, previewSize, shield, [open, target] {
            if (open) open(target);
        });
        pane->setFixedWidth(previewSize.width());
        m_row->addWidget(pane, 0, Qt::AlignTop);
    }
    setWindowTitle(StringTable::formatted(QStringLiteral("Compare %@ and %@"),
                                          {PreviewPane::title(m_first, shield), PreviewPane::title(m_second, shield)}));
}
