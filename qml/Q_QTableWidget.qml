import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15

// One task of the program: the data object's table of that task, shown as
// its command and note columns (the controller code column stays hidden).
Item {
    id: root
    property int taskIndex: 0
    property bool editable: false
    readonly property var model: dataAdmin.taskTable(taskIndex)
    readonly property bool isError: model ? model.isError : false
    property int currentRow: -1
    readonly property alias view: view

    function selectRow(row) {
        selection.setCurrentIndex(model.index(row, 1), ItemSelectionModel.ClearAndSelect | ItemSelectionModel.Rows)
        currentRow = row
    }
    // A cell's edited text: the command keeps its note and the note its
    // command, as the row holds them now.
    function commit(row, column, text) {
        if (!model)
            return
        selectRow(row)
        var detail = column === 1 ? text : model.data(row, 1, Qt.DisplayRole)
        var note = column === 2 ? text : model.data(row, 2, Qt.DisplayRole)
        model.attributeToCentral(model.index(row, 0), detail || "", note || "")
    }

    ItemSelectionModel {
        id: selection
        model: root.model
        onCurrentChanged: root.currentRow = current.row
    }
    Component.onCompleted: if (model) model.setItemSelectionModel(selection)

    Rectangle {
        anchors.fill: parent
        border.color: root.isError ? "darkred" : "#c0c0c0"
    }
    // Rows of the task, each its command and its note; a cell reads its
    // text again whenever the table changes.
    property int revision: 0
    function cellText(row, column) {
        var value = revision >= 0 && model ? model.data(row, column, Qt.DisplayRole) : undefined
        return value === undefined || value === null ? "" : "" + value
    }
    Connections {
        target: root.model
        function onDataChanged() { root.revision++ }
        function onModelReset() { root.revision++ }
        function onRowsInserted() { root.revision++ }
        function onRowsRemoved() { root.revision++ }
        function onRowsMoved() { root.revision++ }
    }
    // The column headings, as high as the switcher's "(T)" head, and rows
    // spaced as the switcher's, so that a task's row n sits beside switcher
    // row n rather than one row higher.
    readonly property int headingHeight: 30
    readonly property int rowSpacing: 1
    function heading(column) {
        var value = model ? model.headerData(column, Qt.Horizontal) : undefined
        return value === undefined || value === null ? "" : "" + value
    }
    Row {
        id: headings
        objectName: "headings"
        x: 1
        width: view.width
        height: root.headingHeight
        Repeater {
            model: [1, 2]
            Rectangle {
                objectName: "heading" + modelData
                width: headings.width * (modelData === 1 ? 0.6 : 0.4)
                height: headings.height
                color: "#f0f0f0"
                border.color: "#c0c0c0"
                Label {
                    id: headingText
                    objectName: "headingText"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.bold: true
                    text: root.heading(modelData)
                    ToolTip.visible: truncated && headingArea.containsMouse
                    ToolTip.text: text
                    MouseArea {
                        id: headingArea
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                    }
                }
            }
        }
    }
    ListView {
        id: view
        x: 1
        y: root.headingHeight
        width: parent.width - 2
        height: parent.height - root.headingHeight - 1
        spacing: root.rowSpacing
        clip: true
        model: root.model
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Row {
            Q_QTableItem { table: root; row: index; column: 1; width: view.width * 0.6 }
            Q_QTableItem { table: root; row: index; column: 2; width: view.width * 0.4 }
        }
    }
}
