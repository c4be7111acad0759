import QtQuick
import QtQuick.Timeline
import Lectern.Movie

// The sortable list: the screen's texts Content_1, Content_2, ... are the items, in their right
// order; the list shows them mixed up, and the learner puts them in order by dragging an item
// (mouse or finger) or with its up and down arrows, then presses Check, which marks every item
// that stands right and every one that does not. When all stand right the list asks the room
// for its forward button ("listSorted"). Where the list stands: the screen's element
// `SortableList` with x, y and width (default 560, 140, 440), and its Check button's text
// as that element's text ("Check" when empty).
//
// The room sets `insideTessel` and the course path once it is loaded, moves it to frame 2 and
// plays it; at the end of its entrance it raises "listLoaded" on the stage, and the room hands
// it the screen's element (setData).
MovieClip {
    id: list
    totalFrames: 12
    FrameScript { frame: 1; onEntered: list.stop() }
    FrameScript { frame: 12; onEntered: { list.stop(); Stage.dispatch("listLoaded", {}) } }

    property bool insideTessel: false
    property string coursePath: ""
    // The items' texts in their right order.
    property var texts: []
    // The items as shown: order[k] is the number (from 1) of the item standing at place k.
    property var order: []
    // After a check: whether each place holds its right item.
    property var inPlace: []
    property bool checked: false
    property string checkLabel: "Check"
    property real listWidth: 440
    readonly property real rowHeight: 54
    readonly property real gap: 8
    property int dragged: -1
    property real dragY: 0

    function setCoursePath(path) { coursePath = path || "" }
    function destroy() { dragged = -1 }

    function attribute(element, name, fallback) {
        const value = element && element.attributes ? Number(element.attributes[name]) : NaN
        return isFinite(value) ? value : fallback
    }

    function setData(screen) {
        const found = []
        let place = null
        const children = screen && screen.children ? screen.children : []
        for (let i = 0; i < children.length; ++i) {
            const m = /^Content_(\d+)$/.exec(children[i].name)
            if (m)
                found.push({ n: Number(m[1]), text: children[i].text })
            else if (children[i].name === "SortableList")
                place = children[i]
        }
        found.sort((a, b) => a.n - b.n)
        x = attribute(place, "x", 560)
        y = attribute(place, "y", 140)
        listWidth = Math.max(120, Math.min(1000, attribute(place, "width", 440)))
        checkLabel = place && place.text.trim() !== "" ? place.text.trim() : "Check"
        texts = found.map(item => item.text)
        order = mixed(texts.length)
        inPlace = []
        checked = false
    }

    // A mixed-up order that is the same every time for the same number of items, and never
    // the right one when there are two or more.
    function mixed(n) {
        const result = []
        for (let i = 1; i <= n; ++i)
            result.push(i)
        let seed = 7 + n * 31
        for (let i = n - 1; i > 0; --i) {
            seed = (seed * 1103515245 + 12345) % 2147483648
            const j = seed % (i + 1)
            const t = result[i]; result[i] = result[j]; result[j] = t
        }
        if (n > 1 && result.every((v, i) => v === i + 1))
            result.reverse()
        return result
    }

    function move(from, to) {
        if (from < 0 || from >= order.length || to < 0 || to >= order.length || from === to)
            return
        const next = order.slice()
        const item = next.splice(from, 1)[0]
        next.splice(to, 0, item)
        order = next
        checked = false
        inPlace = []
    }

    function check() {
        inPlace = order.map((v, i) => v === i + 1)
        checked = true
        if (order.length > 0 && inPlace.every(r => r))
            Stage.dispatch("listSorted", {})
    }

    // The place a dragged item is over.
    function placeAt(y) {
        return Math.max(0, Math.min(order.length - 1, Math.round(y / (rowHeight + gap))))
    }

    Item {
        id: rows
        width: list.listWidth
        height: list.order.length * (list.rowHeight + list.gap)
        opacity: 0
        Repeater {
            model: list.order.length
            delegate: Item {
                id: row
                required property int index
                readonly property int item: list.order[index] || 0
                readonly property bool isDragged: list.dragged === index
                // While an item is dragged the others make room where it would go.
                readonly property int shownPlace: {
                    if (list.dragged < 0 || isDragged)
                        return index
                    const target = list.placeAt(list.dragY)
                    if (list.dragged < index && index <= target) return index - 1
                    if (target <= index && index < list.dragged) return index + 1
                    return index
                }
                width: list.listWidth
                height: list.rowHeight
                y: isDragged ? list.dragY : shownPlace * (list.rowHeight + list.gap)
                z: isDragged ? 2 : 1
                Behavior on y { enabled: !row.isDragged; NumberAnimation { duration: 160 } }

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: row.isDragged ? "#eef4ff" : "#ffffff"
                    border.width: list.checked ? 2 : 1
                    border.color: !list.checked ? "#c8ced8" : (list.inPlace[row.index] ? "#2e8b57" : "#c0392b")
                }
                // The grip: dragging it (or the text) moves the item.
                Column {
                    x: 12; anchors.verticalCenter: parent.verticalCenter; spacing: 4
                    Repeater { model: 3; Rectangle { width: 16; height: 3; radius: 1; color: "#9aa3b2" } }
                }
                // The item's text, in the middle of its row while it fits.
                TextField {
                    id: itemText
                    x: 40
                    y: Math.max(4, (parent.height - textHeight) / 2)
                    width: parent.width - 40 - 110
                    height: parent.height - y - 4
                    multiline: true
                    wordWrap: true
                    htmlText: list.texts[row.item - 1] || ""
                }
                MouseArea {
                    objectName: "item" + row.item
                    anchors.fill: parent
                    cursorShape: row.isDragged ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    property real grab: 0
                    preventStealing: true
                    onPressed: (mouse) => { grab = mouse.y; list.dragY = row.y; list.dragged = row.index }
                    onPositionChanged: (mouse) => {
                        if (list.dragged === row.index)
                            list.dragY = Math.max(-list.rowHeight / 2, Math.min(rows.height - list.rowHeight / 2,
                                                  row.mapToItem(rows, 0, mouse.y).y - grab))
                    }
                    onReleased: {
                        const from = list.dragged
                        const to = list.placeAt(list.dragY)
                        list.dragged = -1
                        list.move(from, to)
                    }
                    onCanceled: list.dragged = -1
                }
                // The mark of a check.
                Text {
                    visible: list.checked
                    x: parent.width - 104; anchors.verticalCenter: parent.verticalCenter
                    text: list.inPlace[row.index] ? "\u2713" : "\u2717"
                    color: list.inPlace[row.index] ? "#2e8b57" : "#c0392b"
                    font.pixelSize: 22; font.bold: true
                }
                // Up and down, for a press at a time (and for assistive use).
                Repeater {
                    model: [ { name: "up", step: -1, glyph: "\u25b2" }, { name: "down", step: 1, glyph: "\u25bc" } ]
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: modelData.name + row.item
                        x: row.width - 76 + index * 36; anchors.verticalCenter: parent.verticalCenter
                        width: 30; height: 30; radius: 15
                        color: upDown.pressed ? "#dfe7f7" : "#f1f3f7"
                        opacity: (modelData.step < 0 ? row.index > 0 : row.index < list.order.length - 1) ? 1 : 0.3
                        Text { anchors.centerIn: parent; text: modelData.glyph; color: "#44506a"; font.pixelSize: 13 }
                        MouseArea {
                            id: upDown
                            anchors.fill: parent
                            anchors.margins: -4
                            onClicked: list.move(row.index, row.index + modelData.step)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: checkButton
        objectName: "check"
        y: rows.height + 10
        width: Math.max(140, checkText.implicitWidth + 40); height: 44; radius: 22
        opacity: rows.opacity
        color: checkArea.pressed ? "#1f56c4" : "#2f6fed"
        visible: list.order.length > 0
        Text { id: checkText; anchors.centerIn: parent; text: list.checkLabel; color: "white"
               font.family: "Arial"; font.pixelSize: 16; font.bold: true }
        MouseArea { id: checkArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: list.check() }
    }
    Text {
        x: checkButton.width + 16
        y: checkButton.y + 12
        visible: list.checked
        text: {
            const n = list.inPlace.filter(r => r).length
            return n === list.order.length ? "All in order." : n + " of " + list.order.length + " in place."
        }
        color: "#33415c"
        font.family: "Arial"
        font.pixelSize: 16
    }

    // The entrance: the list fades in.
    Timeline {
        startFrame: 1; endFrame: 12; enabled: true
        currentFrame: list.currentFrame
        KeyframeGroup { target: rows; property: "opacity"
            Keyframe { frame: 2; value: 0 } Keyframe { frame: 12; value: 1 } }
    }
}
