import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OFirmwareUpdate 1.0

// The firmware page: choose a file, see its size, start the update and
// follow its packets and lines.
Item {
    id: root
    property alias controller: update

    O_OFirmwareUpdate {
        id: update
        objectName: "controller"
        onFirmwareTextAppend: output.append(text)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: pathField
                objectName: "pathField"
                Layout.fillWidth: true
                text: update.fileUrl.toString()
            }
            Button {
                text: "..."
                onClicked: update.open()
            }
            Button {
                objectName: "openButton"
                text: TR.open + TR.file
                onClicked: update.firmwareOpenFile(pathField.text)
            }
        }
        Label {
            objectName: "sizeLabel"
            text: TR.fileSize + ":" + Math.floor(update.firmwareFileSize / 1024) + "KB"
        }
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: Math.floor(update.firmwareFileSize / 6144) + 2
            value: update.currentPack
        }
        Button {
            objectName: "writeButton"
            text: TR.firmwareUpgrade
            onClicked: update.firmwareWrite()
        }
        Label {
            text: TR.messageOutput
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                id: output
                objectName: "output"
                readOnly: true
                wrapMode: TextEdit.Wrap
            }
        }
    }
}
