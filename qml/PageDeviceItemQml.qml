import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import PageDeviceItem 1.0
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0

ItemDelegate {
    id: root
    // The card's line says why no controller can reach the device: it takes
    // two thirds of the text column and two lines, so that the reason is
    // read whole at a size that can be read.
    property bool failing: false

    ToolTip.text: comName.text
    ToolTip.visible: hovered && comName.truncated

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

            // A signal strength; a failure is said on the card's line.
            Text {
                id: signalIntensity
                anchors.fill: parent
                anchors.margins: 2
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                clip: true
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
                Layout.minimumHeight: column.height * (root.failing ? 2 : 1) / 3
                Layout.maximumHeight: column.height * (root.failing ? 2 : 1) / 3
                wrapMode: root.failing ? Text.WordWrap : Text.NoWrap
            }
        }
    }
}
