#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class O_OListViewSectionItem;
class QQuickButton;
class QQuickFlickable;
class QQuickItem;
class QQuickListView;

// Controller of a vertically scrolling list of sections ("O_OListViewSectionQml.qml"):
// each section is a header button over a list of equally tall items. It
// stacks and sizes the sections and keeps the flickable's content height
// equal to the height of all of them. Sections and items register
// themselves when their delegates are complete.
class O_OListViewSection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickFlickable* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(int sectionSizes READ getSectionSizes WRITE set_sectionSizes NOTIFY sectionSizesChanged)
    Q_PROPERTY(QList<int> itemSizes READ getItemSizes WRITE set_itemSizes NOTIFY itemSizesChanged)
public:
    struct Section
    {
        // The document owns them; a section whose delegate is gone keeps
        // its record with null pointers.
        QPointer<QQuickItem> item;
        QPointer<QQuickButton> button;
        QPointer<QQuickListView> listView;
        QMap<int, O_OListViewSectionItem*> items;
    };

    explicit O_OListViewSection(QObject* parent = nullptr);

    QQuickFlickable* getRoot() const { return root; }
    int getSectionSizes() const { return sectionSizes; }
    QList<int> getItemSizes() const { return itemSizes; }

    // Sets both without comparing, then announces the item counts before the
    // section count.
    void setSizes(int count, const QList<int>& sizes);
    void setSizes(const QStringList& titles, const QList<int>& sizes);

    Q_INVOKABLE void addSection(int index, QQuickItem* item, QQuickButton* button,
                                QQuickListView* listView);
    Q_INVOKABLE void addItem(int modelIndex, int index, O_OListViewSectionItem* item);

    QQuickFlickable* root = nullptr;
    double headerHeight = 50.0;
    double itemHeight = 70.0;
    QStringList titles;
    int sectionSizes = 0;
    QList<int> itemSizes;
    QMap<int, Section> sections;

public slots:
    void set_root(QQuickFlickable* value);
    void set_sectionSizes(int value);
    void set_itemSizes(const QList<int>& value);

signals:
    void rootChanged();
    void headerHeightChanged();
    void itemHeightChanged();
    void sectionSizesChanged();
    void itemSizesChanged();

private:
    int itemCount(int section) const;
    double listHeight(int section, const QQuickListView* listView) const;
    void followRootWidth();
    // The section whose registered list holds the item, -1 for none.
    int sectionOfList(const QQuickItem* item) const;
    double rootWidth() const;
};
