/*
 * Supplies a two-column table whose build steps are empty hooks, run once a name arrives.
 */
#include "O_OTableGroupModel.h"

O_OTableGroupModel::O_OTableGroupModel()
    : O_OTableBaseModel(nullptr, true)
{
    setColumnCount(2);
}

void O_OTableGroupModel::setTaskMenuModel(QString objName)
{
    // Stored first, so that both hooks can read it; createModel runs before menuToModel.
    this->objName = objName;
    createModel();
    menuToModel();
}

void O_OTableGroupModel::layerChanged(int, int)
{
}

void O_OTableGroupModel::textChanged(int, int)
{
}

void O_OTableGroupModel::createModel()
{
}

void O_OTableGroupModel::menuToModel()
{
}
