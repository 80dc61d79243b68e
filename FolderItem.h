#pragma once

#include <QObject>

class QQuickItemDelegate;
class QQuickRectangle;
class QQuickText;

// Controller of one file entry ("FolderItemQml.qml"): a checkable row of a
// file list that shows a name and colours itself by its state. The list that
// holds it sizes it, writes its name and decides what a click does; the entry
// only marks itself as the opened file on a double click. GUI thread only.
class FolderItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickRectangle* background MEMBER background WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickItemDelegate* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickText* fileName MEMBER fileName WRITE set_fileName NOTIFY fileNameChanged)

public:
    explicit FolderItem(QObject* parent = nullptr);

    // Marked as the opened file of its list; the lists clear it.
    bool isSelect = false;
    QQuickRectangle* background = nullptr;
    QQuickItemDelegate* root = nullptr;
    QQuickText* fileName = nullptr;

    void initRoot();
    // Opened: light blue; current row: light coral; else white.
    void refreshColor();

signals:
    void isSelectChanged();
    void backgroundChanged();
    void rootChanged();
    void fileNameChanged();

public slots:
    void set_background(QQuickRectangle* value);
    void set_root(QQuickItemDelegate* value);
    void set_fileName(QQuickText* value);
};
