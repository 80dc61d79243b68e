// The page text operations of the canvas: they read and rewrite the marked
// QML text by plain search and never parse QML.
#include "DesignerDropArea.h"

#include "Ui.h"

#include <O_OGlobal.h>

#include <QQuickItem>
#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Where a finder found its text: [from, from + length).
struct TextSpan
{
    int from = -1;
    int length = 0;
    bool found() const { return from >= 0; }
};

QString blockBegin(const QString& id) { return QStringLiteral("/*{") + id + QStringLiteral("*/"); }
QString blockEnd(const QString& id) { return QStringLiteral("/*") + id + QStringLiteral("}*/"); }
QString layoutBegin(const QString& id) { return QStringLiteral("/*L(") + id + QStringLiteral("*/"); }
QString layoutEnd(const QString& id) { return QStringLiteral("/*") + id + QStringLiteral(")L*/"); }
QString scriptBegin(const QString& id) { return QStringLiteral("/*(") + id + QStringLiteral("*/"); }
QString scriptEnd(const QString& id) { return QStringLiteral("/*") + id + QStringLiteral(")*/"); }

// From the first `begin` through the end of the first `end`, when the first
// begin stands before the first end.
TextSpan markedSpan(const QString& text, const QString& begin, const QString& end)
{
    const int from = text.indexOf(begin);
    const int to = text.indexOf(end);
    if (from < 0 || to < 0 || from >= to)
        return {};
    return {from, to + end.size() - from};
}

// The element's own head: from its "id:N;" to its script region (or its end
// marker), so that a search for its geometry never runs into a script, a
// child or a later element.
TextSpan headSpan(const QString& id, const QString& text)
{
    const int k = text.indexOf(Ui::combineId(id));
    if (id.isEmpty() || k < 0)
        return {};
    int limit = text.indexOf(scriptBegin(id), k);
    if (limit < 0)
        limit = text.indexOf(blockEnd(id), k);
    if (limit < 0)
        limit = text.size();
    return {k, limit - k};
}

// "x:" through the ";" that ends the first `lastKey` after it, inside the head.
TextSpan headField(const QString& id, const QString& text, const QString& lastKey)
{
    const TextSpan head = headSpan(id, text);
    if (!head.found())
        return {};
    const int limit = head.from + head.length;
    const int b = text.indexOf(QLatin1String("x:"), head.from);
    const int d = text.indexOf(lastKey, head.from);
    const int e = d < 0 ? -1 : text.indexOf(QLatin1Char(';'), d);
    if (b < 0 || e < 0 || b >= limit || e >= limit || b > d)
        return {};
    return {b, e + 1 - b};
}

TextSpan geometrySpan(const QString& id, const QString& text)
{
    return headField(id, text, QStringLiteral("height:"));
}

QString spanText(const QString& text, TextSpan span)
{
    return span.found() ? text.mid(span.from, span.length) : QString();
}

QString& replaceSpan(QString& text, TextSpan span, const QString& after)
{
    if (span.found() && span.length > 0)
        text.replace(span.from, span.length, after);
    return text;
}

// A coordinate with a fraction keeps it; its whole part is kept to 16 bits.
QString coordinate(double value)
{
    const double whole = std::trunc(value);
    const double kept = DesignerDropArea::toShort(whole) + (value - whole);
    return QString::number(kept, 'g', 10);
}

// The tokens that carry an element's id, with the same tokens of another id:
// its markers, "id:" and objectName. Script text that merely mentions the id
// is no token.
QVector<QPair<QString, QString>> tokenPairs(const QString& from, const QString& to)
{
    return {
        qMakePair(blockBegin(from), blockBegin(to)),   qMakePair(blockEnd(from), blockEnd(to)),
        qMakePair(scriptBegin(from), scriptBegin(to)), qMakePair(scriptEnd(from), scriptEnd(to)),
        qMakePair(layoutBegin(from), layoutBegin(to)), qMakePair(layoutEnd(from), layoutEnd(to)),
        qMakePair(Ui::combineId(from), Ui::combineId(to)),
        qMakePair(QStringLiteral("objectName:'") + from + QStringLiteral("';"),
                  QStringLiteral("objectName:'") + to + QStringLiteral("';")),
    };
}

