import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import PageDeviceItem 1.0
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0

ItemDelegate {
    id: root

    PageDeviceItem {
        root: root
        delegateModel: model
        headPortrait: headPortrait
        signalIntensity: signalIntensity
        comName: comName
        postscript: postscript
    }

    RowLayout {
        id: row
        anchors.fill: parent

        Rectangle {
            id: headPortrait
            // A square as high as the card less its margins; bounds that
            // depend on its own height would make the row lay out forever.
            Layout.fillHeight: true
            Layout.preferredWidth: row.height - 20
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            Layout.leftMargin: 10

            Text {
                id: signalIntensity
                anchors.centerIn: parent
            }
        }

        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10

            O_OTextLeftAuto {
                id: postscript
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 0
                Layout.preferredHeight: 0
            }

            O_OTextLeftAuto {
                id: comName
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.minimumHeight: column.height / 3
                Layout.maximumHeight: column.height / 3
            }
        }
    }
}
