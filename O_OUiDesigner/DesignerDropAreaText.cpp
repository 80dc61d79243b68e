// The page text operations of the canvas: they read and rewrite the marked
// QML text by plain search and never parse QML.
#include "DesignerDropArea.h"

#include "Ui.h"

#include <O_OGlobal.h>

#include <QQuickItem>
#include <QRegularExpression>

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

// Renames the tokens that carry an element's id: its markers, "id:" and
// objectName. Script text that merely mentions the id is left alone.
void renameTokens(QString& block, const QString& from, const QString& to)
{
    const auto pairs = {
        qMakePair(blockBegin(from), blockBegin(to)),   qMakePair(blockEnd(from), blockEnd(to)),
        qMakePair(scriptBegin(from), scriptBegin(to)), qMakePair(scriptEnd(from), scriptEnd(to)),
        qMakePair(layoutBegin(from), layoutBegin(to)), qMakePair(layoutEnd(from), layoutEnd(to)),
        qMakePair(Ui::combineId(from), Ui::combineId(to)),
        qMakePair(QStringLiteral("objectName:'") + from + QStringLiteral("';"),
                  QStringLiteral("objectName:'") + to + QStringLiteral("';")),
    };
    for (const auto& pair : pairs)
        block.replace(pair.first, pair.second);
}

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
    QStringList ids = getIdList(text);
    for (int i = 0; i < ids.size(); ++i) {
        const QString old = ids.at(i);
        QString candidate = old;
        while (ids.count(ids.at(i)) > 1) {
            candidate = nextId(candidate);
            ids[i] = candidate;
        }
        if (candidate == old)
            continue;
        // The latest block of the id is the copy: pasted blocks go last.
        const int p = text.lastIndexOf(blockBegin(old));
        const int q = p < 0 ? -1 : text.indexOf(blockEnd(old), p);
        if (p < 0 || q <= p)
            continue;
        const int length = q + blockEnd(old).size() - p;
        QString block = text.mid(p, length);
        renameTokens(block, old, candidate);
        text.replace(p, length, block);
    }
    return text;
}

QMap<QString, QString> DesignerDropArea::takeUis(const QString& text)
{
    QMap<QString, QString> uis;
    for (const QString& id : getIdList(text))
        uis.insert(id, getId(id, text));
    return uis;
}
