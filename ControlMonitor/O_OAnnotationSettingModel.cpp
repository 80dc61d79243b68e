#include "O_OAnnotationSettingModel.h"

#include "O_O.h"
#include "O_OMySql2.h"
#include "O_OPointQmlInterface.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>

namespace {
// The store's condition form: the pattern is a quoted SQL text with its
// quotes doubled; the store takes it apart and binds it.
QString likeCondition(const QString& pattern)
{
    QString quoted = pattern;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral(" where Key like '") + quoted + QLatin1Char('\'');
}
} // namespace

O_OAnnotationSettingModel::O_OAnnotationSettingModel(const Keys& keys)
    : O_OTableBaseModel(nullptr, true), keys(keys)
{
    setColumnCount(2);
    setRowCount(keys.points * 2);
}

void O_OAnnotationSettingModel::begin()
{
    createModel();
    // Tied to the model: a page closed within the delay reads nothing.
    QTimer::singleShot(refreshDelayMs, this, &O_OAnnotationSettingModel::refresh);
}

QString O_OAnnotationSettingModel::pointNumber(int point) const
{
    return O_O::doubleLimitToQString(65, 0, 2, 0, point);
}

int O_OAnnotationSettingModel::pointOfNumber(uint number) const
{
    return number < uint(keys.points) ? int(number) : -1;
}

void O_OAnnotationSettingModel::textChanged(int, int)
{
}

void O_OAnnotationSettingModel::createModel()
{
    for (int point = 0; point < keys.points; ++point) {
        const QString name = keys.prefix + pointNumber(point);
        setItemText(2 * point, 0, name + keys.offWord);
        setItemText(2 * point, 1, name);
        setItemText(2 * point + 1, 0, name + keys.onWord);
        setItemText(2 * point + 1, 1, name);
    }
}

void O_OAnnotationSettingModel::save()
{
    // One transaction: the store's file is synced once for the whole page,
    // not once for each of its rows.
    QSqlDatabase db = QSqlDatabase::database();
    const bool batched = db.transaction();
    for (int row = 0; row < rowCount(); ++row) {
        const QString key = data(row, 0, Qt::DisplayRole).toString();
        const QString value = data(row, 1, Qt::DisplayRole).toString();
        // A failed write is reported by the store itself; the grid still
        // shows the new text.
        O_OMySql2::saveTableKeyValue(key, value);
        if (O_OPointQmlInterface* point = pointInterface(row / 2))
            point->changeAnnotation(row % 2, value);
    }
    if (batched && !db.commit()) {
        db.rollback();
        emit O_OMySql2::instance()->message(tr("Annotations not saved: ", "注释保存失败: ") + db.lastError().text());
    }
}

void O_OAnnotationSettingModel::refresh()
{
    refreshGroup(O_OPointQmlInterface::Off);
    refreshGroup(O_OPointQmlInterface::On);
}

void O_OAnnotationSettingModel::refreshGroup(int state)
{
    const QString& word = state == O_OPointQmlInterface::On ? keys.onWord : keys.offWord;
    const QMap<QString, QString> pairs =
        O_OMySql2::getTableKeyValue(likeCondition(keys.prefix + QLatin1Char('%') + word));
    if (pairs.size() != keys.points)
        return;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const QString& key = it.key();
        const QString number = key.mid(keys.prefix.size(), key.size() - keys.prefix.size() - word.size());
        const int point = pointOfNumber(number.toUInt());
        if (point < 0)
            return;
        setItemText(2 * point + state, 1, it.value());
        if (O_OPointQmlInterface* target = pointInterface(point))
            target->changeAnnotation(state, it.value());
    }
}
