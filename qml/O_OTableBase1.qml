import QtQuick 2.15
import QtQuick.Controls 2.15

// A two-column setting table over an O_OTableBaseModel: row names on the
// left, values on the right as text fields (with their input masks) or combo
// boxes. A picked item is stored, then the model hears layerChanged. The
// first key typed into a cell tells the model (firstEnter), which then keeps
// polled values out of that cell; a confirmed text is stored, then
// textChanged, then editFinish lets polls in again.
TableView {
    id: table
    property var tableViewModel: null
    property color lightColor: "#ffffff"
    property color darkColor: "#f0f3f7"
    // For registers only the controller writes: the cells take no typing.
    property bool textInputReadOnly: false
    readonly property int rowHeight: 30

    model: tableViewModel
    clip: true
    rowSpacing: 1
    columnSpacing: 1
    boundsBehavior: Flickable.StopAtBounds
    columnWidthProvider: function (column) {
        return column === 0 ? Math.floor(table.width * 0.45) : table.width - Math.floor(table.width * 0.45) - 1
    }
    rowHeightProvider: function (row) { return table.rowHeight }
    onWidthChanged: forceLayout()

    delegate: Rectangle {
        id: cell
        readonly property bool isCombo: column === 1 && model.quickType === 1004
        readonly property string cellMask: model.inputMask ? model.inputMask : ""
        readonly property var items: model.comboBox ? model.comboBox : []
        readonly property int current: model.comboBoxCurrentIndex !== undefined ? model.comboBoxCurrentIndex : -1
        implicitHeight: table.rowHeight
        color: row % 2 ? table.darkColor : table.lightColor

        Text {
            visible: column === 0
            anchors.fill: parent
            anchors.leftMargin: 8
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: 14
            text: column === 0 && model.display !== undefined ? model.display : ""
        }
        TextField {
            id: field
            // Typed into since the cell's edit began: the model holds the
            // cell until the edit ends.
            property bool typed: false
            objectName: column === 1 ? "value" + row : ""
            visible: column === 1 && !cell.isCombo
            readOnly: table.textInputReadOnly
            anchors.fill: parent
            topPadding: 0
            bottomPadding: 0
            leftPadding: 8
            font.pixelSize: 14
            verticalAlignment: TextInput.AlignVCenter
            selectByMouse: true
            background: Item {}
            inputMask: cell.cellMask
            text: model.display !== undefined && model.display !== null ? model.display : ""
            // Only keys count: applying the input mask also reports an edit.
            onTextEdited: {
                if (typed || readOnly || !activeFocus || !table.tableViewModel)
                    return
                typed = true
                table.tableViewModel.firstEnter(row, column)
            }
            // A cell left untouched writes nothing: its text may be an older
            // poll than the controller's value.
            onEditingFinished: {
                if (!typed || !table.tableViewModel)
                    return
                typed = false
                table.tableViewModel.setItemText(row, column, text)
                table.tableViewModel.textChanged(row, column)
                table.tableViewModel.editFinish(row, column)
            }
        }
        // Only choice cells hold a combo box: one in every cell made the
        // first frame of a long table slow (each builds its ripple's nodes
        // even while hidden).
        Loader {
            active: cell.isCombo
            anchors.fill: parent
            sourceComponent: ComboBox {
                font.pixelSize: 14
                flat: true
                // The row is low: the choice's text takes its whole height.
                Component.onCompleted: {
                    contentItem.topPadding = 0
                    contentItem.bottomPadding = 0
                }
                model: cell.items
                currentIndex: cell.current
                onActivated: {
                    if (!table.tableViewModel)
                        return
                    table.tableViewModel.setComboBoxData(row, index)
                    table.tableViewModel.layerChanged(row, index)
                }
            }
        }
    }
}
