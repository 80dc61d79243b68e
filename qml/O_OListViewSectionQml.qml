import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OListViewSection 1.0

// A list of sections: a header button over a list of items each. Code sets
// the titles and counts through t_t; the user's item delegate derives from
// O_OListViewSectionItem and calls t_t.addItem(modelIndex, index, this) when
// complete.
Flickable {
    id: flickable
    property alias t_t: controller
    property Component itemDelegate
    property int modelIndex: 0

    clip: true
    ScrollBar.vertical: ScrollBar {}

    O_OListViewSection {
        id: controller
        root: flickable
    }

    Repeater {
        model: controller.sectionSizes
        delegate: Item {
            id: section
            Button {
                id: header
            }
            ListView {
                id: list
                delegate: flickable.itemDelegate
            }
            Component.onCompleted: {
                flickable.modelIndex = index
                controller.addSection(index, section, header, list)
            }
        }
    }
}
