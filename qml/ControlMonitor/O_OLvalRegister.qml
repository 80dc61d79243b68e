import QtQuick 2.15
import O_OLvalRegisterModel 1.0

O_ORegisterTable {
    objectName: "LvalTable"
    tableViewModel: O_OLvalRegisterModel {}
}
