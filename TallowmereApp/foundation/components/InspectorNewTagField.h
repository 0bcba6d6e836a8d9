// The inline field for a new tag name in the inspector's tags section: a tag
// symbol, an 85-wide text field ("Tag name") and a cancel button, on a
// capsule edged in the accent colour. Return submits the text; the button
// cancels. It keeps no state beyond its text: the section decides what a
// submission does. GUI thread.
#pragma once

#include <QWidget>

class QLineEdit;
class TactileButton;

class InspectorNewTagField : public QWidget {
    Q_OBJECT
public:
    explicit InspectorNewTagField(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    TactileButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void textEdited(const QString& text);
    // Return was pressed with this text.
    void submitted(const QString& text);
    void cancelled();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLineEdit* m_edit;
    TactileButton* m_cancel;
};
