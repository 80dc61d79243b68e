#include "MultipleChoice.h"

#include "ElectricBoxText.h"
#include "La.h"
#include "LightingItems.h"
#include "LightingPlan.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QtQuick/private/qquickrectangle_p.h>

#include <algorithm>
#include <memory>

namespace {

// Label width: the map's width divided by this, per workshop row.
double choiceDivisor(int row, int column)
{
    if (row == 0)
        return 15;
    if (row == 1)
        return 22;
    return column == 1 ? 15 : 20;
}

int choiceCellCount(int row)
{
    return row == 0 ? 6 : row == 1 ? 4 : 5;
}

// A row's frame divided by this, per box of the workshop's busiest row,
// leaves room for the row's margins and spacing down to frames 8 px per box
// wide.
constexpr double fitShare = 1.15;

// The map shows fifteen names at once, the middle band's on 70 px wide
// workshops: a title may shrink to this size, still read at the screen's
// distance, before a word is cut.
constexpr int titleFloor = 8;
// ... and grows no larger than the other bands' one-line titles, so that
// the short names of the middle band do not stand out.
constexpr int titleCeiling = 12;
// Room around a title's text: the cell's margins, the frame's line and the
// title's own side margins and padding.
constexpr double cellMargin = 6;
constexpr double titleSideMargin = 2;
constexpr double titleRoomAround = 2 * cellMargin + 2 * titleSideMargin + 2 * O_OTextFit::sideMargin + 2;

// The most floors a workshop of the middle band has.
int middleBandFloors()
{
    int floors = 1;
    for (int column = 0; column <= 6; ++column) {
        if (const LightingPlan::WorkshopLayout* layout = LightingPlan::workshop(1, column))
            floors = std::max(floors, int(layout->floors.size()));
    }
    return floors;
}

// The width a title needs at its smallest size, on at most `lines` lines
// broken between words.
double titleNeed(const QQuickText* title, int lines)
{
    QFont font = title->font();
    font.setPixelSize(std::max(1, title->minimumPixelSize()));
    const QFontMetricsF metrics(font);
    const QString text = title->text();
    double need = metrics.horizontalAdvance(text);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int k = 1; lines >= 2 && k < words.size(); ++k) {
        need = std::min(need,
            std::max(metrics.horizontalAdvance(words.mid(0, k).join(QLatin1Char(' '))),
                metrics.horizontalAdvance(words.mid(k).join(QLatin1Char(' ')))));
    }
    return need + titleRoomAround;
}

// The widths of one row of workshops: each title has the width it needs
// first, the boxes then the rest as far as their usual part of the row asks;
// what is left over follows those parts. Fixed parts alone cut the longer
// names of the narrow workshops ("Rain det…").
class RowShares
{
public:
    RowShares(QQuickItem* row, QList<double> parts, int lines)
        : row(row)
        , parts(std::move(parts))
        , lines(lines)
    {
    }

    void setTitle(int index, QQuickText* title) { titles[index] = title; }

    double width(int index) const
    {
        const double w = row->width();
        QList<double> needs;
        double titlesNeed = 0;
        double boxesExtra = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const QQuickText* title = titles.value(i);
            needs.append(title ? titleNeed(title, lines) : 0);
            titlesNeed += needs.last();
            boxesExtra += std::max(0.0, w * parts.at(i) - needs.last());
        }
        const double need = needs.value(index);
        const double wish = w * parts.value(index);
        const double extra = std::max(0.0, wish - need);
        if (titlesNeed >= w)
            return titlesNeed > 0 ? w * need / titlesNeed : 0;
        const double rest = w - titlesNeed;
        if (rest < boxesExtra)
            return need + rest * extra / boxesExtra;
        return std::max(need, wish) + (rest - boxesExtra) * parts.value(index);
    }

    // The width rule of the workshop at `index`.
    La rule(const std::shared_ptr<RowShares>& self, int index) const
    {
        return La(
            La::Largest, La(), La(), QList<La>{}, QList<La::Function>{[self, index] { return self->width(index); }});
    }

private:
    QQuickItem* row;
    QList<double> parts;
    int lines;
    QMap<int, QQuickText*> titles;
};

} // namespace

MultipleChoice::MultipleChoice(QQuickItem* parent)
    : O_OMouseAreaSelect(parent)
{
    createUi();
    rectangle->setOpacity(0.5);
    rectangle->setColor(QColorConstants::Svg::lightblue);
}

