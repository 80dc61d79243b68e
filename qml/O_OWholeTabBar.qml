import QtQuick 2.15
import QtQuick.Controls 2.15

// A tab bar with more tabs than fit, which scroll; none is shown cut at rest.
// The tabs that fit whole share the bar out between them, the rest keep the
// width they ask for and are reached by scrolling. A tab cut at the bar's end
// looked as if the bar ran on under whatever stands beside it.
TabBar {
    id: bar

    // One entry per tab: its caption, the share of the bar it asks for at
    // least (3 for a third) and, optionally, pixels less than that share.
    property var captions: []
    // Placed only once made: a layout forced while the tabs were being added
    // moved the view's current index, which the bar and a page's swipe view
    // bind both ways.
    property bool made: false

    // The tabs past the bar's ends are not drawn over the pages beside it.
    // The current tab is scrolled to only when it lies past an end: the
    // style's margin of 48 px moved a bar of whole tabs off its first one.
    Component.onCompleted: {
        contentItem.clip = true
        contentItem.preferredHighlightBegin = 0
        contentItem.preferredHighlightEnd = Qt.binding(function() { return contentItem.width })
        made = true
        place()
    }
    onWidthChanged: place()

    // The width of tab `index`.
    function tabWidth(index) {
        var wanted = []
        for (var i = 0; i < count; ++i) {
            var tab = itemAt(i)
            wanted.push(tab ? tab.wanted : 0)
        }
        if (index >= wanted.length)
            return 0
        var used = 0
        var whole = 0
        while (whole < wanted.length && used + wanted[whole] + whole * spacing <= width) {
            used += wanted[whole]
            ++whole
        }
        if (index >= whole || used <= 0)
            return wanted[index]
        return wanted[index] * (width - (whole - 1) * spacing) / used
    }

    // Scrolls the bar to the first tab from which the current one shows
    // whole, which is its first tab while the current one fits from there.
    // Run whenever the widths change: the view scrolls by itself only when
    // its current tab moves, and a page made before it is given its size
    // scrolled its bar while it was narrower than its tabs; the bar then
    // came to rest off its first tab. Placed at a tab's start, the view stays
    // there: it snaps to its tabs' starts.
    function place() {
        var view = contentItem
        if (!made || !view || currentIndex < 0 || currentIndex >= count)
            return
        var end = -spacing
        for (var i = 0; i <= currentIndex; ++i)
            end += itemAt(i).width + spacing
        var first = 0
        var from = 0
        while (first < currentIndex && end - from > view.width) {
            from += itemAt(first).width + spacing
            ++first
        }
        view.forceLayout()
        view.positionViewAtIndex(first, ListView.Beginning)
    }

    Repeater {
        model: bar.captions
        // At least as wide as its words: a tab cut to "SWITCH OU…" does not
        // say which page it opens.
        delegate: TabButton {
            readonly property real wanted: Math.max(implicitWidth, bar.width / modelData[1] - (modelData[2] || 0))
            text: modelData[0]
            width: bar.tabWidth(index)
            onWidthChanged: bar.place()
        }
    }
}
