// The panel's one-line status under the results: 11-pixel medium text with
// tabular digits in the secondary colour, cut in the middle, 16 in from the
// sides, 26 high; its tooltip is the index's full status line. GUI thread.
#pragma once

#include <QWidget>

class PanelStatusLine : public QWidget {
    Q_OBJECT
public:
    PanelStatusLine(QString text, QString tooltip, QWidget* parent = nullptr);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};