void renameTokens(QString& block, const QString& from, const QString& to)
{
    for (const auto& pair : tokenPairs(from, to)) {
        if (!pair.first.isEmpty())
            block.replace(pair.first, pair.second);
    }
}

// One replacement in a text: [from, from + length) becomes `after`.
struct TextEdit
{
    int from;
    int length;
    QString after;
};

// Every "/*{id*/" (begins) or "/*id}*/" (ends) of the text, by id, in text
// order: one pass over the text, whatever the number of ids.
QHash<QString, QVector<int>> markerPositions(const QString& text, bool begins)
{
    QHash<QString, QVector<int>> positions;
    const QString open = begins ? QStringLiteral("/*{") : QStringLiteral("}*/");
    for (int at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
        if (begins) {
            const int close = text.indexOf(QLatin1String("*/"), at + open.size());
            if (close < 0)
                break;
            positions[text.mid(at + open.size(), close - at - open.size())].append(at);
        } else {
            const int start = at > 0 ? text.lastIndexOf(QLatin1String("/*"), at - 1) : -1;
            if (start >= 0)
                positions[text.mid(start + 2, at - start - 2)].append(start);
        }
    }
    return positions;
}

// The text with its edits made, in one pass; an edit that overlaps the one
// before it is left out.
QString applyEdits(const QString& text, QVector<TextEdit> edits)
{
    // Stable: of two edits at one place, the first made is the one kept.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.from < b.from; });
    QString result;
    result.reserve(text.size() + 64 * edits.size());
    int copied = 0;
    for (const TextEdit& edit : qAsConst(edits)) {
        if (edit.from < copied)
            continue;
        result += QStringView(text).mid(copied, edit.from - copied);
        result += edit.after;
        copied = edit.from + edit.length;
    }
    result += QStringView(text).mid(copied);
    return result;
}

// The smallest free name after `id` in nextId's order: a name holds a number
// after its first digit, and each base name (the part before it) keeps the
// run of numbers already found taken, so that a page of many copies of one
// base is walked once, not once per copy.
class FreeNames
{
public:
    explicit FreeNames(const QHash<QString, int>& counts) : counts(counts) {}

    int count(const QString& id) const { return counts.value(id); }

    // `id` gives up one of its places to the name this returns.
    QString takeNext(const QString& id)
    {
        --counts[id];
        const QString first = DesignerDropArea::nextId(id);
        int i = 0;
        while (i < first.size() && !first.at(i).isDigit())
            ++i;
        const QString base = first.left(i);
        const quint64 start = first.mid(i).toULongLong();
        quint64 n = start;
        auto run = runs.find(base);
        const bool inRun = run != runs.end() && start >= run->first && start <= run->second + 1;
        if (inRun)
            n = run->second + 1;
        while (counts.value(base + QString::number(n)) > 0)
            ++n;
        const QString name = base + QString::number(n);
        ++counts[name];
        // Names only ever become taken: the run [from, n] is taken for good.
        runs[base] = qMakePair(inRun ? run->first : start, n);
        return name;
    }

private:
    QHash<QString, int> counts;
    QHash<QString, QPair<quint64, quint64>> runs;
};

bool anyContains(const QStringList& list, const QString& candidate)
{
    for (const QString& text : list) {
        if (text.contains(candidate))
            return true;
    }
    return false;
}

} // namespace

qint16 DesignerDropArea::toShort(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= 9.2e18 || t <= -9.2e18)
        return 0;
    return static_cast<qint16>(static_cast<qint64>(t));
}

QString DesignerDropArea::getId(const QString& id, const QString& text)
{
    return spanText(text, markedSpan(text, blockBegin(id), blockEnd(id)));
}

QString DesignerDropArea::getIdLayout(const QString& id, const QString& text)
{
    return spanText(text, markedSpan(text, layoutBegin(id), layoutEnd(id)));
}

QString DesignerDropArea::getIdGeometry(const QString& id, const QString& text)
{
    return spanText(text, geometrySpan(id, text));
}

