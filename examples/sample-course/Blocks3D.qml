import QtQuick
import Lectern.Movie

// The block gallery: one block per sub-screen, standing in rows on a floor seen from above at
// the camera angle. A tap or click opens a block: it comes forward, the others step back, and
// the room shows that sub-screen's title and text. A tap on the open block, on the floor or on
// its close mark closes it, each with its sound. Settings: xml/data.xml (tile_width,
// tile_height, spacing, camera_angle, open_scale, sound, open_sound, close_sound); the defaults
// below serve without it.
//
// The room hands it the asset list (setData) and the course folder, reads `activeNum` and
// listens for the events "open" and "close" on the stage. Where the renderer draws no 3D
// (the software renderer), the blocks stand flat with a drawn edge instead of tilting.
MovieClip {
    id: gallery
    width: 1000
    height: 330
    totalFrames: 1

    // The number, from 0, of the open block; -1 while none is.
    property int activeNum: -1
    property var assets: []
    property string coursePath: ""
    readonly property bool flat: GraphicsInfo.api === GraphicsInfo.Software

    CourseSettings { id: settings; source: "xml/data.xml" }
    // Read through `settings.ready`, so that the values follow the file once it is read.
    function setting(key, fallback) { return settings.ready ? settings.number(key, fallback) : fallback }
    function settingText(key, fallback) { return settings.ready ? settings.text(key, fallback).trim() : fallback }
    // The sounds of a block opening and closing (on unless the settings say "false").
    readonly property bool soundOn: settingText("sound", "true").toLowerCase() !== "false"
    CourseSound { id: openSound; enabled: gallery.soundOn; source: settings.ready ? settingText("open_sound", "sounds/block_open.mp3") : "" }
    CourseSound { id: closeSound; enabled: gallery.soundOn; source: settings.ready ? settingText("close_sound", "sounds/block_close.mp3") : "" }
    readonly property real tileWidth: Math.max(20, setting("tile_width", 150))
    readonly property real tileHeight: Math.max(20, setting("tile_height", 110))
    readonly property real spacing: Math.max(0, setting("spacing", 22))
    readonly property real cameraAngle: Math.min(60, Math.max(0, setting("camera_angle", 18)))
    readonly property real openScale: Math.max(1, setting("open_scale", 2))

    // The rows and columns that hold every block, shrunk as far as it takes.
    readonly property var grid: {
        const n = Math.max(1, assets.length)
        let s = 1
        for (let i = 0; i < 60; ++i) {
            const cols = Math.max(1, Math.floor((width + spacing * s) / ((tileWidth + spacing) * s)))
            const rows = Math.max(1, Math.floor((height + spacing * s) / ((tileHeight + spacing) * s)))
            if (cols * rows >= n)
                return { scale: s, cols: Math.min(cols, n), rows: Math.ceil(n / Math.min(cols, n)) }
            s *= 0.92
        }
        return { scale: s, cols: Math.ceil(Math.sqrt(n)), rows: Math.ceil(Math.sqrt(n)) }
    }

    function setData(list, path) {
        assets = list || []
        coursePath = path || ""
        activeNum = -1
    }

    // The text of an element's child of that name ("media"), as the room's asset list has it.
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

    // The floor: a tap on it closes the open block.
    MouseArea {
        anchors.fill: parent
        enabled: gallery.activeNum >= 0
        onClicked: gallery.close()
    }

    Repeater {
        model: gallery.assets.length
        delegate: Item {
            id: block
            required property int index
            readonly property bool isOpen: gallery.activeNum === index
            readonly property real s: gallery.grid.scale
            readonly property int col: index % gallery.grid.cols
            readonly property int row: Math.floor(index / gallery.grid.cols)
            readonly property real rowWidth: gallery.grid.cols * (gallery.tileWidth + gallery.spacing) * s - gallery.spacing * s
            readonly property real restX: (gallery.width - rowWidth) / 2 + col * (gallery.tileWidth + gallery.spacing) * s
            readonly property real gridHeight: gallery.grid.rows * (gallery.tileHeight + gallery.spacing) * s - gallery.spacing * s
            readonly property real restY: (gallery.height - gridHeight) / 2 + row * (gallery.tileHeight + gallery.spacing) * s
            width: gallery.tileWidth * s
            height: gallery.tileHeight * s
            x: isOpen ? (gallery.width - width) / 2 : restX
            y: isOpen ? (gallery.height - height) / 2 : restY
            z: isOpen ? 2 : 1
            scale: isOpen ? Math.min(gallery.openScale / s, gallery.height / height * 0.9) : 1
            opacity: gallery.activeNum < 0 || isOpen ? 1 : 0.35
            Behavior on x { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 250 } }

            // The block leans back at the camera angle, and stands up when it is open.
            transform: Rotation {
                origin.x: block.width / 2
                origin.y: block.height
                axis { x: 1; y: 0; z: 0 }
                angle: gallery.flat || block.isOpen ? 0 : gallery.cameraAngle
                Behavior on angle { NumberAnimation { duration: 350 } }
            }

            // The block's edge: its thickness below the picture (drawn, for the flat look).
            Rectangle {
                x: 3 * block.s; y: 5 * block.s
                width: parent.width; height: parent.height
                // Square on the software renderer: round corners cost it a third of a frame.
                color: "#3a4a5e"; radius: gallery.flat ? 0 : 3
            }
            Rectangle {
                anchors.fill: parent
                color: "#f4f1ea"; radius: gallery.flat ? 0 : 3
                border.color: block.isOpen ? "#2f6fed" : "#c9c3b5"
                border.width: Math.max(1, 2 * block.s)
            }
            Image {
                id: picture
                anchors.fill: parent
                anchors.margins: Math.max(1, 4 * block.s)
                source: gallery.childText(gallery.assets[block.index], "media")
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                smooth: true
                // Decoded at the size of the open block, not the file's: less to draw each frame.
                sourceSize: Qt.size(gallery.tileWidth * gallery.openScale, gallery.tileHeight * gallery.openScale)
            }
            // A block whose picture is missing still shows its number.
            Text {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                text: block.index + 1
                font.pixelSize: Math.max(8, 28 * block.s)
                color: "#7b7466"
            }
            // The close mark of the open block.
            Rectangle {
                visible: block.isOpen
                width: 14; height: 14; radius: 7
                x: parent.width - 10; y: -4
                color: "#2f6fed"
                Text { anchors.centerIn: parent; text: "\u00d7"; color: "white"; font.pixelSize: 11 }
            }
            MouseArea {
                objectName: "block" + (block.index + 1)
                anchors.fill: parent
                anchors.margins: -Math.min(8, gallery.spacing / 2)
                cursorShape: Qt.PointingHandCursor
                onClicked: block.isOpen ? gallery.close() : gallery.open(block.index)
            }
        }
    }
}
