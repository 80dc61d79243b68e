import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import O_OApplicationImage 1.0
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0

Item {
    id: root

    O_OApplicationImage {
        root: root
        comboBox: comboBox
        flush: flush
        open: open
        text: text
        status: status
        fullScreen: fullScreen
        imageCenterB: imageCenterB
        imageButton1: imageButton1
        imageButton2: imageButton2
        imageButton3: imageButton3
        imageButton4: imageButton4
        imageButton5: imageButton5
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            Layout.maximumHeight: 60
            Layout.minimumHeight: 60

            ComboBox { id: comboBox; Layout.preferredWidth: 200 }
            Button { id: flush; text: qsTr("Refresh", "刷新") }
            Button { id: open; text: qsTr("Open", "打开") }
            Button { id: fullScreen; text: qsTr("Full screen", "全屏") }
            // The link's state at the size of the buttons' words, not grown
            // to the bar's height.
            O_OTextLeftAuto {
                id: text
                text: qsTr("Serial port not open", "未打开串口")
                font.pixelSize: open.font.pixelSize
                Layout.preferredWidth: 180
                Layout.fillHeight: true
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                border.width: 1
                border.color: "red"
                radius: 5
                O_OTextCenterAuto {
                    id: status
                    anchors.fill: parent
                    anchors.margins: 2
                    text: ""
                }
            }
        }

        RowLayout {
            id: pictures
            Layout.fillWidth: true
            Layout.fillHeight: true

            ItemDelegate {
                id: imageCenterB
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 5
                hoverEnabled: false
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                ItemDelegate { id: imageButton1; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 1 }
                ItemDelegate { id: imageButton2; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 1 }
                ItemDelegate { id: imageButton3; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 1 }
                ItemDelegate { id: imageButton4; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 1 }
                ItemDelegate { id: imageButton5; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 1 }
            }
        }
    }
}
