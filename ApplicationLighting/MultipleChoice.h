#pragma once
// The box multiple-choice map of the group-settings window: the fifteen
// workshops as strips of box labels, picked by click, Ctrl+click and
// rubber band. changed() reports the operator's picks only; toUi shows a
// stored selection without a word.

#include "O_OMouseAreaSelect.h"

#include "ApplicationLighting6In12Out.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class ElectricBoxText;
class O_OLayoutMargin;
class O_OTextCenterAuto;
class QQuickRectangle;

class MultipleChoice : public O_OMouseAreaSelect
{
    Q_OBJECT
public:
    using Selection = QMap<int, QMap<int, QMap<int, QSet<QString>>>>;

    explicit MultipleChoice(QQuickItem* parent = nullptr);

    void selectRect(QQuickRectangle* band) override;
    void selectPoint(int x, int y) override;
    void selectPointNegation(int x, int y) override;
    void clearSelectAll() override;
    void toUi(const Selection& selection);
    Selection toData() const;

    // Every label, in creation order.
    QList<ElectricBoxText*> labels;
    // The selected labels, in the order they were picked.
    QList<ElectricBoxText*> selectionList;
    // Every workshop's title, by its cell.
    QMap<O_OLayoutMargin*, O_OTextCenterAuto*> titles;

signals:
    void changed();

private:
    void createUi();
    O_OLayoutMargin* create(int row, int column);
    QQuickItem* createLayer(const ApplicationLighting6In12Out::FloorList& floor, QList<ElectricBoxText*>& list,
                            QQuickItem* reference, double divisor, int fit);
    void fillLabels(const QList<ElectricBoxText*>& strip, const ApplicationLighting6In12Out::FloorList& floor,
                    int row, int column, int floorNumber);
    QRectF labelRect(ElectricBoxText* label) const;
    void select(ElectricBoxText* label);
    void deselect(ElectricBoxText* label);
    void clearSelection(bool report);
};
