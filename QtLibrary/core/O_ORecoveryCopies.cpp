#include "O_ORecoveryCopies.h"

void O_ORecoveryCopies::remember(const QString&, const QString&, const QString&)
{
}

QList<O_ORecoveryCopies::Entry> O_ORecoveryCopies::pending()
{
    return {};
}

void O_ORecoveryCopies::settle(const QString&)
{
}
