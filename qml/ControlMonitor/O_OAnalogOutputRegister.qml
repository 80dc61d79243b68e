import QtQuick 2.15
import O_OAnalogOutputRegisterModel 1.0

O_ORegisterTable {
    objectName: "AnalogOutputTable"
    tableViewModel: O_OAnalogOutputRegisterModel {}
}
