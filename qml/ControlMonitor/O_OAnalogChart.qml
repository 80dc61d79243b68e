import QtQuick 2.15
import QtCharts 2.15

// The chart of one analog input: the readings of the last 360 seconds and,
// while a conversion is on, the converted curve. Points older than that
// leave the series, so a monitor left open keeps a bounded chart.
ChartView {
    id: chart
    property string rawName: "Ai0"
    property string prefix: "Ai0:"
    property string unit: "mA"
    property bool valueTicks: true
    property alias valueAxis: valueAxis
    property alias rawSeries: rawSeries
    property alias convertedSeries: convertedSeries
    property alias calculation: calculation
    property string convertedName: qsTr("Temperature")
    property string convertedUnit: "°"
    readonly property int keptSeconds: 360

    antialiasing: true
    legend.alignment: Qt.AlignTop

    ValueAxis {
        id: valueAxis
        min: 0
        max: 20
        tickCount: chart.valueTicks ? 6 : 5
    }
    DateTimeAxis {
        id: timeAxis
        format: "hh:mm"
        tickCount: 6
        min: new Date(Date.now() - chart.keptSeconds * 1000)
        max: new Date()
    }
    LineSeries {
        id: rawSeries
        name: chart.rawName
        axisX: timeAxis
        axisY: valueAxis
    }
    LineSeries {
        id: convertedSeries
        name: chart.convertedName
        visible: false
        axisX: timeAxis
        axisY: valueAxis
    }
    O_OCalculation {
        id: calculation
    }

    function dropOld(series, cutoff) {
        var old = 0
        while (old < series.count && series.at(old).x < cutoff)
            ++old
        if (old > 0)
            series.removePoints(0, old)
    }

    function setUnit(current) {
        if (current) {
            title = qsTr("Current") + "0~20mA"
            unit = "mA"
        } else {
            title = qsTr("Voltage") + "0~10V"
            unit = "V"
        }
        if (!convertedSeries.visible)
            valueAxis.max = current ? 20 : 10
    }

    function setConversion(enable, name, unitText, formula) {
        convertedSeries.visible = enable
        convertedName = name
        convertedUnit = unitText
        calculation.formula = formula
        convertedSeries.name = name
    }

    // One reading at `when` (now when left out).
    function append(value, when) {
        var at = when === undefined ? new Date() : when
        var now = new Date()
        var cutoff = now.getTime() - keptSeconds * 1000
        rawSeries.name = prefix + value + unit
        rawSeries.append(at.getTime(), value)
        dropOld(rawSeries, cutoff)
        timeAxis.min = new Date(cutoff)
        timeAxis.max = now
        if (!convertedSeries.visible)
            return
        var result = calculation.calculate(value)
        if (result === undefined || isNaN(result))
            return
        var v = Math.floor(result * 1000) / 1000
        convertedSeries.name = convertedName + ":" + v + convertedUnit
        convertedSeries.append(at.getTime(), v)
        dropOld(convertedSeries, cutoff)
        if (v > valueAxis.max)
            valueAxis.max = Math.floor(v + v / 10)
    }
}
