import QtQuick 2.15

// A device page that only shows what the registry handed it.
Item {
    property string serialNumber: UserData.SerialNumber
    property string postscript: UserData.postscript === undefined ? "" : UserData.postscript
}
