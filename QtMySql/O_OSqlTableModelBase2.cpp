/*
 * Builds escaped filter texts for the table models and makes their select read the whole result
 * before it reports success.
 */
#include "O_OSqlTableModelBase2.h"

#include <QSqlDatabase>

O_OSqlTableModelBase2::O_OSqlTableModelBase2()
    : QSqlTableModel(nullptr, QSqlDatabase())
{
}

QString O_OSqlTableModelBase2::combine(const QString& column, const QString& value)
{
    QString quoted = value;
    // it's becomes it''s inside the literal.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return column + QLatin1String(" = '") + quoted + QLatin1Char('\'');
}

bool O_OSqlTableModelBase2::select()
{
    if (!QSqlTableModel::select())
        return false;
    while (canFetchMore())
        fetchMore();
    return true;
}
