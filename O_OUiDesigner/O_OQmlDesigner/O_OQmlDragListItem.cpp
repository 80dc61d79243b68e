/*
 * Turns a palette row into an element: the row index chooses the type, and the label, the item and
 * the dragged text all follow from it. The drag carries a JSON array of one QML text, the form the
 * engine's paste reads.
 */
#include "O_OQmlDragListItem.h"

#include "La.h"
#include "O_O.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

O_OQmlDragListItem::O_OQmlDragListItem(QQuickItem* parent)
    : O_OUiDragListItem(parent)
{
    setLayout(new La(La::Fill, 1.0), new La(La::HeightPart, 10));
}

void O_OQmlDragListItem::setUiType()
{
    // Rows from 2 on leave uiType as it was.
    const int row = index();
    if (row == 0)
        uiType = Ui::Text;
    else if (row == 1)
        uiType = Ui::Button;
}

QString O_OQmlDragListItem::getText()
{
    return QCoreApplication::translate("O_OQmlDragListItem", Ui::enumStrQtUi(uiType).toUtf8().constData());
}

QQuickItem* O_OQmlDragListItem::createItem()
{
    QObject* made = Ui::instance()->create(uiType, QString());
    auto* item = qobject_cast<QQuickItem*>(made);
    // An object that is no QQuickItem is deleted, and the caller gets null.
    if (made && !item)
        made->deleteLater();
    return item;
}

QString O_OQmlDragListItem::elementText(int type)
{
    QString body = QString::fromUtf8(Ui::getBody(type, QByteArray()));
    // The designer's parser reads an object head only on a line of its own:
    // the Text body "Text{text:'Text'" would paste nothing.
    const int brace = body.indexOf(QLatin1Char('{'));
    // A body whose brace is already followed by a line break stays unchanged.
    if (brace >= 0 && !body.midRef(brace + 1).startsWith(QLatin1Char('\n')))
        body.insert(brace + 1, QLatin1Char('\n'));
    return QString::fromUtf8(Ui::getImport(type)) + body;
}

QVariantMap O_OQmlDragListItem::getMimeData()
{
    const QJsonArray array{elementText(uiType)};
    return O_O::setMimeData(QStringLiteral("QtItem"), QString::fromUtf8(QJsonDocument(array).toJson()));
}
