// The small plain buttons of the file information drawer: a symbol and an
// optional title on one line at their natural width, on a capsule filled
// with the capsule token (the footer's copy, share and reveal buttons, the
// tags card's add menu), or with no capsule at all (the checksum's copy
// button). The look is given once; the title may change. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/TactileButton.h"

#include <optional>

class DrawerCapsuleButton : public TactileButton {
    Q_OBJECT
public:
    struct Look {
        double symbolPixels = 11;
        QFont::Weight symbolWeight = QFont::Normal;
        double titlePixels = 11;
        QFont::Weight titleWeight = QFont::Medium;
        double horizontalInset = 10;
        double verticalInset = 4;
        double gap = 4;           // between symbol and title
        bool capsule = true;      // false: symbol and title only
        double borderOpacity = 0; // a hairline in the primary colour, 0 for none
        const TokenColor* ink = nullptr;  // null: the text token
    };

    DrawerCapsuleButton(const QString& symbol, const QString& title, const Look& look, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    const QString& symbol() const { return m_symbol; }

private:
    QSize naturalSize() const;
    void repaintLabel();

    QString m_symbol;
    QString m_title;
    Look m_look;
};
