// The header of a home band: its title and, when there is one, a quieter
// subtitle (a count) beside it on the same baseline. GUI thread.
#pragma once

#include <QWidget>

class QLabel;

class HomeSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit HomeSectionHeader(const QString& title, QWidget* parent = nullptr);

    // An empty subtitle shows the title alone.
    void setSubtitle(const QString& subtitle);
    QString title() const;
    // The subtitle shown, empty when none is.
    QString shownSubtitle() const;

    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* m_title;
    QLabel* m_subtitle;
};
