// The title of a sidebar section's header: a plain button in the section
// text colour (11 semibold, one line, cut at the end) that folds and unfolds
// the section. Assistive technology reads it as the section's heading with
// the value "Expanded" or "Collapsed" and a hint saying what a click does.
// GUI thread.
#pragma once

#include <QAbstractButton>

class SidebarSectionTitleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarSectionTitleButton(const QString& title, QWidget* parent = nullptr);

    // The title as shown: looked up in the string table again.
    QString shownTitle() const;
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QString accessibleValue() const;
    QString accessibleHint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_expanded = true;
};
