import QtQuick 2.15
import O_OCvalRegisterModel 1.0

O_ORegisterTable {
    objectName: "CvalTable"
    tableViewModel: O_OCvalRegisterModel {}
}
