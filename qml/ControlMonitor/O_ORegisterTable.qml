import QtQuick 2.15
import "qrc:/"

// One register table of the monitor: register names on the left, the polled
// values on the right; an edited value is written to the controller by the
// table's model.
O_OTableBase1 {
    lightColor: Qt.lighter("peachpuff", 1.15)
    darkColor: "peachpuff"
}
