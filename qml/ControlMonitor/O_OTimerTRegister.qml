import QtQuick 2.15
import O_OTimerTRegisterModel 1.0

O_ORegisterTable {
    objectName: "TimerTTable"
    tableViewModel: O_OTimerTRegisterModel {}
}
