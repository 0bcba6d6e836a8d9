// The full staging shelf over the browsing window's browsing sections until
// the shelf's own view exists: a floating panel that shows itself only while
// files are staged, with the count, a Clear button and one button per staged
// file (oldest first) that makes that file the window's selection. While the
// privacy shield is on the files' names are hidden. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class StagingShelfStore;

class StudioShelfStandIn : public QWidget {
    Q_OBJECT
public:
    StudioShelfStandIn(StagingShelfStore& store, std::function<void(const ResultRow&)> onSelectRow,
                       QWidget* parent = nullptr);

    void setPrivacyShieldActive(bool active);
    bool isPrivacyShieldActive() const { return m_shieldActive; }
    // The file buttons, in the shelf's order.
    QList<QPushButton*> rowButtons() const { return m_rowButtons; }
    QPushButton* clearButton() const { return m_clear; }
    // At most this many files get a button; the count names them all.
    static constexpr int shownRows = 6;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    StagingShelfStore& m_store;
    std::function<void(const ResultRow&)> m_onSelectRow;
    bool m_shieldActive = false;
    QLabel* m_title;
    QPushButton* m_clear;
    QHBoxLayout* m_rowsLayout;
    QList<QPushButton*> m_rowButtons;
};
