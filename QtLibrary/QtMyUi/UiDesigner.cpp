// Designer UI text: import part + "/*Ui*/" + body, each element bracketed by
// markers carrying its id so that the designer can find and edit it as text.
#include "Ui.h"

#include <O_OGlobal.h>

#include <QQuickItem>

const QString Ui::Import = QStringLiteral("import QtQuick 2.15\n");
const QString Ui::UiBoundary = QStringLiteral("/*Ui*/");
// Used as a parent id, this means the outermost element, which insertPosition finds by its brace
// and not by a marker.
const QString Ui::root = QStringLiteral("root");
const QString Ui::LayoutLaa = QStringLiteral("LayoutT.fillWidth:true;LayoutT.fillHeight:true;");
const QString Ui::uiVersion = QStringLiteral("ui version");
const QString Ui::uiVersionNumber = QStringLiteral("1.0");

namespace {

QString lowerFirst(const QString& name)
{
    if (name.isEmpty())
        return name;
    return name.at(0).toLower() + name.mid(1);
}

QString number(double value)
{
    // Six significant digits are kept: 1234.567 becomes 1234.57, and 1000000 becomes 1e+06.
    return QString::number(value, 'g', 6);
}

QString endMarker(const QString& id)
{
    return QStringLiteral("/*") + id + QStringLiteral("}*/");
}

// Where an element goes into `body`: before the last "}" for the root, else
// before the closing brace of the parent's element; -1 when there is no such
// place.
int insertPosition(const QString& body, const QString& parentId)
{
    // The new element becomes the root's last child; text without a closing brace gives -1.
    if (parentId == Ui::root)
        return body.lastIndexOf(QLatin1Char('}'));
    const QString marker = endMarker(parentId);
    if (!body.contains(marker))
        return -1;
    // The brace and the marker are searched as one string, so nothing may stand between them;
    // createBody writes them adjacent.
    return body.lastIndexOf(QLatin1Char('}') + marker);
}

} // namespace

QString Ui::createBody(const QString& type, const QString& uiDatas, double x, double y, double z,
                       double width, double height, QString* id)
{
    O_ODEBUG << "新的总数据====" << type << uiDatas << width << height;
    QString name = type;
    // The designer's own variants of a type carry a trailing capital T.
    if (name.endsWith(QLatin1Char('T')))
        name.chop(1);
    // A type of just "T" ends here too, and then *id is left untouched.
    if (name.isEmpty())
        return QString();
    const QString base = lowerFirst(name);
    int n = 0;
    // This is a plain substring search, so a longer number also blocks a shorter one: with button0
    // and button10 in the text, 0 and 1 both count as taken and the result is button2. Empty text
    // gives 0.
    while (uiDatas.contains(base + QString::number(n)))
        ++n;
    const QString elementId = base + QString::number(n);
    if (id)
        *id = elementId;
    const QString element = QStringLiteral("/*{") + elementId + QStringLiteral("*/") + name
            + QStringLiteral("{id:") + elementId + QStringLiteral(";objectName:'") + elementId
            + QStringLiteral("';x:") + number(x) + QStringLiteral(";y:") + number(y)
            + QStringLiteral(";z:") + number(z) + QStringLiteral(";width:") + number(width)
            + QStringLiteral(";height:") + number(height) + QStringLiteral(";/*(") + elementId
            + QStringLiteral("*//*") + elementId + QStringLiteral(")*/}") + endMarker(elementId);
    O_ODEBUG << "创建的界面====" << element;
    return element;
}

QString& Ui::addToUiDatas(const QString& body, QString& uiDatas, const QString& parentId)
{
    // On empty input or an unknown parent the text comes back unchanged, whereas the overload with
    // imports returns an empty string.
    if (body.isEmpty() || uiDatas.isEmpty() || parentId.isEmpty())
        return uiDatas;
    const int position = insertPosition(uiDatas, parentId);
    if (position < 0) {
        O_ODEBUG << "在Ui中没有找到==2==" << parentId;
        return uiDatas;
    }
    uiDatas.insert(position, body);
    return uiDatas;
}

QString Ui::addToUiDatas(const QString& import, const QString& body, const QString& uiDatas,
                         const QString& parentId)
{
    if (import.isEmpty() || body.isEmpty() || uiDatas.isEmpty() || parentId.isEmpty())
        return QString();
    const int boundary = uiDatas.indexOf(UiBoundary);
    if (boundary < 0)
        return QString();
    // The text is split so that the parent is searched among the elements only, and an import line
    // is added only if its exact text is not there yet.
    QString imports = uiDatas.left(boundary);
    QString elements = uiDatas.mid(boundary + UiBoundary.size());
    if (!imports.contains(Import))
        imports.prepend(Import);
    // The line is appended as given, so it must bring its own line break or the next import would
    // join it.
    if (!imports.contains(import))
        imports.append(import);
    const int position = insertPosition(elements, parentId);
    if (position < 0) {
        O_ODEBUG << "在Ui中没有找到====" << parentId;
        return QString();
    }
    elements.insert(position, body);
    return imports + UiBoundary + elements;
}

QString Ui::combineId(const QString& name)
{
    // "Button" gives "id:button;".
    if (name.isEmpty())
        return QString();
    return QStringLiteral("id:") + lowerFirst(name) + QLatin1Char(';');
}

QSizeF Ui::getSize(int)
{
    return QSizeF(100, 50);
}

bool Ui::isRectOverlap(QQuickItem* a, QQuickItem* b)
{
    if (!a || !b)
        return false;
    // Touching edges count as overlap: with a at x 0 and 100 wide, b at x 100 still overlaps and
    // at 101 does not. Positions are relative to each item's parent, so both items need the same
    // one.
    if (b->x() > a->x() + a->width() || b->y() > a->y() + a->height())
        return false;
    if (a->x() > b->x() + b->width() || a->y() > b->y() + b->height())
        return false;
    return true;
}