void MultipleChoice::createUi()
{
    auto* root = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    root->spacing = 1;
    // Below the rubber band and the mouse area, which the base made first.
    root->setZ(-1);
    O_OUi::setParentAnchorsFill(root, this);

    auto* band0 = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    band0->spacing = 1;
    band0->push_back(create(0, 0), La(), La());
    auto* painting = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    painting->spacing = 1;
    painting->push_back(create(0, 1), La(), La());
    painting->push_back(create(0, 2), La(), La());
    band0->push_back(painting, La(), La());
    band0->push_back(create(0, 3), La(), La());

    auto* band1 = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // Die casting and electric assembly hold four boxes a row, the other
    // five two. The band is low: its titles take two lines.
    auto band1Shares
        = std::make_shared<RowShares>(band1, QList<double>{0.19, 0.19, 0.124, 0.124, 0.124, 0.124, 0.124}, 2);
    for (int column = 0; column <= 6; ++column) {
        O_OLayoutMargin* workshop = create(1, column);
        band1Shares->setTitle(column, titles.value(workshop));
        band1->push_back(workshop, band1Shares->rule(band1Shares, column), La());
    }

    auto* band2 = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    band2->spacing = 1;
    band2->push_back(create(2, 1), La(), La());
    auto* lower = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto lowerShares = std::make_shared<RowShares>(lower, QList<double>{2.0 / 7, 2.0 / 7, 3.0 / 7}, 1);
    const int lowerColumns[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        O_OLayoutMargin* workshop = create(2, lowerColumns[i]);
        lowerShares->setTitle(i, titles.value(workshop));
        lower->push_back(workshop, lowerShares->rule(lowerShares, i), La());
    }
    band2->push_back(lower, La(), La());

    root->push_back(band0, La(), La(La::HeightPart, 1.875));
    root->push_back(band1, La(), La(La::HeightPart, 7.5));
    root->push_back(band2, La(), La(La::HeightPart, 3));
}

O_OLayoutMargin* MultipleChoice::create(int row, int column)
{
    auto* cell = new O_OLayoutMargin(O_OLayout::Column, cellMargin, nullptr);
    const int n = choiceCellCount(row);
    QList<QQuickItem*> cells;
    if (row == 1) {
        // The middle band's titles take two lines: their cell has two
        // fifths of the workshop's height, the floors that the band's
        // workshops hold share the rest and the cells above them stay empty.
        const int floors = middleBandFloors();
        for (int i = 0; i < n; ++i) {
            const int floor = n - 1 - i;
            cells.append(new QQuickItem);
            const La height = floor == 0 ? La(La::HeightPart, 2.5)
                : floor <= floors        ? La(La::HeightPart, floors / 0.6)
                                         : La(La::Fixed, 0);
            cell->layout->push_back(cells.last(), La(), height);
        }
    } else {
        cells = ApplicationLighting6In12Out::columnLayoutItems(cell, n);
    }
    const LightingPlan::WorkshopLayout* layout = LightingPlan::workshop(row, column);
    if (!layout)
        return cell;
    const double divisor = choiceDivisor(row, column);
    // A workshop's boxes are as wide in every row, and narrow below the
    // map's size where its busiest row would run past its frame.
    int busiest = 1;
    for (int floor : layout->floors) {
        if (row == 0 && column == 0 && (floor == 5 || floor == 6))
            continue;
        busiest = qMax(busiest, int(ApplicationLighting6In12Out::getWorkshopInfos(row, column, floor).size()));
    }
    QList<ElectricBoxText*> top5;
    QList<ElectricBoxText*> top6;
    ApplicationLighting6In12Out::FloorList floor5;
    ApplicationLighting6In12Out::FloorList floor6;
    for (int floor : layout->floors) {
        const ApplicationLighting6In12Out::FloorList boxes =
            ApplicationLighting6In12Out::getWorkshopInfos(row, column, floor);
        if (row == 0 && column == 0 && (floor == 5 || floor == 6)) {
            (floor == 5 ? floor5 : floor6) = boxes;
            continue;
        }
        QList<ElectricBoxText*> strip;
        QQuickItem* layer = createLayer(boxes, strip, this, divisor, busiest);
        O_OUi::setParentAnchorsFill(layer, cells.value(n - 1 - floor));
        fillLabels(strip, boxes, row, column, floor);
    }
    if (!floor5.isEmpty() || !floor6.isEmpty()) {
        // Floors 5 and 6 share the top cell, each as wide as its boxes need.
        auto* topRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        topRow->spacing = 3;
        const double a = floor5.size();
        const double b = floor6.size();
        O_ODEBUG << "electricBoxTexts5====" << a;
        topRow->push_back(createLayer(floor5, top5, cell, 18, int(floor5.size())), La(La::WidthPart, (a + b) / qMax(a, 1.0)), La());
        topRow->push_back(createLayer(floor6, top6, cell, 18, int(floor6.size())), La(La::WidthPart, (a + b) / qMax(b, 1.0)), La());
        O_OUi::setParentAnchorsFill(topRow, cells.at(0));
        fillLabels(top5, floor5, row, column, 5);
        fillLabels(top6, floor6, row, column, 6);
    }
    O_OFrame* titleFrame = createWorkshopTitle(layout, "MultipleChoice");
    auto* title = titleFrame->findChild<O_OTextCenterAuto*>();
    if (title) {
        // Whole words on as many lines as the cell holds; the fit to the
        // cell's height bounds the lines (a cap on the count made the fit
        // pick a size with one line too many, then cut it).
        title->setWrapMode(QQuickText::WordWrap);
        O_OTextFit::fit(title, titleFloor, titleCeiling);
        O_OUi::setParentAnchorsMargins(title, titleFrame, titleSideMargin, titleSideMargin, 1, 1);
        titles.insert(cell, title);
    }
    O_OUi::setParentAnchorsFill(titleFrame, cells.at(n - 1));
    return cell;
}

