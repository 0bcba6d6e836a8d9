// The panel's compare window of two marked results: the visual compare
// embedded in a window of its own.
#include "tools/VisualCompareWindow.h"

#include "components/StringTable.h"
#include "tools/MediaDiffSheet.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
// Keeps a single top-level window that holds an embedded MediaDiffSheet for two results. The
// present method creates the window through shownWindow() or takes the existing one, setPair()
// builds a compare for the new pair, and the window is then shown and activated. Closing deletes
// it, which clears the QPointer, so current() returns null and the next present() builds a fresh
// window.
QPointer<VisualCompareWindow>& shownWindow()
{
    static QPointer<VisualCompareWindow> window;
    return window;
}
} // namespace

VisualCompareWindow::VisualCompareWindow() : QWidget(nullptr, Qt::Window), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("VisualCompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_column->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(740, 500);
    resize(880, 640);
}

VisualCompareWindow& VisualCompareWindow::present(const ResultRow& first, const ResultRow& second, Open open)
{
    if (!shownWindow()) shownWindow() = new VisualCompareWindow;
    VisualCompareWindow& window = *shownWindow();
    window.setPair(first, second, std::move(open));
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

VisualCompareWindow* VisualCompareWindow::current() { return shownWindow().data(); }

void VisualCompareWindow::setPair(const ResultRow& first, const ResultRow& second, Open)
{
    m_first = first;
    m_second = second;
    // A reused window still holds the previous compare. It leaves the layout at once, but its
    // deletion waits for the event loop, so code of the old compare that is still on the call
    // stack can return first.
    if (m_compare) {
        m_column->removeWidget(m_compare);
        m_compare->deleteLater();
    }
    m_compare = new MediaDiffSheet(compareItem(first, 1), compareItem(second, 2),
                                   StringTable::localized(QStringLiteral("Version A")),
                                   StringTable::localized(QStringLiteral("Version B")), {}, this);
    // Embedded: the compare's close button and Escape close the window.
    m_compare->setWindowFlags(Qt::Widget);
    QPointer<VisualCompareWindow> self(this);
    connect(m_compare, &QDialog::finished, this, [self] {
        if (self) self->close();
    });
    m_column->addWidget(m_compare);
    m_compare->show();
    setWindowTitle(StringTable::localized(QStringLiteral("Compare Files")));
}
