import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtCharts 2.2
import O_OApplicationPLCHistory 1.0
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0
import O_OLineTop 1.0

Item {
    id: root

    // The chart shown alone after a double click; null shows every chart.
    property var soloChart: null
    // Points further back than this behind the newest one leave the series.
    readonly property double keptMs: 24 * 3600 * 1000

    function appendPoint(chart, series, dateTimeMin, dateTimeMax, value) {
        var newest = dateTimeMax.getTime()
        series.append(newest, value)
        var old = 0
        while (old < series.count && series.at(old).x < newest - keptMs)
            ++old
        if (old > 0)
            series.removePoints(0, old)
        chart.timeAxis.min = dateTimeMin
        chart.timeAxis.max = dateTimeMax
    }

    function toggleSolo(chart) {
        soloChart = soloChart === null ? chart : null
    }

    O_OApplicationPLCHistory {
        id: page
        root: root
        comboBox: comboBox
        flush: flush
        open: open
        text: text
        status: status

        onAppendPressure: {
            appendPoint(pressureChart, pressureChart.leftSeries, dateTimeMin, dateTimeMax, value)
            pressureChart.leftSeries.name = qsTr("Current: %1KPa", "当前:%1KPa").arg(value)
        }
        onAppendPressureSetting: {
            appendPoint(pressureChart, pressureChart.rightSeries, dateTimeMin, dateTimeMax, value)
            pressureChart.rightSeries.name = qsTr("Setting: %1KPa", "设定:%1KPa").arg(value)
        }
        onAppendInkBoxTemp: {
            appendPoint(inkBoxChart, inkBoxChart.leftSeries, dateTimeMin, dateTimeMax, value)
            inkBoxChart.leftSeries.name = qsTr("Current: %1℃", "当前:%1℃").arg(value)
        }
        onAppendInkBoxTempSetting: {
            appendPoint(inkBoxChart, inkBoxChart.rightSeries, dateTimeMin, dateTimeMax, value)
            inkBoxChart.rightSeries.name = qsTr("Setting: %1℃", "设定:%1℃").arg(value)
        }
        onAppendAmbientTemp: {
            appendPoint(ambientChart, ambientChart.leftSeries, dateTimeMin, dateTimeMax, value)
            ambientChart.leftSeries.name = qsTr("Ambient: %1℃", "环境温度:%1℃").arg(value)
        }
        onAppendAmbientHumidity: {
            appendPoint(humidityChart, humidityChart.leftSeries, dateTimeMin, dateTimeMax, value)
            humidityChart.leftSeries.name = qsTr("Humidity: %1%RH", "环境湿度:%1%RH").arg(value)
        }
        onAppendInkBucketTemp: {
            appendPoint(inkBucketChart, inkBucketChart.leftSeries, dateTimeMin, dateTimeMax, value)
            inkBucketChart.leftSeries.name = qsTr("Ink bucket: %1℃", "墨桶温度:%1℃").arg(value)
        }
        onSetWater: {
            if (indexT >= 0 && indexT < levels.count)
                levels.itemAt(indexT).level = water
        }
        onShowAmbientLabel: ambientChart.showLabel(x, y)
        onHideAmbientLabel: ambientChart.hoverLabel.visible = false
        onShowPressureLabel: pressureChart.showLabel(x, y)
        onHidePressureLabel: pressureChart.hoverLabel.visible = false
        onShowInkBoxLabel: inkBoxChart.showLabel(x, y)
        onHideInkBoxLabel: inkBoxChart.hoverLabel.visible = false
        onShowInkBucketLabel: inkBucketChart.showLabel(x, y)
        onHideInkBucketLabel: inkBucketChart.hoverLabel.visible = false
        onShowHumidityLabel: humidityChart.showLabel(x, y)
        onHideHumidityLabel: humidityChart.hoverLabel.visible = false
    }

    component HistoryChart: ChartView {
        id: chart
        property alias timeAxis: timeAxis
        property alias leftSeries: leftSeries
        property alias rightSeries: rightSeries
        property alias hoverLabel: hoverLabel
        property string leftName
        property string rightName
        property bool rightShown: false
        property real minY: 0
        property real maxY: 100
        // The page's check operation for this chart.
        property string check

        function showLabel(x, y) {
            var at = chart.mapToPosition(Qt.point(x, y), leftSeries)
            hoverLabel.x = at.x
            hoverLabel.y = at.y
            hoverText.text = y
            hoverLabel.visible = true
        }

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: 1
        // The chart's own legend cut a live value to "Current: -0...." with
        // room to spare: the series are named in a row of our own under the
        // plot, each name whole or elided with the whole in its tooltip.
        legend.visible: false
        margins.bottom: legendRow.height + 4
        antialiasing: true

        // A time label with room on both sides.
        TextMetrics {
            id: timeLabel
            font: timeAxis.labelsFont
            text: "00:00  00"
        }
        visible: root.soloChart === null || root.soloChart === chart

        DateTimeAxis {
            id: timeAxis
            format: "hh:mm"
            // Up to six labels, as many as the plot's width holds whole: six
            // in a narrow chart were each cut to "00:…".
            tickCount: Math.max(2, Math.min(6, Math.floor(chart.plotArea.width / timeLabel.advanceWidth) + 1))
            min: new Date()
            max: new Date()
        }
        ValueAxis { id: leftAxis; min: chart.minY; max: chart.maxY; tickCount: 6 }
        ValueAxis { id: rightAxis; min: chart.minY; max: chart.maxY; tickCount: 6 }
        LineSeries {
            id: leftSeries
            name: chart.leftName
            width: 1
            axisX: timeAxis
            axisY: leftAxis
        }
        LineSeries {
            id: rightSeries
            name: chart.rightName
            width: 1
            visible: chart.rightShown
            axisX: timeAxis
            axisYRight: rightAxis
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: page[chart.check](chart.mapToValue(Qt.point(mouse.x, mouse.y), leftSeries).x)
            onExited: hoverLabel.visible = false
            onDoubleClicked: root.toggleSolo(chart)
            onWheel: {
                var steps = wheel.angleDelta.y / 120
                if (steps > 0)
                    chart.zoomIn()
                else if (steps < 0)
                    chart.zoomOut()
            }
        }
        Row {
            id: legendRow
            objectName: "legend"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            // Each name has half of the chart's width beside the other.
            readonly property real entryRoom: (chart.width - 16 - spacing) / (chart.rightShown ? 2 : 1)
            Repeater {
                model: chart.rightShown ? [leftSeries, rightSeries] : [leftSeries]
                Row {
                    id: entry
                    objectName: "legendEntry"
                    spacing: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        color: modelData.color
                    }
                    Text {
                        id: entryName
                        objectName: "legendName"
                        text: modelData.name
                        width: Math.min(implicitWidth, legendRow.entryRoom - 16)
                        elide: Text.ElideRight
                        ToolTip.text: text
                        ToolTip.visible: entryHover.containsMouse && truncated
                        MouseArea {
                            id: entryHover
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.NoButton
                        }
                    }
                }
            }
        }
        Rectangle {
            id: hoverLabel
            width: 50
            height: 30
            visible: false
            border.width: 1
            border.color: "red"
            O_OTextCenterAuto {
                id: hoverText
                anchors.fill: parent
                anchors.margins: 1
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            Layout.maximumHeight: 60
            Layout.minimumHeight: 60
            visible: root.soloChart === null

            ComboBox { id: comboBox; Layout.preferredWidth: 200 }
            Button { id: flush; text: qsTr("Refresh", "刷新") }
            Button { id: open; text: qsTr("Open", "打开") }
            // The link's state at the size of the buttons' words, not grown
            // to the bar's height.
            O_OTextLeftAuto {
                id: text
                text: qsTr("Serial port not open", "未打开串口")
                font.pixelSize: open.font.pixelSize
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        // The two rows share the height equally.
        RowLayout {
            id: firstRow
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            visible: root.soloChart === null || root.soloChart === pressureChart || root.soloChart === inkBoxChart

            ColumnLayout {
                id: water
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                spacing: 0
                visible: root.soloChart === null

                // The tank states' legend; kept hidden.
                Row {
                    Layout.preferredHeight: 0
                    visible: false
                    Repeater {
                        model: [[qsTr("Low ink", "缺墨"), "lightblue"], [qsTr("Normal", "正常"), "lightgreen"],
                                [qsTr("Fault", "故障"), "lightcoral"]]
                        Rectangle { width: 40; height: 20; color: modelData[1]; Text { text: modelData[0] } }
                    }
                    Repeater {
                        model: 10
                        Rectangle {
                            id: circle
                            width: 20
                            height: 20
                            radius: 10
                            color: "grey"
                            Text { anchors.centerIn: parent; text: index }
                            Component.onCompleted: page.addRect(index, circle)
                        }
                    }
                }
                O_OLineTop { Layout.fillWidth: true; Layout.preferredHeight: 1 }
                RowLayout {
                    id: tanks
                    objectName: "tanks"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Repeater {
                        id: levels
                        model: 8
                        // A tank shows no level until the PLC has said one:
                        // -1 is not yet read.
                        ColumnLayout {
                            property int level: -1
                            objectName: "tank" + (index + 1)
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            spacing: 0
                            O_OTextCenterAuto {
                                objectName: "levelText"
                                text: level < 0 ? qsTr("not read", "未读取") : level + "%"
                                Layout.fillWidth: true
                                Layout.preferredHeight: 20
                            }
                            Item {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Rectangle {
                                    objectName: "levelBar"
                                    anchors.bottom: parent.bottom
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: parent.width * 0.6
                                    visible: level >= 0
                                    height: Math.max(1, Math.min(1000, (tanks.height - 40) / 100 * level))
                                    color: "blue"
                                }
                            }
                            O_OTextCenterAuto {
                                text: index + 1
                                Layout.fillWidth: true
                                Layout.preferredHeight: 20
                            }
                        }
                    }
                }
            }
            // Two curves: the chart's title names what is measured, so each
            // legend needs one word ("Current vacuum: -3KPa" was cut).
            HistoryChart {
                id: pressureChart
                objectName: "pressureChart"
                title: qsTr("Vacuum", "负压")
                leftName: qsTr("Current", "当前")
                rightName: qsTr("Setting", "设定")
                rightShown: true
                minY: -10
                maxY: 10
                check: "checkPressureData"
            }
            HistoryChart {
                id: inkBoxChart
                objectName: "inkBoxChart"
                title: qsTr("Secondary ink box temperature", "二级墨盒温度")
                leftName: qsTr("Current", "当前")
                rightName: qsTr("Setting", "设定")
                rightShown: true
                minY: 0
                maxY: 100
                check: "checkInkBoxData"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            visible: root.soloChart === null || root.soloChart === ambientChart || root.soloChart === humidityChart
                     || root.soloChart === inkBucketChart

            HistoryChart {
                id: ambientChart
                objectName: "ambientChart"
                title: qsTr("Ambient temperature", "环境温度")
                leftName: qsTr("Ambient", "环境温度")
                minY: 0
                maxY: 60
                check: "checkAmbientData"
            }
            HistoryChart {
                id: humidityChart
                objectName: "humidityChart"
                title: qsTr("Ambient humidity", "环境湿度")
                leftName: qsTr("Humidity", "环境湿度")
                minY: 0
                maxY: 100
                check: "checkHumidityData"
            }
            HistoryChart {
                id: inkBucketChart
                objectName: "inkBucketChart"
                title: qsTr("Ink bucket temperature", "墨桶温度")
                leftName: qsTr("Ink bucket", "墨桶温度")
                minY: 0
                maxY: 100
                check: "checkInkBucketData"
            }
        }
    }
}
