// The site's inventory: the distribution boxes of every floor of every
// workshop, each with its output modules (address: lamp count).

#include "ApplicationLighting6In12Out.h"

#include <QStringList>

namespace {

// Supplies, for a workshop given by row and column and for one of its floors, the ordered list of
// box names with their module maps. Regular floors of workshop (0, 0) are computed from a short
// rule table; the others are kept as compact text that is parsed afresh on a lookup. The lookup
// tries the rules first and the text table second, and both give the same list shape, so callers
// can't tell them apart. Position in that list matters: the site code cuts it into devices by
// start and count.
struct FloorEntry
{
    int row;
    int column;
    // Part of the key with row and column. Box names don't reveal it: floor 1 of workshop (0, 1)
    // starts with 2AL1.
    int floor;
    // "name a:n a:n | name a:n ...", boxes in strip order.
    const char* boxes;
};

// Reordering, adding or removing boxes within a string shifts the positions that device parts
// refer to. Module addresses may repeat between boxes of one floor, as 1:12 does under 1AL1 and
// 1AL5-1 in (0, 3) floor 1, so an address alone doesn't identify a module there.
const FloorEntry fixedFloors[] = {
    {0, 0, 5, "5AL1 1:12 2:12 | 5AL2 3:12 4:12 | 5AL3 5:12 6:12 | 5AL4 7:12 8:12 | 5AL5 9:12 10:12 | 5AL6 11:12 12:12 | 5AL7 13:8 14:8 | 5AL8 15:12 16:12"},
    {0, 0, 6, "6AL1 1:8 2:8 | 6AL2 3:8 4:8 | 6AL3 5:8 | 6AL4 6:8 7:8 | JCAL1 8:8 9:8"},
    {0, 1, 1, "2AL1 1:12 2:8 | 2AL2 3:12 4:8 | 2AL3 5:12 6:8 | 2AL4 7:12 8:12 | 2AL5 9:12 10:12 | 2AL6 11:12 12:12"},
    {0, 1, 2, "3AL1 1:12 2:12 | 3AL2 3:12 4:12 | 3AL3 5:12 6:12 | 3AL4 7:12 8:12"},
    {0, 1, 3, "3AL5 9:12 10:12 | 3AL6 11:12 12:12 | 3AL7-1 13:12 14:12 | 3AL7-2 15:8"},
    {0, 2, 1, "4AL1 1:12 2:12 | 4AL2 3:12 4:8 | 4AL3 5:12 | 4AL4 6:12 7:8 | 4AL5 8:12 9:8 | 4AL6 10:12 | 4AL13 11:12 12:12"},
    {0, 2, 2, "4AL7 1:12 2:8 | 4AL8 3:12 4:8 | 4AL9 5:12 6:8 | 4AL10 7:12 8:8"},
    {0, 2, 3, "4AL11 9:12 10:8 | 4AL12 11:12 12:8"},
    {0, 3, 1, "1AL1 1:12 2:12 | 1AL2 3:12 4:12 | 1AL3-1 5:12 6:8 | 1AL3-2 18:8 | 1AL4 7:12 8:12 | 1AL5-1 1:12 2:12 | 1AL5-2 14:8 | 1AL6 3:12 4:12"},
    {0, 3, 2, "2AL1 9:12 10:12 | 2AL2 11:12 12:12 | 2AL4 13:12 14:12 | 2AL5-1 15:12 16:8 | 2AL5-2 17:12 | 2AL3 5:8 | 2AL6 6:12 7:8 | 2AL7 8:12 9:12 | 2AL8-1 10:12 11:8 | 2AL8-2 15:12 | 2AL9 12:12 13:8"},
    {0, 3, 3, "3AL1 1:12 2:12 | 3AL2 3:12 4:12 | 3AL3 5:12 6:8 | 3AL4 1:12 2:12 | 3AL5 3:12 4:12 | 3AL6 5:12 6:8 | 3AL7 1:12 2:12 | 3AL8 3:12 4:12 | 3AL9 5:12 6:8"},
    {0, 3, 4, "4AL1 7:12 | 4AL2 8:12 9:12 | 4AL3 10:12 11:8 | 4AL4 7:12 | 4AL5 8:12 9:12 | 4AL6 10:12 11:8 | 4AL7 7:12 | 4AL8 8:12 9:12 | 4AL9 10:12 11:8"},
    {1, 0, 1, "1AL1 1:12 2:12 | 1AL2 3:12 4:12 | 1AL3 5:12 6:12"},
    {1, 0, 2, "2AL1 7:12 8:12 | 2AL2 9:12 10:12 | 2AL3 11:12 12:12 | 2AL4 13:12 14:12"},
    {1, 1, 1, "1AL1 1:12 2:8 | 1AL2 3:12 4:8 | 1AL3 5:12 6:8 | 1AL4 7:12 8:8"},
    {1, 2, 1, "1AL1 1:8 2:8 | 1AL2 3:8 4:8"},
    {1, 3, 1, "1AL1 1:12 2:8 | 1AL2 3:12 4:12"},
    {1, 4, 1, "1AL1 1:12 2:8 | 1AL2 3:12 4:8"},
    {1, 5, 1, "1AL1 1:12 | 1AL2 2:12"},
    {1, 6, 1, "ZLAL 1:8 2:8 | KBAL 3:8"},
    {2, 0, 1, "2AL6 10:8 11:8 | 3AL3 12:12 13:12 | 3AL4 14:12 15:12 | 3AL5 16:12 17:12"},
    {2, 0, 2, "1AL1 1:12 2:12 | 1AL2 3:12 4:12 | 1AL3 5:12 6:12 | 1AL4 7:12 8:12 | 1AL5 9:12 10:12 | 1AL6 11:8 12:8"},
    {2, 0, 3, "2AL1 1:8 2:8 | 2AL2 3:12 | 2AL3 4:8 5:8 | 2AL4 6:12 7:12 | 2AL5 8:8 9:8"},
    {2, 1, 1, "1AL1 1:8 2:8 | 1AL2 3:8 4:8 | 1AL3 5:12 6:8 | 1AL4 7:8 8:8 | 1AL5 9:12 10:8 | 1AL6 11:12 12:8 | 1AL7 13:8 14:8 | 1AL8 15:12 16:12 | 1AL9 17:12 18:8 | 1AL10 19:8 20:8"},
    {2, 1, 2, "2AL1 1:8 2:8 | 2AL2 3:12 4:8 | 2AL3 5:8 6:8 | 2AL4 7:8 8:8 | 2AL5 9:8 10:8 | 2AL6 11:8"},
    {2, 1, 3, "4AL1 1:8 | 4AL2 2:12 3:8 | 4AL3 4:12 | 4AL4 5:12 6:8 | 4AL5 7:8 8:8 | 4AL6 9:12 10:8 | 4AL7 11:12 12:8 | 4AL8 1:12 2:8 | 4AL9 3:12 4:8 | 4AL10 5:8 6:12 | 4AL11 7:12 8:8 | 4AL12 9:8 10:8 | 4AL13 11:12 12:8 | 4AL14 13:12 14:8"},
    {2, 2, 1, "2AL1 1:12 2:8 | 2AL2 3:12 4:8 | 2AL3 5:12"},
    {2, 2, 2, "1AL1 1:8 2:8 | 1AL2 3:12 4:8 | 1AL3 5:12 6:8 | 1AL4 7:12 8:8 | 1AL5 9:12 10:8"},
    {2, 3, 1, "1AL1 1:4 | 1AL2 2:8 | 1AL5 3:8 | 1AL6 4:12 | 1AL8 5:4 | 1AL12 6:12 7:8 | 1AL14 8:8 | 1AL15 9:4"},
    {2, 3, 2, "1ALG1 1:4 | 1ALG2 2:4 | 1ALG3 3:8 | 2ALG1 1:8 | 2ALG2 2:4 | 2ALG3 3:4 | 2ALG4 4:4"},
    {2, 3, 3, "2AL1 1:12 | 2AL4 2:4 | 2AL5 3:4 | 2AL6 4:8"},
};

// Floors 1 to 4 of workshop (0, 0) follow one rule: box k holds modules
// 2k - 1 and 2k of 12 lamps; floor 3 numbers its boxes from 0.
struct GeneratedFloor
{
    int floor;
    const char* prefix;
    int boxes;
    // Shifts only the names, not the addresses: on floor 3 the first box is 3AL0 yet holds modules
    // 1 and 2, and the last is 3AL6 with 13 and 14.
    int firstNumber;
};

const GeneratedFloor generatedFloors[] = {
    {1, "1AL", 10, 1},
    {2, "2AL", 10, 1},
    {3, "3AL", 7, 0},
    {4, "4AL", 12, 1},
};

using FloorList = QList<QPair<QString, QMap<int, int>>>;

// Expects well-formed text: a word after the name that lacks a colon would make pair.at(1) go out
// of range, and a non-numeric part would silently become 0.
FloorList parseFloor(const char* text)
{
    FloorList list;
    const QStringList boxes = QString::fromLatin1(text).split(QLatin1Char('|'));
    for (const QString& box : boxes) {
        // The blanks around each bar would otherwise yield empty words, and the name would no
        // longer be word 0 for boxes after the first.
        const QStringList words = box.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Sorted by address, whatever the order in the text; an address repeated within one box
        // would keep only its last lamp count.
        QMap<int, int> modules;
        for (int i = 1; i < words.size(); ++i) {
            const QStringList pair = words.at(i).split(QLatin1Char(':'));
            modules.insert(pair.at(0).toInt(), pair.at(1).toInt());
        }
        list.append(qMakePair(words.value(0), modules));
    }
    return list;
}

} // namespace

QList<QPair<QString, QMap<int, int>>> ApplicationLighting6In12Out::getWorkshopInfos(int row, int column, int floor)
{
    // Floors 5 and 6 match no rule and fall through to the text table. A text entry for floors 1
    // to 4 here would never be reached.
    if (row == 0 && column == 0) {
        for (const GeneratedFloor& generated : generatedFloors) {
            if (generated.floor != floor)
                continue;
            FloorList list;
            for (int k = 1; k <= generated.boxes; ++k) {
                const QString name = QString::fromLatin1(generated.prefix)
                                     + QString::number(generated.firstNumber + k - 1);
                // For k = 3 this gives modules 5 and 6 with 12 lamps each.
                list.append(qMakePair(name, QMap<int, int>{{2 * k - 1, 12}, {2 * k, 12}}));
            }
            return list;
        }
    }
    for (const FloorEntry& entry : fixedFloors) {
        if (entry.row == row && entry.column == column && entry.floor == floor)
            return parseFloor(entry.boxes);
    }
    // An unknown workshop or floor yields an empty list, not an error.
    return {};
}
