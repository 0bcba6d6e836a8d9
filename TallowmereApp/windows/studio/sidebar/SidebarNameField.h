// The sidebar's inline name field, shared by the new-collection row and the
// rename rows of collections and saved searches: a symbol and a one-line
// text field inside a rounded, hairline-bordered control background. It only
// reports what the user did (Return, Escape, the focus leaving); the section
// that shows it decides what those mean. GUI thread.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

class SidebarNameField : public QWidget {
    Q_OBJECT
public:
    explicit SidebarNameField(QWidget* parent = nullptr);

    // Symbol name of the row's icon (the icon map's names).
    void setIcon(const QString& symbol);
    QString iconName() const { return m_icon; }
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const;
    void setText(const QString& text);
    QString text() const;
    QLineEdit* lineEdit() const { return m_edit; }
    // Puts the caret at the end of the text.
    void takeFocus();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text with white space and line breaks trimmed off both ends.
    static QString trimmedName(const QString& text);

Q_SIGNALS:
    void submitted();
    void cancelled();
    // The keyboard focus went somewhere else in the application: to another
    // widget, or nowhere after a click outside. A window losing activation or
    // a menu popping up over the field does not count.
    void focusLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshColours();
    void watchClicksOutside(bool watch);

    QString m_icon;
    QLineEdit* m_edit;
    bool m_watchingClicks = false;
};
