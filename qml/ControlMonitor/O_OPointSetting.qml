import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/"

// A page that edits the texts of a grid's points: a table over the grid's
// setting model, saved by the tool bar's menu button.
Page {
    id: page
    property string pageTitle: ""
    property var settingModel: null

    function refresh() {
        if (settingModel)
            settingModel.refresh()
    }

    header: O_OToolBarReturn {
        text: page.pageTitle
        menu: qsTr("Save")
        onReturnPop: {
            var stack = page.StackView.view
            if (stack)
                stack.pop()
        }
        onSettingOpen: if (page.settingModel) page.settingModel.save()
    }

    O_OTableBase1 {
        objectName: "settingTable"
        anchors.fill: parent
        tableViewModel: page.settingModel
        lightColor: "lightgreen"
        darkColor: "lightpink"
    }
}
