import QtQuick 2.15
import QtQuick.Controls 2.15
import O_OAttributeTable 1.0

// The attribute panel: a header row and the rows of the shown command line,
// names on the left, values (text or choice) on the right.
Rectangle {
    id: root
    color: "darkblue"
    property alias tableView: tableView
    property alias controller: controller

    readonly property int quickText: 1002
    readonly property int quickComboBox: 1004

    O_OAttributeTable {
        id: controller
        o_oAttributeTableView: tableView
    }

    // A click beside the inputs takes the focus from them, which commits.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Row {
        id: header
        height: 30
        width: parent.width
        Repeater {
            model: 2
            Rectangle {
                width: header.width / 2
                height: header.height
                color: "mediumpurple"
                border.color: "darkblue"
                Text {
                    id: headerText
                    anchors.centerIn: parent
                    color: "white"
                    text: controller.model ? controller.model.headerData(index, Qt.Horizontal) : ""
                    Connections {
                        target: controller.model
                        function onHeaderDataChanged() {
                            headerText.text = controller.model.headerData(index, Qt.Horizontal)
                        }
                    }
                }
            }
        }
    }

    TableView {
        id: tableView
        objectName: "attributeTableView"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: false
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: function (column) { return tableView.width / 2 }
        rowHeightProvider: function (row) { return 30 }
        onWidthChanged: forceLayout()

        delegate: Rectangle {
            id: cell
            implicitWidth: tableView.width / 2
            implicitHeight: 30
            color: row % 2 ? Qt.lighter("mediumpurple", 1.25) : "mediumpurple"
            border.color: "darkblue"
            readonly property bool isCombo: model.quickType === root.quickComboBox

            ComboBox {
                id: combo
                objectName: "attributeCombo_" + row
                anchors.fill: parent
                visible: cell.isCombo
                model: cell.isCombo ? cell.comboItems : []
                currentIndex: cell.isCombo ? Math.max(cell.comboIndex, 0) : -1
                onActivated: tableView.model.layerChanged(row, index)
            }
            property var comboItems: model.comboBox
            property int comboIndex: model.comboBoxCurrentIndex === undefined ? -1 : model.comboBoxCurrentIndex

            Text {
                anchors.centerIn: parent
                visible: !cell.isCombo && column === 0
                text: column === 0 ? (model.display === undefined ? "" : model.display) : ""
                color: "black"
            }

            TextInput {
                id: input
                objectName: "attributeInput_" + row
                visible: !cell.isCombo && column === 1
                enabled: visible
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: tick.left
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: TextInput.AlignLeft
                selectByMouse: true
                inputMask: model.inputMask === undefined ? "" : model.inputMask
                text: model.display === undefined ? "" : model.display
                onTextEdited: tableView.model.setItemText(row, 1, text)
                onActiveFocusChanged: {
                    if (activeFocus)
                        selectAll()
                    tableView.model.textChanged(row, column)
                }
                onAccepted: tableView.model.textChanged(row, column)
            }
            Rectangle {
                id: tick
                width: input.cursorVisible ? 24 : 0
                height: parent.height - 6
                anchors.right: parent.right
                anchors.rightMargin: 3
                anchors.verticalCenter: parent.verticalCenter
                visible: input.visible && input.cursorVisible
                color: "darkblue"
                Text { anchors.centerIn: parent; text: "\u2713"; color: "white" }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        tableView.model.setItemText(row, 1, input.text)
                        tableView.model.textChanged(row, column)
                    }
                }
            }
        }
    }
}
