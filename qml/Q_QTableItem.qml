import QtQuick 2.15
import QtQuick.Controls 2.15

// One cell of a task table. In edit mode a double click on the command or
// its note edits the row's text; the table checks what may change.
Rectangle {
    id: root
    property var table            // the Q_QTableWidget
    property int row: 0
    property int column: 1
    readonly property string display: table ? table.cellText(row, column) : ""
    readonly property bool current: table && table.currentRow === row
    implicitWidth: 100
    implicitHeight: 30
    border.color: "#d0d0d0"
    color: current ? "#cfe3ff" : "white"

    Text {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        visible: !editor.visible
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: root.display
    }
    TextField {
        id: editor
        anchors.fill: parent
        visible: false
        selectByMouse: true
        onAccepted: {
            visible = false
            root.table.commit(row, column, text)
        }
        onActiveFocusChanged: if (!activeFocus) visible = false
        Keys.onEscapePressed: visible = false
    }
    MouseArea {
        anchors.fill: parent
        enabled: !editor.visible
        onClicked: root.table.selectRow(row)
        onDoubleClicked: {
            root.table.selectRow(row)
            if (!root.table.editable)
                return
            editor.text = root.display
            editor.visible = true
            editor.forceActiveFocus()
        }
    }
}