QString& DesignerDropArea::deleteId(const QString& id, QString& text)
{
    return replaceId(id, QString(), text);
}

QString& DesignerDropArea::deleteIdLayout(const QString& id, QString& text)
{
    return replaceIdLayout(id, QString(), text);
}

QString& DesignerDropArea::deleteIdGeometry(const QString& id, QString& text)
{
    return replaceIdGeometry(id, QString(), text);
}

QString& DesignerDropArea::replaceId(const QString& id, const QString& after, QString& text)
{
    return replaceSpan(text, markedSpan(text, blockBegin(id), blockEnd(id)), after);
}

QString& DesignerDropArea::replaceIdLayout(const QString& id, const QString& after, QString& text)
{
    return replaceSpan(text, markedSpan(text, layoutBegin(id), layoutEnd(id)), after);
}

QString& DesignerDropArea::replaceIdGeometry(const QString& id, const QString& after, QString& text)
{
    return replaceSpan(text, geometrySpan(id, text), after);
}

QString DesignerDropArea::setGeometry(qint16 x, qint16 y, qint16 z, qint16 width, qint16 height)
{
    return QStringLiteral("x:%1;y:%2;z:%3;width:%4;height:%5;").arg(x).arg(y).arg(z).arg(width).arg(height);
}

QString DesignerDropArea::setGeometry(QQuickItem* item)
{
    if (!item || item->objectName().isEmpty())
        return QString();
    return setGeometry(toShort(item->x()), toShort(item->y()), toShort(item->z()), toShort(item->width()),
                       toShort(item->height()));
}

QString DesignerDropArea::setLayoutChildGeometry(QQuickItem* layoutItem, QQuickItem* child)
{
    if (!layoutItem || !child || child->objectName().isEmpty())
        return QString();
    return setGeometry(toShort(layoutItem->x() + child->x()), toShort(layoutItem->y() + child->y()),
                       toShort(child->z()), toShort(child->width()), toShort(child->height()));
}

bool DesignerDropArea::moveBlock(QString& block, const QString& id, double dx, double dy)
{
    const TextSpan span = headField(id, block, QStringLiteral("y:"));
    if (!span.found())
        return false;
    // "x:X;y:Y;" -> "X Y"; the numbers may carry a fraction (a drop position).
    QString numbers = spanText(block, span);
    numbers.remove(QLatin1Char('x'));
    numbers.replace(QLatin1Char('y'), QLatin1Char(' '));
    numbers.remove(QLatin1Char(':'));
    numbers.remove(QLatin1Char(';'));
    const QStringList parts = numbers.split(QLatin1Char(' '));
    const double x = parts.value(0).toDouble();
    const double y = parts.value(1).toDouble();
    replaceSpan(block, span,
                QStringLiteral("x:") + coordinate(x + dx) + QStringLiteral(";y:") + coordinate(y + dy)
                        + QLatin1Char(';'));
    return true;
}

QString DesignerDropArea::getScript(const QString& id, const QString& text)
{
    const QString begin = scriptBegin(id);
    const int from = text.indexOf(begin);
    const int to = text.indexOf(scriptEnd(id));
    if (from < 0 || to < 0 || from + begin.size() > to)
        return QString();
    return text.mid(from + begin.size(), to - from - begin.size());
}

bool DesignerDropArea::isScriptSafe(const QString& script)
{
    // A comment opened or closed inside a script would swallow or end the
    // markers around it, and the page would no longer find its elements.
    return !script.contains(QLatin1String("/*")) && !script.contains(QLatin1String("*/"));
}

bool DesignerDropArea::setScript(const QString& id, const QString& script, QString& text)
{
    const QString begin = scriptBegin(id);
    const int from = text.indexOf(begin);
    const int to = text.indexOf(scriptEnd(id));
    if (id.isEmpty() || from < 0 || to < 0 || from + begin.size() > to)
        return false;
    if (!isScriptSafe(script)) {
        O_ODEBUG << "脚本含注释标记====" << id << script;
        return false;
    }
    QString kept = script;
    // A line comment would run over the closing marker and brace that follow
    // on the same line.
    if (kept.contains(QLatin1String("//")) && !kept.endsWith(QLatin1Char('\n')))
        kept.append(QLatin1Char('\n'));
    text.replace(from, to - from, begin + kept);
    return true;
}

