#include "DTUAutoUpdateTable.h"

#include "O_OTableBaseModel.h"

#include <QtQml/qqml.h>

namespace {

// Registered before the base makes its views, which create the cells by
// these type names.
O_OTableBaseModel* registeredEmptyModel()
{
    DTUAutoUpdateTable::registerTypes();
    return new O_OTableBaseModel(nullptr, true);
}

} // namespace

void DTUAutoUpdateTable::registerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<DTUAutoUpdateTableItem>("DTUAutoUpdateTableItem", 1, 0, "DTUAutoUpdateTableItem");
    qmlRegisterType<DTUAutoUpdateTableTopItem>("DTUAutoUpdateTableTopItem", 1, 0, "DTUAutoUpdateTableTopItem");
    qmlRegisterType<DTUAutoUpdateTableLeftItem>("DTUAutoUpdateTableLeftItem", 1, 0, "DTUAutoUpdateTableLeftItem");
}

DTUAutoUpdateTable::DTUAutoUpdateTable(QQuickItem* parent)
    : O_OPLCTable(registeredEmptyModel(), QStringLiteral("DTUAutoUpdateTableItem"),
                  QStringLiteral("DTUAutoUpdateTableTopItem"), QStringLiteral("DTUAutoUpdateTableLeftItem"), parent)
{
    // The component owns its model.
    model->setParent(this);
}
