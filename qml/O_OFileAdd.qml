import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import PLC 1.0

// Asks for a new program's name and numbering; a name that cannot be a
// file or is taken is said, and the dialog opens again.
Dialog {
    id: root
    objectName: "fileAdd"
    property int taskType: PLC.Task23
    property alias nameField: nameField
    property alias typeBox: typeBox
    property alias warning: warning
    signal signalAccepted(string fileName, int taskType)
    // A refused name comes back to be corrected; any other opening is a new
    // program, and a name left from the last one would be typed onto.
    property bool keepName: false

    title: qsTr("Add Task")
    standardButtons: Dialog.Ok | Dialog.Cancel
    modal: true
    onAboutToShow: {
        if (!keepName)
            nameField.clear()
        keepName = false
    }
    onOpened: nameField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        ComboBox {
            id: typeBox
            objectName: "typeBox"
            Layout.fillWidth: true
            model: [qsTr("task") + "21", qsTr("task") + "65"]
            onCurrentIndexChanged: root.taskType = currentIndex === 1 ? PLC.Task67 : PLC.Task23
        }
        TextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            selectByMouse: true
            Keys.onReturnPressed: root.accept()
            Keys.onEnterPressed: root.accept()
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("A file name must not be empty or contain") + " . \\ / : * ? \" < > |"
        }
        Item { Layout.fillHeight: true }
    }

    onAccepted: {
        var name = nameField.text
        if (!o_oFileTask.checkFileNameIsValid(name)) {
            warning.show(qsTr("The file name contains illegal characters"))
            return
        }
        if (o_oFileTask.contains(name)) {
            warning.show(qsTr("File") + "\"" + name + "\"" + qsTr("Already exists"))
            return
        }
        root.signalAccepted(name, root.taskType)
    }

    Dialog {
        id: warning
        objectName: "fileAddWarning"
        property alias text: warningText.text
        parent: root.parent
        anchors.centerIn: parent
        title: qsTr("Warning")
        standardButtons: Dialog.Ok
        modal: true
        function show(text) {
            warningText.text = text
            open()
        }
        width: Math.min(560, root.width)
        Label {
            id: warningText
            wrapMode: Text.Wrap
            width: warning.availableWidth
        }
        onAccepted: {
            root.keepName = true
            root.open()
        }
    }
}
