// The hairline between two rows of a settings card, inset 16 on the leading
// side. GUI thread.
#pragma once

#include <QWidget>

class SettingsRowDivider : public QWidget {
    Q_OBJECT
public:
    explicit SettingsRowDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
