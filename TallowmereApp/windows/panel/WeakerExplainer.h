// What the preview column shows while the weaker fold row is selected: a
// symbol, the fold's title and what the fold holds and which key toggles it.
// GUI thread.
#pragma once

#include <QWidget>

class WeakerExplainer : public QWidget {
    Q_OBJECT
public:
    WeakerExplainer(qint64 count, bool expanded, QWidget* parent = nullptr);
    void setState(qint64 count, bool expanded);
    QString title() const;
    QString explanation() const;
    static QString explanation(bool expanded);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qint64 m_count;
    bool m_expanded;
};
