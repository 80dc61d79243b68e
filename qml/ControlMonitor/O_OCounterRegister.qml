import QtQuick 2.15
import O_OCounterRegisterModel 1.0

O_ORegisterTable {
    objectName: "CounterTable"
    tableViewModel: O_OCounterRegisterModel {}
}