QStringList DesignerDropArea::getIdList(const QString& text)
{
    static const QRegularExpression idPattern(QStringLiteral("id:.*?;"));
    QStringList ids;
    auto it = idPattern.globalMatch(text);
    while (it.hasNext()) {
        QString id = it.next().captured(0).mid(3);
        id.remove(QLatin1Char(';'));
        ids.append(id);
    }
    return ids;
}

QString DesignerDropArea::nextId(const QString& candidate)
{
    int i = 0;
    while (i < candidate.size() && !candidate.at(i).isDigit())
        ++i;
    if (i == candidate.size())
        return candidate + QLatin1Char('0');
    const QString rest = candidate.mid(i);
    quint64 number = 0;
    bool plain = true;
    for (QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            plain = false;
    }
    if (plain) {
        bool ok = false;
        number = rest.toULongLong(&ok);
        if (!ok)
            number = 0;
    }
    return candidate.left(i) + QString::number(number + 1);
}

QString& DesignerDropArea::removeTheSameId(const QString& id, QString& text, const QStringList& list)
{
    QString candidate = id;
    while (anyContains(list, candidate))
        candidate = nextId(candidate);
    if (candidate != id && !text.contains(candidate))
        renameTokens(text, id, candidate);
    return text;
}

QString& DesignerDropArea::removeTheSameId(QString& text)
{
    const QStringList ids = getIdList(text);
    QHash<QString, int> counts;
    for (const QString& id : ids)
        ++counts[id];
    FreeNames names(counts);
    // For each repeated id, in the order of the list, the new names of its
    // copies; the latest block of the id is the copy (pasted blocks go
    // last), so the copies are renamed from the last block back.
    QHash<QString, QStringList> renames;
    for (const QString& id : ids) {
        if (names.count(id) > 1)
            renames[id].append(names.takeNext(id));
    }
    if (renames.isEmpty())
        return text;
    const QHash<QString, QVector<int>> begins = markerPositions(text, true);
    const QHash<QString, QVector<int>> ends = markerPositions(text, false);
    QVector<TextEdit> edits;
    for (auto it = renames.cbegin(); it != renames.cend(); ++it) {
        const QString& old = it.key();
        const QVector<int> from = begins.value(old);
        const QVector<int> to = ends.value(old);
        int next = from.size() - 1;
        // The blocks already renamed: the end markers in them are no
        // longer the id's.
        QVector<QPair<int, int>> renamed;
        for (const QString& name : it.value()) {
            if (next < 0)
                break;
            const int p = from.at(next);
            auto q = std::lower_bound(to.cbegin(), to.cend(), p);
            auto inRenamed = [&renamed](int at) {
                return std::any_of(renamed.cbegin(), renamed.cend(),
                                   [at](const QPair<int, int>& span) { return at >= span.first && at < span.second; });
            };
            while (q != to.cend() && inRenamed(*q))
                ++q;
            // A block without its end is left as it is, and so are the
            // copies before it.
            if (q == to.cend() || *q <= p)
                break;
            --next;
            const int blockEndAt = *q + blockEnd(old).size();
            renamed.append(qMakePair(p, blockEndAt));
            // Searched within the block only: a search on to the end of the
            // page for each copy would make a paste quadratic again.
            const QStringView block = QStringView(text).mid(p, blockEndAt - p);
            for (const auto& pair : tokenPairs(old, name)) {
                if (pair.first.isEmpty())
                    continue;
                for (qsizetype at = block.indexOf(pair.first); at >= 0;
                     at = block.indexOf(pair.first, at + pair.first.size()))
                    edits.append({p + int(at), int(pair.first.size()), pair.second});
            }
        }
    }
    text = applyEdits(text, edits);
    return text;
}

QMap<QString, QString> DesignerDropArea::takeUis(const QString& text)
{
    QMap<QString, QString> uis;
    for (const QString& id : getIdList(text))
        uis.insert(id, getId(id, text));
    return uis;
}
