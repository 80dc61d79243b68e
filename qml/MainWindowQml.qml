import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MainWindow 1.0
import "qrc:/"

// The older main page: the device centre with a user area beside it, and
// PLC programming, switched by the tab bar at the bottom. Other code places
// the pages into the items the controller holds.
Page {
    id: page
    property alias t_t: mainWindow
    // The device area shows a controller's monitor: it takes two thirds of
    // the width, the user area keeps the rest.
    property bool deviceWide: false

    MainWindow {
        id: mainWindow
        root: page
        tabBar: bar
        swipeView: swipe
        itemDevice: device
        itemUser: user
        itemPLC: plc
    }

    SwipeView {
        id: swipe

        RowLayout {
            spacing: 0
            Item {
                id: device
                Layout.minimumWidth: parent.width * (page.deviceWide ? 2 : 1) / 3
                Layout.maximumWidth: parent.width * (page.deviceWide ? 2 : 1) / 3
                Layout.fillHeight: true
                z: 1
            }
            Item {
                id: user
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        Item {
            id: plc
        }
    }

    footer: O_OTabBar {
        id: bar
        names: mainWindow.names
    }
}
