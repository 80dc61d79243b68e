import QtQuick 2.15
import O_OTimerMRegisterModel 1.0

O_ORegisterTable {
    objectName: "TimerMTable"
    tableViewModel: O_OTimerMRegisterModel {}
    textInputReadOnly: true
}
