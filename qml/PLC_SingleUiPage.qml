import QtQuick 2.15
import QtQuick.Controls 2.15

// One tab of the register monitor: a header over a stack of the panel and,
// pushed over it from the menu button, its settings view. While the settings
// view is on top the stack hides the panel, which then stops polling.
Page {
    id: root
    property Item initialItem: null
    property Item settingItem: null

    header: O_OToolBarReturn {
        id: bar
        text: root.title
        returnStr: ""
        onSettingOpen: {
            if (!root.settingItem)
                return
            stack.push(root.settingItem)
            bar.returnStr = "<"
            bar.menu = ""
        }
        onReturnPop: {
            if (stack.depth <= 1)
                return
            bar.menu = "⋮"
            stack.pop()
            bar.returnStr = "<"
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
    }

    onInitialItemChanged: {
        if (!initialItem)
            return
        stack.push(initialItem, {}, StackView.Immediate)
        // The page's tab switch shows it.
        initialItem.visible = false
    }
}
