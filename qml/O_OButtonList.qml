import QtQuick 2.15
import QtQuick.Layouts 1.15

// A row of the header's tool buttons, each with its code, label and icon;
// activated(button) on a click, or on a press where pressActs is set.
RowLayout {
    id: root
    property var entries: []
    property bool pressActs: false
    signal activated(var button)
    spacing: 0
    Layout.fillHeight: true

    // Whether the button of `code` is enabled; lists override it.
    function enabledFor(code) { return true }
    function button(code) {
        for (var i = 0; i < repeater.count; ++i) {
            var item = repeater.itemAt(i)
            if (item && item.code === code)
                return item
        }
        return null
    }

    Repeater {
        id: repeater
        model: root.entries
        O_OToolButtonUnderText {
            objectName: modelData.code
            code: modelData.code
            textName: modelData.text
            iconSource: "qrc:/QtKorvane/QtKorvane/" + modelData.icon
            enabled: root.enabledFor(code)
            Layout.fillHeight: true
            Layout.preferredWidth: Math.max(height, captionWordsWidth)
            onClicked: if (!root.pressActs) root.activated(this)
            onPressed: if (root.pressActs) root.activated(this)
        }
    }
}
