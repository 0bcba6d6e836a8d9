// The view a cleanup screen fills its content area with when it has no list
// to show: a centred icon (a spinner while scanning), the state's title and
// message, one action button, the caller's accessory, and a footnote. It
// keeps no state of its own: a screen shows another state by handing it new
// content, and the view fades between them. Texts are looked up in the
// string table. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "workflows/kit/WorkflowState.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ActivitySpinner;
class QAbstractButton;
class QVBoxLayout;

struct WorkflowStateContent {
    WorkflowState state = WorkflowState::empty({}, {});
    std::optional<QString> actionTitle;
    bool isBusy = false;
    std::optional<QString> footnote;
    bool footnoteIsError = false;
    // Replaces the state's default symbol (never the scanning spinner).
    std::optional<QString> symbol;
    // Drawn before the button title unless the button is busy.
    std::optional<QString> actionSymbol;
    std::function<void()> action;

    // The button shows only with both a title and an action.
    bool showsButton() const { return actionTitle && bool(action); }
    bool showsFootnote() const { return footnote && !footnote->isEmpty(); }
    bool showsSpinner() const { return state.kind() == WorkflowState::Kind::scanning; }
    // The symbol drawn ("" while scanning).
    QString shownSymbol() const;
    TokenColor iconColor() const;
    TokenColor footnoteColor() const;
    // Outside scanning the button is the default action (Return), large
    // and at least 120 wide.
    bool buttonTakesReturn() const { return !showsSpinner(); }
    int buttonMinimumLabelWidth() const { return showsSpinner() ? 0 : 120; }
};

class WorkflowStateView : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int inset = 24;
    static constexpr int textWidth = 340;

    // `accessory` may be null; the view owns it.
    explicit WorkflowStateView(WorkflowStateContent content, QWidget* accessory = nullptr, QWidget* parent = nullptr);
    // Shows new content, fading it in.
    void setContent(WorkflowStateContent content, QWidget* accessory = nullptr);
    const WorkflowStateContent& content() const { return m_content; }

    // The borderless text button callers use as a secondary accessory.
    static QAbstractButton* secondaryButton(const QString& title, std::function<void()> action);

    // The parts on screen now (null when absent).
    QAbstractButton* actionButton() const { return m_button; }
    ActivitySpinner* spinner() const { return m_spinner; }
    ActivitySpinner* buttonSpinner() const { return m_buttonSpinner; }
    QWidget* titleText() const { return m_title; }
    QWidget* messageText() const { return m_message; }
    QWidget* footnoteText() const { return m_footnote; }
    QWidget* accessory() const { return m_accessory; }

private:
    void build(QWidget* accessory);

    WorkflowStateContent m_content;
    QWidget* m_body = nullptr;
    QAbstractButton* m_button = nullptr;
    ActivitySpinner* m_spinner = nullptr;
    ActivitySpinner* m_buttonSpinner = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_message = nullptr;
    QWidget* m_footnote = nullptr;
    QPointer<QWidget> m_accessory;
};