QQuickItem* MultipleChoice::createLayer(const ApplicationLighting6In12Out::FloorList& floor,
                                        QList<ElectricBoxText*>& list, QQuickItem* reference, double divisor,
                                        int fit)
{
    O_OFrame* frame = createFrame();
    auto* margin = new O_OLayoutMargin(O_OLayout::Row, 1, nullptr);
    margin->layout->spacing = 1;
    O_OUi::setParentAnchorsFill(margin, frame);
    margin->layout->push_back(new QQuickItem, La(), La());
    const La width(La::Smallest, La(), La(),
                   QList<La>{La(La::ItemWidthPart, divisor, reference),
                             La(La::ItemWidthPart, qMax(fit, 1) * fitShare, frame)});
    for (const auto& pair : floor) {
        auto* label = new ElectricBoxText;
        label->text->setText(pair.first);
        margin->layout->push_back(label, width, La());
        list.append(label);
        labels.append(label);
    }
    margin->layout->push_back(new QQuickItem, La(), La());
    return frame;
}

void MultipleChoice::fillLabels(const QList<ElectricBoxText*>& strip,
                                const ApplicationLighting6In12Out::FloorList& floor, int row, int column,
                                int floorNumber)
{
    ApplicationLighting6In12Out* app = ApplicationLighting6In12Out::instance();
    for (int i = 0; i < strip.size() && i < floor.size(); ++i) {
        ElectricBoxText* label = strip.at(i);
        if (app)
            label->device = app->devices.value(row).value(column).value(label->text->text());
        label->modbusList = floor.at(i).second.keys();
        label->floor = floorNumber;
        label->row = row;
        label->column = column;
    }
}

QRectF MultipleChoice::labelRect(ElectricBoxText* label) const
{
    return label->mapRectToItem(this, QRectF(0, 0, label->width(), label->height()));
}

void MultipleChoice::select(ElectricBoxText* label)
{
    label->setSelected(true);
    if (!selectionList.contains(label)) {
        selectionList.append(label);
        emit changed();
    }
}

void MultipleChoice::deselect(ElectricBoxText* label)
{
    label->setSelected(false);
    selectionList.removeAll(label);
}

void MultipleChoice::selectRect(QQuickRectangle* band)
{
    const QRectF area = band->mapRectToItem(this, QRectF(0, 0, band->width(), band->height()));
    for (ElectricBoxText* label : qAsConst(labels)) {
        const QRectF hit = labelRect(label).intersected(area);
        if (hit.width() > 0 && hit.height() > 0)
            select(label);
    }
}

void MultipleChoice::selectPoint(int x, int y)
{
    for (ElectricBoxText* label : qAsConst(labels)) {
        if (labelRect(label).contains(x, y))
            select(label);
    }
}

void MultipleChoice::selectPointNegation(int x, int y)
{
    for (ElectricBoxText* label : qAsConst(labels)) {
        const QRectF rect = labelRect(label);
        const bool hit = rect.contains(x, y);
        O_ODEBUG << "转换的位置selectPoint====" << x << y << rect << (hit ? "true" : "false");
        if (!hit)
            continue;
        if (label->selected) {
            deselect(label);
        } else {
            label->setSelected(true);
            if (!selectionList.contains(label))
                selectionList.append(label);
        }
        emit changed();
    }
}

void MultipleChoice::clearSelectAll()
{
    clearSelection(true);
}

void MultipleChoice::clearSelection(bool report)
{
    for (ElectricBoxText* label : qAsConst(labels)) {
        deselect(label);
        if (report)
            emit changed();
    }
}

void MultipleChoice::toUi(const Selection& selection)
{
    // Showing a stored group is no edit: it must not start the edit timer
    // that would store it back over itself.
    clearSelection(false);
    for (auto row = selection.cbegin(); row != selection.cend(); ++row) {
        for (auto column = row.value().cbegin(); column != row.value().cend(); ++column) {
            for (auto floor = column.value().cbegin(); floor != column.value().cend(); ++floor) {
                for (ElectricBoxText* label : qAsConst(labels)) {
                    if (label->row == row.key() && label->column == column.key() && label->floor == floor.key()
                        && floor.value().contains(label->text->text())) {
                        label->setSelected(true);
                        if (!selectionList.contains(label))
                            selectionList.append(label);
                    }
                }
            }
        }
    }
}

MultipleChoice::Selection MultipleChoice::toData() const
{
    Selection selection;
    for (const ElectricBoxText* label : selectionList)
        selection[label->row][label->column][label->floor].insert(label->text->text());
    return selection;
}
