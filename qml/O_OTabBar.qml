import QtQuick 2.15
import QtQuick.Controls 2.15

TabBar {
    id: bar
    required property var names

    Repeater {
        model: bar.names
        delegate: TabButton {
            text: modelData
            font.pixelSize: 30
        }
    }
}
