// One suggested name in the rename-from-contents sheet: a capsule with a
// symbol and the name, filled and edged while it is the chosen name. A click
// chooses it. GUI thread.
#pragma once

#include <QAbstractButton>

class RenameSuggestionChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit RenameSuggestionChip(const QString& name, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected = false;
};
