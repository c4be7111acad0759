import QtQuick
import Lectern.Movie

// The block gallery, second version: the blocks stand in one row like cards in a rack, the one
// in the middle facing the learner and the others turned away to the sides. Dragging or
// swiping the row brings another block to the middle; a tap on a block opens it (it comes to
// the middle and forward, and the room shows that sub-screen's title and text), and a tap on
// the open block or beside it closes it. Settings: xml/data.xml, as the first version.
//
// The room hands it the asset list (setData), reads `activeNum` and listens for the events
// "open" and "close" on the stage; it places itself (x, y below). Where the renderer draws no
// 3D (the software renderer), the side blocks are drawn narrowed instead of turned.
MovieClip {
    id: gallery
    x: 35
    y: 40
    width: 1000
    height: 330
    totalFrames: 1

    property int activeNum: -1
    property var assets: []
    // The block in the middle of the row (a fraction while the row is dragged).
    property real position: 0
    readonly property int centred: Math.round(position)
    readonly property bool flat: GraphicsInfo.api === GraphicsInfo.Software

    CourseSettings { id: settings; source: "xml/data.xml" }
    // Read through `settings.ready`, so that the values follow the file once it is read.
    function setting(key, fallback) { return settings.ready ? settings.number(key, fallback) : fallback }
    function settingText(key, fallback) { return settings.ready ? settings.text(key, fallback).trim() : fallback }
    // The sounds of a block opening and closing (on unless the settings say "false").
    readonly property bool soundOn: settingText("sound", "true").toLowerCase() !== "false"
    CourseSound { id: openSound; enabled: gallery.soundOn; source: settings.ready ? settingText("open_sound", "sounds/block_open.mp3") : "" }
    CourseSound { id: closeSound; enabled: gallery.soundOn; source: settings.ready ? settingText("close_sound", "sounds/block_close.mp3") : "" }
    readonly property real tileWidth: Math.max(20, setting("tile_width", 150)) * 1.4
    readonly property real tileHeight: Math.max(20, setting("tile_height", 110)) * 1.4
    readonly property real spacing: Math.max(0, setting("spacing", 22))
    readonly property real cameraAngle: Math.min(60, Math.max(0, setting("camera_angle", 18))) * 2.5
    readonly property real openScale: Math.max(1, setting("open_scale", 2)) * 0.7

    property bool dragging: false
    Behavior on position { enabled: !gallery.dragging; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    function setData(list) {
        assets = list || []
        activeNum = -1
        position = 0
    }

    function childText(element, name) {
        const children = element && element.children ? element.children : []
        for (let i = 0; i < children.length; ++i)
            if (children[i].name === name)
                return children[i].text
        return ""
    }

    function open(index) {
        if (index === activeNum)
            return
        if (activeNum >= 0)
            close()
        position = index
        activeNum = index
        openSound.play()
        Stage.dispatch("open", { index: index })
    }

    function close() {
        if (activeNum < 0)
            return
        const index = activeNum
        activeNum = -1
        closeSound.play()
        Stage.dispatch("close", { index: index })
    }

    // The row is dragged with the pointer or a finger; a tap closes the open block.
    MouseArea {
        id: drag
        anchors.fill: parent
        property real startX: 0
        property real startPosition: 0
        property bool moved: false
        onPressed: (mouse) => { startX = mouse.x; startPosition = gallery.position; moved = false }
        onPressedChanged: gallery.dragging = pressed
        onPositionChanged: (mouse) => {
            if (Math.abs(mouse.x - startX) > 8)
                moved = true
            if (moved && gallery.activeNum < 0) {
                const step = gallery.tileWidth * 0.5 + gallery.spacing
                gallery.position = Math.max(0, Math.min(gallery.assets.length - 1,
                                                        startPosition - (mouse.x - startX) / step))
            }
        }
        onReleased: gallery.position = Math.round(gallery.position)
        onClicked: if (!moved) gallery.close()
    }

    Repeater {
        model: gallery.assets.length
        delegate: Item {
            id: block
            required property int index
            readonly property real offset: index - gallery.position
            readonly property bool isOpen: gallery.activeNum === index
            readonly property real side: Math.max(-1, Math.min(1, offset))
            // Blocks further than five places from the middle are out of sight.
            visible: Math.abs(offset) < 5.5
            width: gallery.tileWidth
            height: gallery.tileHeight
            x: gallery.width / 2 - width / 2 + (Math.abs(offset) < 1 ? offset * (width * 0.75 + gallery.spacing)
                   : side * (width * 0.75 + gallery.spacing) + (offset - side) * width * 0.32)
            y: (gallery.height - height) / 2
            z: 100 - Math.abs(offset) + (isOpen ? 100 : 0)
            // The open block comes forward as far as the gallery's height leaves room.
            scale: isOpen ? Math.min(gallery.openScale * 1.6, gallery.height * 0.86 / height)
                          : 1 - Math.min(0.3, Math.abs(offset) * 0.08)
            opacity: gallery.activeNum < 0 || isOpen ? 1 : 0.3
            Behavior on scale { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 250 } }

            transform: [
                // The flat look: the side blocks narrow towards the middle.
                Scale {
                    origin.x: block.side < 0 ? 0 : block.width
                    xScale: gallery.flat && !block.isOpen ? 1 - Math.abs(block.side) * 0.45 : 1
                },
                Rotation {
                    origin.x: block.width / 2
                    origin.y: block.height / 2
                    axis { x: 0; y: 1; z: 0 }
                    angle: gallery.flat || block.isOpen ? 0 : -block.side * gallery.cameraAngle
                }
            ]

            Rectangle {
                x: 4; y: 6; width: parent.width; height: parent.height
                color: "#2b3646"; radius: 4; opacity: 0.6
            }
            Rectangle {
                anchors.fill: parent
                color: "#f4f1ea"; radius: 4
                border.color: block.isOpen ? "#2f6fed" : "#c9c3b5"; border.width: 2
            }
            Image {
                id: picture
                anchors.fill: parent
                anchors.margins: 5
                source: gallery.childText(gallery.assets[block.index], "media")
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            Text {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                text: block.index + 1
                font.pixelSize: 30
                color: "#7b7466"
            }
            // Shade on the turned-away blocks.
            Rectangle {
                anchors.fill: parent
                radius: 4
                color: "#1b2330"
                opacity: block.isOpen ? 0 : Math.min(0.45, Math.abs(block.offset) * 0.18)
            }
            MouseArea {
                objectName: "block" + (block.index + 1)
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                // A drag that starts on a block moves the row.
                property real startX: 0
                property bool moved: false
                onPressed: (mouse) => { startX = mouse.x; moved = false; drag.startPosition = gallery.position }
                onPressedChanged: gallery.dragging = pressed
                onPositionChanged: (mouse) => {
                    if (Math.abs(mouse.x - startX) > 8)
                        moved = true
                    if (moved && gallery.activeNum < 0) {
                        const step = gallery.tileWidth * 0.5 + gallery.spacing
                        gallery.position = Math.max(0, Math.min(gallery.assets.length - 1,
                                                                drag.startPosition - (mouse.x - startX) / step))
                    }
                }
                onReleased: if (moved) gallery.position = Math.round(gallery.position)
                onClicked: {
                    if (moved)
                        return
                    if (block.isOpen)
                        gallery.close()
                    else
                        gallery.open(block.index)
                }
            }
        }
    }
}
