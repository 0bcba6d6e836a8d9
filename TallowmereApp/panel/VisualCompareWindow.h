// The compare the panel opens for two marked pictures, videos or PDFs
// (Ctrl+Alt+D, "Compare" in the batch footer): one window with the two
// files' previews side by side at the same size, each with its name, kind
// and size, so they can be told apart at a glance. One window, reused; a new
// pair replaces the shown one. The previews load as the preview column's do
// (off the GUI thread). GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;

class VisualCompareWindow final : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const ResultRow&)>;
    // Shows the pair in the one compare window, raised and focused; a click
    // on a picture opens its file through `open`.
    static VisualCompareWindow& present(const ResultRow& first, const ResultRow& second, Open open);
    // The shown window, or null.
    static VisualCompareWindow* current();

    const ResultRow& first() const { return m_first; }
    const ResultRow& second() const { return m_second; }

private:
    VisualCompareWindow();
    void setPair(const ResultRow& first, const ResultRow& second, Open open);

    QHBoxLayout* m_row;
    ResultRow m_first;
    ResultRow m_second;
};
