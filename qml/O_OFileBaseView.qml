import QtQuick 2.15
import QtQuick.Controls 2.15

// A list of file names in foldable groups: the current row in red, the
// selected row in blue.
ListView {
    id: root
    property string highLightText: ""
    property int selectIndex: -1
    signal clicked(string name)
    signal doubleClicked(string name)

    clip: true
    model: ListModel { id: entries }
    ScrollBar.vertical: ScrollBar {}

    section.property: "group"
    section.delegate: Rectangle {
        width: root.width
        height: 50
        color: "#f0f0f0"
        Button {
            anchors.fill: parent
            flat: true
            text: (root.groupOpen(section) ? "▾ " : "▸ ") + section
            contentItem: Text {
                text: parent.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: root.foldGroup(section)
        }
    }

    delegate: Rectangle {
        property string name: model.name
        property int rowIndex: index
        width: root.width
        height: model.visible && model.groupOpen ? 70 : 0
        visible: height > 0
        color: index === root.currentIndex ? Qt.lighter("#ec4141", 1.3)
             : index === root.selectIndex ? Qt.lighter("cornflowerblue") : "transparent"
        Text {
            anchors.fill: parent
            anchors.leftMargin: 20
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: 18
            text: model.name
        }
    }

    O_OMouseAreaListView {}

    function indexOf(name) {
        for (var i = 0; i < entries.count; ++i) {
            if (entries.get(i).name === name)
                return i
        }
        return -1
    }
    function highLight(name) {
        currentIndex = indexOf(name)
        highLightText = currentIndex >= 0 ? name : ""
        if (currentIndex >= 0)
            positionViewAtIndex(currentIndex, ListView.Contain)
    }
    function dim(name) {
        if (indexOf(name) === currentIndex)
            currentIndex = -1
    }
    function highLightSelected(name) {
        selectIndex = indexOf(name)
    }
    function appendFileList(names, group) {
        for (var i = 0; i < names.length; ++i)
            entries.append({ name: names[i], visible: true, group: group, groupOpen: true })
    }
    function removeOne(name) {
        var at = indexOf(name)
        if (at >= 0)
            entries.remove(at)
        if (currentIndex >= entries.count)
            currentIndex = -1
    }
    function removeAll() {
        entries.clear()
        currentIndex = -1
        selectIndex = -1
    }
    function search(text) {
        var wanted = text.toLowerCase()
        for (var i = 0; i < entries.count; ++i)
            entries.setProperty(i, "visible", wanted === "" || entries.get(i).name.toLowerCase().indexOf(wanted) >= 0)
    }
    function groupOpen(group) {
        for (var i = 0; i < entries.count; ++i) {
            if (entries.get(i).group === group)
                return entries.get(i).groupOpen
        }
        return true
    }
    function foldGroup(group) {
        var open = !groupOpen(group)
        for (var i = 0; i < entries.count; ++i) {
            if (entries.get(i).group === group)
                entries.setProperty(i, "groupOpen", open)
        }
    }
}
