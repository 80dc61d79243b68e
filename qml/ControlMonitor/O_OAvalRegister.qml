import QtQuick 2.15
import O_OAvalRegisterModel 1.0

O_ORegisterTable {
    objectName: "AvalTable"
    tableViewModel: O_OAvalRegisterModel {}
}
