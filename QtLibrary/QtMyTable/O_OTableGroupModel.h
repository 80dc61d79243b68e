#pragma once

#include "O_OTableBaseModel.h"

// A two-column table with a name and two build hooks, filled by subclasses
// once their QML document hands over the name.
class O_OTableGroupModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OTableGroupModel();

    Q_INVOKABLE void setTaskMenuModel(QString objName);
    Q_INVOKABLE void layerChanged(int layer, int status) override;
    Q_INVOKABLE void textChanged(int row, int column) override;

public slots:
    virtual void createModel();
    virtual void menuToModel();

protected:
    QString objName;
};
