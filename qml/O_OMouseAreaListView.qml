import QtQuick 2.15

// Turns clicks on a list into the list's clicked and doubleClicked signals
// with the name of the row under the pointer.
MouseArea {
    id: root
    property ListView listView: parent
    anchors.fill: parent
    // Under the rows, so the group headers keep their own buttons.
    z: -1

    function rowAt(mouse) {
        return listView.itemAt(mouse.x, mouse.y + listView.contentY)
    }
    onClicked: {
        var row = rowAt(mouse)
        if (!row || row.name === undefined)
            return
        listView.currentIndex = row.rowIndex
        listView.highLightText = row.name
        listView.clicked(row.name)
    }
    onDoubleClicked: {
        var row = rowAt(mouse)
        if (!row || row.name === undefined)
            return
        listView.currentIndex = row.rowIndex
        listView.highLightText = row.name
        listView.doubleClicked(row.name)
    }
}
