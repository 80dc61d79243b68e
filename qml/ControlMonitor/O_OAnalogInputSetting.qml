import QtQuick 2.15
import QtQuick.Controls 2.15
import O_OAnalogInputModel 1.0
import "qrc:/"

// The settings of the two analog inputs, Ai0 and Ai1, five rows each:
// the measured quantity and the chart's conversion.
Page {
    id: page
    property alias model0: model0
    property alias model1: model1

    header: O_OToolBarReturn {
        text: qsTr("Analog acquisition settings", "模拟量采集设置")
        menu: ""
        onReturnPop: {
            var stack = page.StackView.view
            if (stack)
                stack.pop()
        }
    }

    O_OAnalogInputModel {
        id: model0
        Component.onCompleted: setTaskMenuModel(qsTr("Analog Acquisition", "模拟量采集") + "Ai0")
    }
    O_OAnalogInputModel {
        id: model1
        Component.onCompleted: setTaskMenuModel(qsTr("Analog Acquisition", "模拟量采集") + "Ai1")
    }

    Column {
        anchors.fill: parent
        Repeater {
            model: [ { title: "Ai0", table: model0 }, { title: "Ai1", table: model1 } ]
            delegate: Column {
                width: page.width
                Label {
                    width: parent.width
                    height: 32
                    leftPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 16
                    font.bold: true
                    text: modelData.title
                }
                O_OTableBase1 {
                    objectName: "table" + modelData.title
                    width: parent.width
                    height: 5 * (rowHeight + rowSpacing)
                    tableViewModel: modelData.table
                    lightColor: "lightgreen"
                    darkColor: "lightpink"
                }
            }
        }
    }
}
