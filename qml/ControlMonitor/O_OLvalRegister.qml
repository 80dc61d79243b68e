import QtQuick 2.15
import O_OLvalRegisterModel 1.0
import "qrc:/"

// The monitor's table of the Lval values (32-bit hundredths): a confirmed value becomes a write to the
// controller, and each poll of the shown tab refreshes the values.
O_OTableBase1 {
    id: table
    tableViewModel: registerModel
    lightColor: Qt.lighter("peachpuff", 1.15)
    darkColor: "peachpuff"

    O_OLvalRegisterModel {
        id: registerModel
    }
}
