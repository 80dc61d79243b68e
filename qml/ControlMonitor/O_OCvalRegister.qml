import QtQuick 2.15
import O_OCvalRegisterModel 1.0
import "qrc:/"

// The monitor's table of the Cval values (16 or 32 bits by the controller's firmware): a confirmed value becomes a write to the
// controller, and each poll of the shown tab refreshes the values.
O_OTableBase1 {
    id: table
    tableViewModel: registerModel
    lightColor: Qt.lighter("peachpuff", 1.15)
    darkColor: "peachpuff"

    O_OCvalRegisterModel {
        id: registerModel
    }
}
