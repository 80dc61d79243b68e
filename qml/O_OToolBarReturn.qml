import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15

// The header of a monitor tab: back button, title, menu button. An empty
// button text disables that button.
ToolBar {
    id: root
    property string returnStr: "‹"
    property string text: ""
    property string menu: "⋮"
    signal returnPop()
    signal settingOpen()
    // The style's bar is a raised layer, which a software-drawn window
    // leaves out: its light title then stood white on the white page.
    background: Rectangle {
        implicitHeight: 48
        color: root.Material.toolBarColor
    }

    RowLayout {
        anchors.fill: parent
        ToolButton {
            text: root.returnStr
            font.pointSize: 20
            onClicked: if (root.returnStr !== "") root.returnPop()
        }
        Label {
            text: root.text
            elide: Label.ElideRight
            horizontalAlignment: Qt.AlignHCenter
            verticalAlignment: Qt.AlignVCenter
            Layout.fillWidth: true
        }
        ToolButton {
            text: root.menu
            font.pointSize: 20
            enabled: root.menu !== ""
            onClicked: if (root.menu !== "") root.settingOpen()
        }
    }
}
