import QtQuick 2.15
import O_OMappingRegisterModel 1.0
import "qrc:/"

// The monitor's table of the mapping registers, which the controller writes itself: a confirmed value becomes a write to the
// controller, and each poll of the shown tab refreshes the values.
// Edits are not sent: the table only shows.
O_OTableBase1 {
    id: table
    tableViewModel: registerModel
    lightColor: Qt.lighter("peachpuff", 1.15)
    darkColor: "peachpuff"

    O_OMappingRegisterModel {
        id: registerModel
    }
}
