#pragma once

#include <QtQuickTemplates2/private/qquicktextfield_p.h>

class QQuickMenu;
class QQuickMouseArea;
class O_OTextLeftAuto;

// Plain single-line editor of table cells and composite controls: transparent
// background, a fitting placeholder, a font that follows height and text.
class O_OTextInput : public QQuickTextField
{
    Q_OBJECT
    Q_PROPERTY(QQuickMenu* menuQml READ getMenuQml WRITE set_menuQml NOTIFY menuQmlChanged)
public:
    explicit O_OTextInput(QQuickItem* parent = nullptr);

    QQuickMenu* getMenuQml() const { return menuQml; }

    QQuickMouseArea* mouseArea = nullptr;
    O_OTextLeftAuto* placeholderItem = nullptr;
    QQuickMenu* menuQml = nullptr;
    // Text length seen at the last content-size change; one per editor.
    int lengthT = 0;

public slots:
    void set_menuQml(QQuickMenu* value);

signals:
    void menuQmlChanged();

private:
    void fitFont();
    void openMenu(const QPointF& position);
};
