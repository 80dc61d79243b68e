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
    ListView {
        id: view
        anchors.fill: parent
        anchors.margins: 1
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
