import QtQuick 2.15
import QtQuick.Controls 2.15
import O_OTableMenu 1.0
import O_OTaskMenuModel 1.0

// The settings menu: one group per page, in one scrolling list.
ListView {
    id: root
    property alias t_t: tableMenu
    property int taskType: tableMenu.taskType
    property Item firstGroup: null
    readonly property int rowPitch: 30 + 1

    cacheBuffer: 100000
    clip: true
    spacing: 10
    ScrollBar.vertical: ScrollBar {}

    O_OTableMenu {
        id: tableMenu
        root: root
    }

    onTaskTypeChanged: {
        if (firstGroup)
            firstGroup.height = (taskType === 23 ? 21 : 65) * rowPitch + firstGroup.implicitHeight
    }

    // The pages find their rows by these titles: translated in the context
    // the settings menu uses, so they match in every UI language.
    property list<QtObject> pages: [
        O_OTaskMenuModel {
            objectName: qsTranslate("O_OTaskMenuModel", "Task Run Or Stop by default", "任务默认启动或停止")
            Component.onCompleted: setTaskMenuModel()
        },
        O_OTaskMenuModel {
            objectName: qsTranslate("O_OTaskMenuModel", "System Settings", "系统设置")
            Component.onCompleted: setTaskMenuModel()
        },
        O_OTaskMenuModel {
            objectName: qsTranslate("O_OTaskMenuModel", "Communication Settings", "通讯设置")
            Component.onCompleted: setTaskMenuModel()
        },
        O_OTaskMenuModel {
            objectName: qsTranslate("O_OTaskMenuModel", "Analog & temperature setting", "模拟量和温度设置")
            Component.onCompleted: setTaskMenuModel()
        },
        O_OTaskMenuModel {
            objectName: qsTranslate("O_OTaskMenuModel", "Pulse output setting", "脉冲输出设置")
            Component.onCompleted: setTaskMenuModel()
        }
    ]

    model: ListModel {
        ListElement { titleName: qsTr("Task Run Or Stop by default", "任务默认启动或停止"); rowCount: 65 }
        ListElement { titleName: qsTr("System Settings", "系统设置"); rowCount: 2 }
        ListElement { titleName: qsTr("Communication Settings", "通讯设置"); rowCount: 14 }
        ListElement { titleName: qsTr("Analog & temperature setting", "模拟量和温度设置"); rowCount: 5 }
        ListElement { titleName: qsTr("Pulse output setting", "脉冲输出设置"); rowCount: 38 }
    }

    // A plain item, not a delegate control: a group is as tall as its rows
    // (over 2000 pixels for the first), the control's press effect draws an
    // image the size of its diagonal, and a group has nothing to press.
    delegate: Item {
        id: group
        x: 15
        width: root.width > 0 ? root.width - 30 : 500
        // The room of the group's title, as the list delegate's own height had it.
        implicitHeight: 48
        height: (index === 0 ? (root.taskType === 23 ? 21 : 65) : rowCount) * root.rowPitch + implicitHeight
        Component.onCompleted: if (index === 0) root.firstGroup = group

        GroupBox {
            anchors.fill: parent
            z: 10
            title: titleName
            font.pixelSize: 15
            O_OTableBase1 {
                id: table
                anchors.fill: parent
                z: 9999
                interactive: false
                tableViewModel: root.pages[index]
                onVisibleChanged: if (visible) forceLayout()
            }
        }
    }
}
