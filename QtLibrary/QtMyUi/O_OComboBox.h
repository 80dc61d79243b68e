#pragma once

#include <QtQuickTemplates2/private/qquickcombobox_p.h>

// A templates combo box whose drop indicator is our own small arrow
// ("qrc:/O_OComboBox/drop-indicator.png").
class O_OComboBox : public QQuickComboBox
{
public:
    explicit O_OComboBox(QQuickItem* parent = nullptr);
};
