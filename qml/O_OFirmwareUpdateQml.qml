import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OFirmwareUpdate 1.0

// The firmware page: choose a file, see its size, start the update and
// follow its packets and lines.
Item {
    id: root
    property alias controller: update

    function packetCount(size) {
        if (size <= 6144)
            return size > 0 ? 1 : 0
        return Math.ceil(size / 6144) + 1 + (size > 9 * 6144 ? 1 : 0)
    }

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
                // Two words in English; Chinese writes them as one.
                text: TR.open + (TR.isTr ? "" : " ") + TR.file
                onClicked: update.firmwareOpenFile(pathField.text)
            }
        }
        Label {
            objectName: "sizeLabel"
            text: TR.fileSize + ":" + Math.floor(update.firmwareFileSize / 1024) + "KB"
        }
        ProgressBar {
            objectName: "progress"
            Layout.fillWidth: true
            from: 0
            // Ends at the number of packets the file gives, so a finished
            // update shows a full bar: data packets of 6144 bytes, plus the
            // fillers 1 and (beyond 9 x 6144 bytes) 10.
            to: root.packetCount(update.firmwareFileSize)
            value: update.currentPack
        }
        Button {
            objectName: "writeButton"
            text: TR.firmware + (TR.isTr ? "" : " ") + TR.upgrade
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
