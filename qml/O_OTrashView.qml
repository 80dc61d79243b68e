import QtQuick 2.15
import QtQuick.Controls 2.15

// The trash of the program files: restore or delete a file for good.
Page {
    id: root
    objectName: "trashView"
    property alias list: list

    header: O_OToolBarReturn {
        objectName: "trashToolBar"
        text: qsTr("TrashS")
        menu: ""
        onReturnPop: plcStackView.pop()
    }

    function refresh() {
        list.removeAll()
        list.appendFileList(o_oFileTask.allTrashNameInDir(),
                            qsTr("TrashS") + "(" + qsTr("Save up to 30 days") + ")")
    }
    // A row is removed only when the file went: a failure leaves it and says so.
    function afterTrashAction(done, what) {
        if (!done) {
            rootApplicationWindow.showMessage(what + " " + qsTr("File") + "\"" + o_oFileTask.trashFileName
                                              + "\"" + qsTr("failed") + "!")
            return
        }
        list.removeOne(o_oFileTask.trashFileName)
        list.currentIndex = -1
        o_oFileTask.trashFileName = ""
    }
    onVisibleChanged: if (visible) refresh()

    O_OFileBaseView {
        id: list
        objectName: "trashList"
        anchors.fill: parent
        onClicked: o_oFileTask.trashFileName = name
        onDoubleClicked: o_oFileTask.trashFileName = name
    }

    Rectangle {
        id: strip
        objectName: "trashStrip"
        color: "green"
        width: list.width
        height: list.height / 15
        y: list.height * 14 / 15
        Row {
            anchors.centerIn: parent
            height: parent.height
            spacing: 20
            O_OToolButtonUnderText {
                objectName: "restore"
                code: "Restore"
                width: height * 1.6
                height: parent.height
                label.font.pixelSize: width / 6
                textName: qsTr("Restore")
                iconSource: "qrc:/QtKorvane/QtKorvane/restore.png"
                iconColor: "white"
                textColor: "white"
                onClicked: root.afterTrashAction(o_oFileTask.moveToRestore(), textName)
            }
            O_OToolButtonUnderText {
                objectName: "delete"
                code: "Delete"
                width: height * 1.6
                height: parent.height
                label.font.pixelSize: width / 6
                textName: qsTr("Delete")
                iconSource: "qrc:/QtKorvane/QtKorvane/deleteFile.png"
                iconColor: "white"
                textColor: "white"
                onClicked: root.afterTrashAction(o_oFileTask.fileDelete(), textName)
            }
            O_OToolButtonUnderText {
                objectName: "selectAll"
                property bool all: false
                code: all ? "Deselect All" : "Select All"
                width: height * 1.6
                height: parent.height
                label.font.pixelSize: width / 6
                textName: all ? qsTr("Deselect All") : qsTr("Select All")
                iconSource: all ? "qrc:/QtKorvane/QtKorvane/DeselectAll.png" : "qrc:/QtKorvane/QtKorvane/SelectAll.png"
                iconColor: "white"
                textColor: "white"
                onClicked: all = !all
            }
        }
    }
}
