import QtQuick 2.15
import O_OAuxiliaryCoilRegisterModel 1.0

O_ORegisterTable {
    objectName: "AuxiliaryCoilTable"
    tableViewModel: O_OAuxiliaryCoilRegisterModel {}
}
