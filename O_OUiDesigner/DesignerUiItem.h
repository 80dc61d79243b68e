#pragma once

#include <QObject>
#include <QPointF>

class O_OListViewSectionItem;
class QQuickColorImage;
class QQuickDragAttached;
class QQuickItem;
class QQuickMouseArea;
class QQuickText;

// One entry of the page designer's palette: the element's name and a
// thumbnail rendered from a sample of it; dragging it starts a platform drag
// carrying the element's type under "QtItem", which the canvas turns into a
// new element.
class DesignerUiItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_OListViewSectionItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickItem* imageItem READ getImageItem WRITE set_imageItem NOTIFY imageItemChanged)
    Q_PROPERTY(QQuickText* text READ getText WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QQuickItem* dragItem READ getDragItem WRITE set_dragItem NOTIFY dragItemChanged)
    Q_PROPERTY(QQuickMouseArea* mouseArea READ getMouseArea WRITE set_mouseArea NOTIFY mouseAreaChanged)
public:
    explicit DesignerUiItem(QObject* parent = nullptr);

    O_OListViewSectionItem* getRoot() const { return root; }
    QQuickItem* getImageItem() const { return imageItem; }
    QQuickText* getText() const { return text; }
    QQuickItem* getDragItem() const { return dragItem; }
    QQuickMouseArea* getMouseArea() const { return mouseArea; }

    // The wait after the drag item is set, for the document to finish the
    // entry's items before the set-up looks for them.
    static constexpr int setUpDelay = 100;
    static constexpr QPointF hotSpot{4, 4};

    O_OListViewSectionItem* root = nullptr;
    QQuickItem* imageItem = nullptr;
    QQuickText* text = nullptr;
    QQuickItem* dragItem = nullptr;
    QQuickMouseArea* mouseArea = nullptr;
    // The thumbnail, made inside imageItem.
    QQuickColorImage* image = nullptr;
    QQuickDragAttached* dragAttached = nullptr;
    // The mouse area's drag group (Qt Quick's QQuickDrag).
    QObject* drag = nullptr;

signals:
    void rootChanged();
    void imageItemChanged();
    void textChanged();
    void dragAttachedChanged();
    void dragItemChanged();
    void mouseAreaChanged();

public slots:
    void set_root(O_OListViewSectionItem* value);
    void set_imageItem(QQuickItem* value);
    void set_text(QQuickText* value);
    void set_dragItem(QQuickItem* value);
    void set_mouseArea(QQuickMouseArea* value);

private slots:
    void dragActiveChanged();

private:
    void setUp();
    void renderThumbnail(int value);

    // Where the drag item rests; it returns there when a drag ends.
    QPointF restPosition;
};
