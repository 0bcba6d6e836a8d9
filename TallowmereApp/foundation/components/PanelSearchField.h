// The panel's search field: a borderless line edit drawing no background,
// in the system font at the size it is given, whose every edit goes to the
// host at once (the controller's query, which runs the query pipeline).
// Text set from outside never replaces an input-method composition in
// progress. It handles no key commands: the panel's key monitor sees them
// first. GUI thread.
#pragma once

#include <QLineEdit>
#include <functional>

class PanelSearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit PanelSearchField(double fontSize, QWidget* parent = nullptr);

    // The text the model holds; ignored while an input method composes, and
    // written only when it differs from the field's own.
    void setModelText(const QString& text);
    void setModelPlaceholder(const QString& placeholder);
    // Text and placeholder colours for the appearance drawn in.
    void setColors(const QColor& text, const QColor& placeholder);
    bool isComposing() const { return !m_preedit.isEmpty(); }
    // The text an input method composes and has not committed yet, which
    // text() leaves out; and the text as the field shows it, with that
    // composition at the cursor.
    const QString& preedit() const { return m_preedit; }
    QString textWithPreedit() const;
    void setOnEdit(std::function<void(const QString&)> onEdit) { m_onEdit = std::move(onEdit); }
    void setOnFocus(std::function<void(bool)> onFocus) { m_onFocus = std::move(onFocus); }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_preedit;
    std::function<void(const QString&)> m_onEdit = [](const QString&) {};
    std::function<void(bool)> m_onFocus = [](bool) {};
};
