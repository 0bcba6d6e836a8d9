// The view that fills an area with nothing to list yet: an empty, error or
// loading state with a symbol, a spinner or a progress bar, a title, a
// message and up to two buttons. Texts are shown verbatim (the host has
// already localised them). The buttons show only when the primary one has
// both its title and its action; the secondary one also needs both of its
// own. Its colours follow a switch between light and dark. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QProgressBar;

enum class StatusActionRole { none, cancel, destructive };

struct StatusState {
    std::optional<QString> symbol;
    QString title;
    QString message;
    std::optional<QString> actionTitle;
    StatusActionRole actionRole = StatusActionRole::none;
    bool isProminentAction = false;
    std::function<void()> action;
    std::optional<QString> secondaryActionTitle;
    std::function<void()> secondaryAction;
    bool isLoading = false;
    std::optional<double> progress;

    enum class Head { none, spinner, progressBar, symbol };
    Head head() const;
    bool showsActions() const { return actionTitle && bool(action); }
    bool showsSecondaryAction() const { return showsActions() && secondaryActionTitle && bool(secondaryAction); }
};

class StatusStateView : public QWidget {
    Q_OBJECT
public:
    explicit StatusStateView(StatusState state, QWidget* parent = nullptr);
    const StatusState& state() const { return m_state; }
    QProgressBar* progressBar() const { return m_progress; }
    QAbstractButton* actionButton() const { return m_action; }
    QAbstractButton* secondaryButton() const { return m_secondary; }

private:
    void applyColors();

    StatusState m_state;
    QLabel* m_symbol = nullptr;
    QProgressBar* m_progress = nullptr;
    QAbstractButton* m_action = nullptr;
    QAbstractButton* m_secondary = nullptr;
};
