import QtQuick 2.15

// The two analog inputs' charts, Ai0 above and Ai1 below, fed by the data
// object's readings and set by its unit and conversion announcements.
Item {
    id: root
    property alias chart0: chart0
    property alias chart1: chart1

    function chart(ai) {
        return ai ? chart1 : chart0
    }

    O_OAnalogChart {
        id: chart0
        objectName: "chart0"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        rawName: "Ai0"
        prefix: "Ai0:"
    }
    O_OAnalogChart {
        id: chart1
        objectName: "chart1"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height / 2
        rawName: "Ai2"
        prefix: "Ai1:"
        valueTicks: false
    }

    Connections {
        target: dataAdmin
        ignoreUnknownSignals: true
        // 1 is the current of O_O's ElectricPower; else the input measures a voltage.
        function onChartViewUnit(unit0, unit1) {
            chart0.setUnit(unit0 === 1)
            chart1.setUnit(unit1 === 1)
        }
        function onChartViewAppendDataOne(Ai, value) { root.chart(Ai).append(value) }
        function onChartViewAppendData(value1, value2) {
            chart0.append(value1)
            chart1.append(value2)
        }
        function onAnalogChange(Ai, changeEnable, changeName, changeUnit, changeFormula) {
            root.chart(Ai).setConversion(changeEnable, changeName, changeUnit, changeFormula)
        }
    }
}
