// The compare the panel opens for two marked pictures, videos or PDFs
// (Ctrl+Alt+D, "Compare" in the batch footer): one window of its own (the
// panel is a floating panel, so no sheet hangs from it) holding the visual
// compare of the two files ("Version A", "Version B": slider, side by side,
// blink, differences). One window, reused; a new pair replaces the shown
// one. The pictures load off the GUI thread. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class MediaDiffSheet;
class QVBoxLayout;

class VisualCompareWindow final : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const ResultRow&)>;
    // Shows the pair in the one compare window, raised and focused. `open`
    // opens a file (kept for the hosts; the compare itself opens none).
    static VisualCompareWindow& present(const ResultRow& first, const ResultRow& second, Open open);
    // The shown window, or null.
    static VisualCompareWindow* current();

    const ResultRow& first() const { return m_first; }
    const ResultRow& second() const { return m_second; }
    MediaDiffSheet* compare() const { return m_compare; }

private:
    VisualCompareWindow();
    void setPair(const ResultRow& first, const ResultRow& second, Open open);

    QVBoxLayout* m_column;
    MediaDiffSheet* m_compare = nullptr;
    ResultRow m_first;
    ResultRow m_second;
};
