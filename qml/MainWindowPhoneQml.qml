import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MainWindowPhone 1.0
import "qrc:/"

Page {
    id: page

    MainWindowPhone {
        id: controller
        root: page
        tabBar: bar
        swipeView: swipe
        itemDevice: device
        itemMonitor0: monitor0
        itemMonitor1: monitor1
        itemPLC: plc
    }

    SwipeView {
        id: swipe

        RowLayout {
            spacing: 0
            Item {
                id: device
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
            Item {
                id: monitor0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
            Item {
                id: monitor1
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
        }

        Item {
            id: plc
        }
    }

    footer: O_OTabBar {
        id: bar
        names: controller.names
    }
}
