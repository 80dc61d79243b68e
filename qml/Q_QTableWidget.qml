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
    TableView {
        id: view
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        model: root.model
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        columnWidthProvider: function(column) {
            if (column === 0)
                return 0
            return column === 1 ? view.width * 0.6 : view.width * 0.4
        }
        onWidthChanged: forceLayout()
        delegate: Q_QTableItem { table: root }
    }
}
