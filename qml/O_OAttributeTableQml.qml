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
    // The cell kinds, made once and shared by every cell.
    readonly property Component nameCell: nameCell
    readonly property Component comboCell: comboCell
    readonly property Component valueCell: valueCell

    Component {
        id: nameCell
        Text {
            readonly property Item cell: parent ? parent.parent : null
            text: cell.cellText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "black"
            // A long name is drawn smaller until it fits the column; one
            // still too long is cut, and its tooltip holds it whole.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 7
            elide: Text.ElideRight
            ToolTip.text: text
            ToolTip.visible: truncated && nameHover.hovered
            HoverHandler { id: nameHover }
        }
    }

    // A light choice cell: the list is made only while it is open, so a
    // line of many choices (the weekdays) still builds within a frame.
    Component {
        id: comboCell
        Rectangle {
            id: combo
            readonly property Item cell: parent ? parent.parent : null
            objectName: "attributeCombo_" + cell.cellRow
            property int currentIndex: Math.max(cell.comboIndex, 0)
            property var items: cell.comboItems === undefined ? [] : cell.comboItems
            color: activeFocus ? "#e8e8ff" : "#e0e0e0"
            border.color: "darkblue"
            activeFocusOnTab: true

            function choose(index) {
                if (index < 0 || index >= items.length)
                    return
                tableView.model.layerChanged(cell.cellRow, index)
            }

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: arrow.left
                anchors.verticalCenter: parent.verticalCenter
                text: combo.items.length > combo.currentIndex ? combo.items[combo.currentIndex] : ""
                color: "black"
                // Never under the arrow: smaller, then cut with a tooltip.
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 7
                elide: Text.ElideRight
                ToolTip.text: text
                ToolTip.visible: truncated && valueHover.hovered
                HoverHandler { id: valueHover }
            }
            Text {
                id: arrow
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25BE"
                color: "darkblue"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    combo.forceActiveFocus()
                    list.active = true
                    list.item.open()
                }
            }
            Keys.onDownPressed: choose(currentIndex + 1)
            Keys.onUpPressed: choose(currentIndex - 1)

            Loader {
                id: list
                active: false
                sourceComponent: Popup {
                    y: combo.height
                    width: combo.width
                    padding: 1
                    onClosed: list.active = false
                    Column {
                        Repeater {
                            model: combo.items
                            Rectangle {
                                objectName: "attributeComboItem_" + index
                                width: combo.width - 2
                                height: 28
                                color: index === combo.currentIndex ? "mediumpurple" : "white"
                                Text {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: {
                                        list.item.close()
                                        combo.choose(index)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: valueCell
        Item {
            id: valueItem
            readonly property Item cell: parent ? parent.parent : null
            TextInput {
                id: input
                objectName: "attributeInput_" + cell.cellRow
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: tick.left
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: TextInput.AlignLeft
                selectByMouse: true
                inputMask: cell.cellMask
                text: cell.cellText
                onTextEdited: tableView.model.setItemText(cell.cellRow, 1, text)
                onActiveFocusChanged: {
                    if (activeFocus)
                        selectAll()
                    tableView.model.textChanged(cell.cellRow, cell.cellColumn)
                }
                onAccepted: tableView.model.textChanged(cell.cellRow, cell.cellColumn)
            }
            // The tick is made only while the cursor shows.
            Loader {
                id: tick
                width: input.cursorVisible ? 24 : 0
                height: parent.height - 6
                anchors.right: parent.right
                anchors.rightMargin: 3
                anchors.verticalCenter: parent.verticalCenter
                active: input.cursorVisible
                sourceComponent: Rectangle {
                    color: "darkblue"
                    Text { anchors.centerIn: parent; text: "\u2713"; color: "white" }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            tableView.model.setItemText(cell.cellRow, 1, input.text)
                            tableView.model.textChanged(cell.cellRow, cell.cellColumn)
                        }
                    }
                }
            }
        }
    }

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
                    anchors.fill: parent
                    anchors.leftMargin: 2
                    anchors.rightMargin: 2
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7
                    elide: Text.ElideRight
                    ToolTip.text: text
                    ToolTip.visible: truncated && headerHover.hovered
                    HoverHandler { id: headerHover }
                    color: "white"
                    objectName: "attributeHeader_" + index
                    text: controller.headerText(index)
                    Connections {
                        target: controller.model
                        function onHeaderDataChanged() { headerText.text = controller.headerText(index) }
                    }
                    Connections {
                        target: controller
                        function onModelChanged() { headerText.text = controller.headerText(index) }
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
            readonly property var comboItems: model.comboBox
            readonly property int comboIndex: model.comboBoxCurrentIndex === undefined ? -1 : model.comboBoxCurrentIndex
            readonly property string cellText: model.display === undefined ? "" : model.display
            readonly property string cellMask: model.inputMask === undefined ? "" : model.inputMask
            readonly property int cellRow: row
            readonly property int cellColumn: column

            // Only what the cell shows is made: a name, a choice or an input.
            Loader {
                anchors.fill: parent
                sourceComponent: cell.isCombo ? root.comboCell : (column === 0 ? root.nameCell : root.valueCell)
            }

        }
    }
}
