import QtQuick 2.15
import QtQuick.Controls 2.15

// The command palette of the edit mode: one button per command kind, enabled
// when the shown task may hold it; a click adds that command to the task.
Rectangle {
    id: root
    objectName: "editModePLC"
    color: "#f4f4f4"
    // Delay to ShortcutVariable.
    readonly property var kinds: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21]
    property int limitRevision: 0

    function commandName(kind) {
        var table = dataAdmin.taskTable(0)
        return table ? table.attributeTypeEnumToString(kind) : ""
    }

    Connections {
        target: dataAdmin
        function onLimitButton() { root.limitRevision++ }
        function onTaskTypeChanged() { root.limitRevision++ }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4
        Repeater {
            model: root.kinds
            Button {
                readonly property string command: root.commandName(modelData)
                objectName: "command" + modelData
                // As wide as its command's name: a cut name ("ShortcutV…")
                // does not say which command a button adds.
                width: Math.max(96, contentItem.implicitWidth + leftPadding + rightPadding)
                height: 30
                topInset: 0
                bottomInset: 0
                padding: 2
                text: command
                enabled: root.limitRevision >= 0 && dataAdmin.enbaleLimitButton(command)
                onClicked: dataAdmin.addCommand(command)
                contentItem: Text {
                    text: parent.text
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: parent.enabled ? "black" : "gray"
                }
            }
        }
    }
}
