import QtQuick 2.15
import O_OCounterRegisterModel 1.0
import "qrc:/"

// The monitor's table of the counters (32-bit): a confirmed value becomes a write to the
// controller, and each poll of the shown tab refreshes the values.
O_OTableBase1 {
    id: table
    tableViewModel: registerModel
    lightColor: Qt.lighter("peachpuff", 1.15)
    darkColor: "peachpuff"

    O_OCounterRegisterModel {
        id: registerModel
    }
}
