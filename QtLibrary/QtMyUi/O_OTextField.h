#pragma once

#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include <QSet>

class QQuickMenu;
class QQuickMenuItem;
class QQuickMouseArea;
class QQuickRectangle;
class O_OMenu;
class O_OTextLeftAuto;

// Styled single-line editor of dialogs and pages (white, rounded, accent
// border) whose menu offers Copy, Cut, Paste, Delete, Undo and Redo.
class O_OTextField : public QQuickTextField
{
    Q_OBJECT
    Q_PROPERTY(QQuickMenu* menuQml READ getMenuQml WRITE set_menuQml NOTIFY menuQmlChanged)
    // The largest size the text grows to (0: as the height allows), for the
    // fields of one form that show their texts at one size.
    Q_PROPERTY(int largestPixelSize READ getLargestPixelSize WRITE setLargestPixelSize NOTIFY largestPixelSizeChanged)
public:
    explicit O_OTextField(QQuickItem* parent = nullptr);

    QQuickMenu* getMenuQml() const { return menuQml; }
    int getLargestPixelSize() const { return largestPixelSize; }
    void setLargestPixelSize(int pixelSize);

    QQuickRectangle* backgroundRectangle = nullptr;
    QQuickMouseArea* mouseArea = nullptr;
    O_OTextLeftAuto* placeholderItem = nullptr;
    QQuickMenu* menuQml = nullptr;
    O_OMenu* menuController = nullptr;
    // Text length seen at the last content-size change; one per editor.
    int lengthT = 0;

public slots:
    void set_menuQml(QQuickMenu* value);

signals:
    void menuQmlChanged();
    void largestPixelSizeChanged();

private:
    void fitFont();
    void openMenu(const QPointF& position);
    void wireMenu();
    void wireItem(int index, QQuickMenuItem* item);
    void updateItems();

    QSet<QObject*> wiredItems;
    int largestPixelSize = 0;
};
