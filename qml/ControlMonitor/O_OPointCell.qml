import QtQuick 2.15
import QtQuick.Layouts 1.15

// One cell of a monitor grid (an output, an input or a task). It finds the
// point's interface through the data object or, the first time, makes it
// (the interface joins the data object's list itself), shows the point's
// text and turns green while the point is on. A click on a clickable cell
// asks the interface to switch the point.
Rectangle {
    id: cell
    property int index: 0
    property string defaultText: ""
    property bool clickable: false
    // Which grid the cell belongs to (0 outputs, 1 inputs, 2 tasks), and the
    // component that makes its kind of interface.
    property int kind: 0
    property Component maker: null
    // Who keeps the interfaces the cells make: the grid document.
    property Item owner: null
    property QtObject point: null

    // No state while the monitor's controller is away: the last one read
    // would pass for live.
    readonly property bool known: dataAdmin.monitorOnline
    readonly property bool on: point !== null && point.status
    radius: 6
    color: !known ? "#a7aaaa" : on ? "#23d117" : "#f14545"

    // The side of a cell as the grid divides its room, margins taken off.
    function gridShare() {
        var grid = cell.parent
        if (!grid || !(grid.rows > 0) || !(grid.columns > 0))
            return Math.min(cell.width, cell.height)
        var margins = cell.Layout.margins * 2
        return Math.min(grid.width / grid.columns, grid.height / grid.rows) - margins
    }

    // The interface of point i as the data object holds it, or null.
    function find(i) {
        if (kind === 1)
            return dataAdmin.getO_OSwitchInputQmlInterface(i)
        if (kind === 2)
            return dataAdmin.getO_OTaskControlQmlInterface(i)
        return dataAdmin.getO_OSwitchControlQmlInterface(i)
    }

    function showText() {
        label.text = point ? point.getAnnotation() : defaultText
    }

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        // From the grid's share of a cell, not the cell's own size: the
        // layout gives rows a pixel more or less, and the labels of one grid
        // took two sizes.
        font.pixelSize: Math.max(1, Math.floor(cell.gridShare() / 4))
        text: cell.defaultText
    }

    Connections {
        target: cell.point
        function onAnnotationChanged() { cell.showText() }
    }

    MouseArea {
        anchors.fill: parent
        enabled: cell.clickable
        onClicked: {
            var point = cell.find(cell.index)
            if (point)
                point.clickedIndex(cell.index)
        }
    }

    Component.onCompleted: {
        var found = find(index)
        if (!found && maker) {
            found = maker.createObject(owner)
            found.setIndex(index)
        }
        point = found
        showText()
    }
}
