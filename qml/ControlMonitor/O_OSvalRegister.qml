import QtQuick 2.15
import O_OSvalRegisterModel 1.0

O_ORegisterTable {
    objectName: "SvalTable"
    tableViewModel: O_OSvalRegisterModel {}
}
