// The title block of step pages (the add-folders sheet): a large bold title
// over a secondary subtitle that wraps onto as many lines as it needs. Takes
// the full width offered, content on the leading edge. GUI thread.
#pragma once

#include <QWidget>

class QLabel;

class StepTitle : public QWidget {
    Q_OBJECT
public:
    StepTitle(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};
