// The "Trim Range" card of the moment studio's settings column: the active
// clip's name (with two or more clips staged), the Start and End timecode
// fields, the notice under them, and the "Snap to Quiet Gaps" switch. The
// fields tell the page's state when they gain and lose focus (which commits
// an edited text) and on Return (commit, then the focus leaves); the state's
// texts fill them except while the user edits. GUI thread.
#pragma once

#include "media/MomentStudioSectionCard.h"

class MomentStudioState;
class QCheckBox;
class QLabel;
class QLineEdit;

class MomentStudioTrimCard : public MomentStudioSectionCard {
    Q_OBJECT
public:
    explicit MomentStudioTrimCard(MomentStudioState& state, QWidget* parent = nullptr);

    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }
    QLabel* noticeLabel() const { return m_notice; }
    bool showsNotice() const { return m_noticeRow && !m_noticeRow->isHidden(); }
    QLabel* clipNameLabel() const { return m_clipName; }
    QCheckBox* snapSwitch() const { return m_snap; }
    QLabel* snapSubtitleLabel() const { return m_snapSubtitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void applyColors();

    MomentStudioState& m_state;
    QLabel* m_clipName;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLabel* m_notice;
    QWidget* m_noticeRow = nullptr;
    QLabel* m_noticeIcon = nullptr;
    QCheckBox* m_snap;
    QLabel* m_snapSubtitle;
};
