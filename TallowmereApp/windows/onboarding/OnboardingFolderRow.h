// One folder of the first-run folder list, 34 high: a check box (ticked when
// the folder is searched, fully or in part), its icon, its name (cut in the
// middle, the full path as tooltip, secondary when not searched) and, for a
// searched folder, its access: a green check when it can be read, else
// "Allow", or "Try Again" after a refusal. A click anywhere else on the row
// works its check box. Reads OnboardingState and calls it. GUI thread.
#pragma once

#include "onboarding/OnboardingState.h"

#include <QWidget>

class ElidedLabel;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class SmoothActionButton;

class OnboardingFolderRow : public QWidget {
    Q_OBJECT
public:
    OnboardingFolderRow(OnboardingState& state, const QString& url, QWidget* parent = nullptr);
    const QString& url() const { return m_url; }
    void refresh();

    // What the access element shows for a row.
    enum class Access { none, allowed, allow, tryAgain };
    static Access access(bool on, FolderAccessStatus status);
    Access shownAccess() const { return m_access; }
    QCheckBox* checkBox() const { return m_check; }
    SmoothActionButton* accessButton() const { return m_button; }

    static constexpr int height = 34;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void unlock();

    OnboardingState& m_state;
    QString m_url;
    QCheckBox* m_check;
    ElidedLabel* m_name = nullptr;
    QHBoxLayout* m_row;
    QLabel* m_allowed;
    SmoothActionButton* m_button = nullptr;
    Access m_access = Access::none;
    bool m_on = false;
};
