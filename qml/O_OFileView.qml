import QtQuick 2.15
import QtQuick.Controls 2.15

// The program files of the user data folder: a click selects a file, a
// double click opens it (opened() then shows its tables).
O_OFileBaseView {
    id: root
    signal opened()

    function refresh() {
        removeAll()
        appendFileList(o_oFileTask.allFileNameInDir(),
                       qsTr("Local") + "(" + qsTr("Double click to open the file") + ")")
        if (o_oFileTask.currentFileName !== "")
            highLightSelected(o_oFileTask.currentFileName)
    }

    onClicked: o_oFileTask.selectFileName = name
    onDoubleClicked: {
        // Refused, the program open before stays the open one.
        var before = o_oFileTask.currentFileName
        o_oFileTask.currentFileName = name
        if (o_oFileTask.fileOpen()) {
            highLightSelected(name)
            root.opened()
            return
        }
        rootApplicationWindow.showMessage(qsTr("File") + "\"" + name + "\"" + qsTr("Open failed") + "!")
        o_oFileTask.currentFileName = before
        if (before !== "")
            highLightSelected(before)
    }
    // An empty folder says how to start; over the view, not in its
    // content, which is empty then.
    Text {
        objectName: "emptyHint"
        parent: root
        anchors.fill: parent
        anchors.margins: 20
        visible: root.count === 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        font.pixelSize: 18
        color: "gray"
        text: TR.noProgramFileYet
    }

    onVisibleChanged: if (visible) refresh()
    Component.onCompleted: refresh()
}
