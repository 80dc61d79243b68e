import QtQuick.Controls 2.15
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import O_OTextCenterAuto 1.0
import O_OTextGroup 1.0

// The add-device dialog's content. Ok hands every field as typed to the
// registry's pending record and commits it; the fields keep their texts for
// the next use. The page document of each type ("uiPath") is the program's
// own choice, not the user's: it is no field.
Item {
    id: root
    anchors.fill: parent

    readonly property string wifiDirectText: "PLC_" + TR.wifiDirect
    readonly property string wifiRouterText: "PLC_" + TR.wifiConnectRouter
    readonly property string modbusAddressText: "Modbus" + (TR.isTr ? "" : " ") + TR.address
    property string serialPath: ":/PLC_SerialPort.qml"
    property string fourGPath: ":/PLC_4G.qml"
    property string directPath: ":/PLC_WiFi.qml"
    property string routerPath: ":/PLC_WiFiRouter.qml"

    // Every row has one height on every page: the field's text follows the
    // row's height and never shrinks with it, so a page of two rows that
    // shared out the dialog's height showed its address ~90 px high. The
    // label is never cut: it is drawn smaller, down to a legible size, and
    // the label column widens for the rest.
    // The labels of the form share one size, and the fields' texts grow no
    // larger: a short value ("1") drew three times the size of a long one
    // ("115200") beside labels of four sizes.
    O_OTextGroup { id: labels }

    component FieldRow: RowLayout {
        property alias label: labelText.text
        property alias text: field.text
        property alias placeholderText: field.placeholderText
        Layout.fillWidth: true
        Layout.minimumHeight: root.fieldRowHeight
        Layout.maximumHeight: root.fieldRowHeight
        O_OTextCenterAuto {
            id: labelText
            Component.onCompleted: labels.addText(labelText)
            // Its font follows its height; it must not size the row back.
            Layout.fillHeight: true
            Layout.preferredHeight: 0
            Layout.preferredWidth: root.labelWidth
        }
        O_OTextFieldQml {
            id: field
            largestPixelSize: labels.pixelSize
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 0
        }
    }

    readonly property real fieldRowHeight: 56
    // One column for the labels, wide enough for "Modbus Address" at a
    // legible size: the group draws every label at the size of the one
    // that needs the most room, and the fields line up beside them.
    readonly property real labelWidth: Math.max(width * 0.3, 100)

    // The dialog grows to this where its share of the page is too low.
    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout
        anchors.fill: parent

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 30
            Layout.maximumHeight: 30
            O_OTextCenterAuto {
                id: typeLabel
                Layout.fillHeight: true
                Layout.preferredHeight: 0
                Layout.preferredWidth: root.labelWidth
                text: TR.deviceType
                Component.onCompleted: labels.addText(typeLabel)
            }
            ComboBox {
                id: typeBox
                objectName: "deviceTypeBox"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: ["PLC_SerialPort", "PLC_4G", root.wifiDirectText, root.wifiRouterText]
                // The chosen kind is read as one of the form's values.
                font.pixelSize: labels.pixelSize > 0 ? labels.pixelSize : 14
                // The row is low: the choice's text takes its whole height.
                Component.onCompleted: {
                    contentItem.topPadding = 0
                    contentItem.bottomPadding = 0
                }
            }
        }

        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: typeBox.currentIndex

            ColumnLayout {
                spacing: 0
                FieldRow { id: serialCom; objectName: "serialCom"; label: "COM"; text: "1" }
                FieldRow { id: serialBaud; objectName: "serialBaud"; label: TR.baudRate; text: "115200" }
                FieldRow { id: serialData; objectName: "serialData"; label: TR.dataBit; text: "8" }
                FieldRow { id: serialParity; objectName: "serialParity"; label: TR.parityBit; text: "N" }
                FieldRow { id: serialStop; objectName: "serialStop"; label: TR.stopBit; text: "1" }
                FieldRow { id: serialAddress; objectName: "serialAddress"; label: root.modbusAddressText; text: "01" }
                FieldRow { id: serialNote; objectName: "serialNote"; label: TR.postscript; text: "" }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {
                spacing: 0
                FieldRow { id: fourGImei; objectName: "fourGImei"; label: "IMEI"; text: ""; placeholderText: "864333045206152" }
                FieldRow { id: fourGPassword; objectName: "fourGPassword"; label: TR.password; text: ""; placeholderText: TR.noneDonotFillIn }
                FieldRow { id: fourGAddress; objectName: "fourGAddress"; label: root.modbusAddressText; text: "01" }
                FieldRow { id: fourGNote; objectName: "fourGNote"; label: TR.postscript; text: "" }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {
                spacing: 0
                FieldRow { id: directAddress; objectName: "directAddress"; label: root.modbusAddressText; text: "01" }
                FieldRow { id: directNote; objectName: "directNote"; label: TR.postscript; text: "" }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {
                spacing: 0
                FieldRow { id: routerWifi; objectName: "routerWifi"; label: "WiFi"; text: "A0B1C2D3E4F50617" }
                FieldRow { id: routerAddress; objectName: "routerAddress"; label: root.modbusAddressText; text: "01" }
                FieldRow { id: routerNote; objectName: "routerNote"; label: TR.postscript; text: "" }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Connections {
        target: KV
        function onAccepted() {
            var kind = typeBox.currentText
            if (kind === "PLC_SerialPort") {
                KV.addProperty("uiPath", root.serialPath)
                KV.addProperty("COM", serialCom.text)
                KV.addProperty("baudRate", serialBaud.text)
                KV.addProperty("dataBit", serialData.text)
                KV.addProperty("parityBit", serialParity.text)
                KV.addProperty("stopBit", serialStop.text)
                KV.addProperty("ModbusAddress", serialAddress.text)
                KV.addProperty("postscript", serialNote.text)
            } else if (kind === "PLC_4G") {
                KV.addProperty("uiPath", root.fourGPath)
                KV.addProperty("IMEI", fourGImei.text)
                KV.addProperty("password", fourGPassword.text)
                KV.addProperty("ModbusAddress", fourGAddress.text)
                KV.addProperty("postscript", fourGNote.text)
            } else if (kind === root.wifiDirectText) {
                KV.addProperty("deviceTpye", root.wifiDirectText)
                KV.addProperty("uiPath", root.directPath)
                KV.addProperty("ModbusAddress", directAddress.text)
                KV.addProperty("postscript", directNote.text)
            } else if (kind === root.wifiRouterText) {
                KV.addProperty("deviceTpye", root.wifiRouterText)
                KV.addProperty("uiPath", root.routerPath)
                KV.addProperty("IMEI", routerWifi.text)
                KV.addProperty("ModbusAddress", routerAddress.text)
                KV.addProperty("postscript", routerNote.text)
            } else {
                return
            }
            KV.refreshDeviceInfo()
        }
    }
}
