// The card frame every card of the file information drawer shares but the
// identity card: a rounded surface (radius 10, control surface, a 0.5 pt
// inner edge in the text colour at 8 %), inset 10 pt, with a title row (a
// 10.5 pt semibold symbol in the mono icon colour and an 11 pt semibold
// title, 5 pt apart, 2 pt extra below) over rows 5 pt apart. A detail row is
// an 11 pt secondary label in a fixed 105 pt column beside an 11 pt medium
// monospaced value of at most two lines. GUI thread.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

class DrawerCard : public QFrame {
    Q_OBJECT
public:
    DrawerCard(const QString& title, const QString& icon, QWidget* parent = nullptr);

    // Adds "label  value" as the next row and gives the value's label.
    QLabel* addSpecRow(const QString& label, const QString& value);
    // Adds any other row (a button row, a chip flow) below the last.
    void addRow(QWidget* row);
    QVBoxLayout* rows() const { return m_rows; }
    QString title() const { return m_title; }

    static constexpr int labelWidth = 105;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QVBoxLayout* m_rows = nullptr;
};
