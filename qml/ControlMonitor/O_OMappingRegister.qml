import QtQuick 2.15
import O_OMappingRegisterModel 1.0

O_ORegisterTable {
    objectName: "MappingTable"
    tableViewModel: O_OMappingRegisterModel {}
    textInputReadOnly: true
}
