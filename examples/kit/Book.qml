import QtQuick
import Lectern.Movie
import Lectern.Media

// The page-flip book: one page per sub-screen, a picture, a rich text (with its picture above
// it) or a video, shown as an open book of two pages. A page turns when its outer corner is
// dragged across (the page folds over where the pointer or finger holds it, its back coming
// into sight with the curl's shade) or when the page is tapped; a turn let go before the middle
// falls back. A video page plays its video through the room's video player when its play mark
// is tapped.
//
// The room sets `insideTessel` and the course path once it is loaded, hands it the book's data
// (setData) when it raises "bookLoaded" on the stage, and asks for the page list and the
// current page (getFlipBookPages, getFlipBookCurrentPage) at each "pageChange" it raises. All
// of it is drawn in two dimensions, so it looks the same on every renderer.
MovieClip {
    id: book
    x: 345
    y: 66
    width: 700
    height: 500
    totalFrames: 2
    // Ready for its data once the room has set it up (the frame after it was made).
    FrameScript { frame: 2; onEntered: { book.stop(); Stage.dispatch("bookLoaded", {}) } }

    property bool insideTessel: false
    property string coursePath: ""
    property var pages: []
    property real border: 5
    property color borderColor: "#000000"
    // Spread s shows page 2s - 1 on the left and page 2s on the right (the first page stands
    // alone on the right, like a cover).
    property int spread: 0
    readonly property int lastSpread: Math.floor(pages.length / 2)
    readonly property real pageWidth: width / 2
    readonly property int currentPage: pages.length === 0 ? -1 : Math.min(2 * spread, pages.length - 1)
    readonly property string currentPageType: pageType(currentPage)
    // A turn: 1 onward, -1 back, 0 none; `fold` is where the turning page folds over (from the
    // outer edge to the spine).
    property int direction: 0
    property real fold: 0
    readonly property bool turning: direction !== 0
    property bool dragging: false

    function setCoursePath(path) { coursePath = path || "" }

    function setData(data) {
        stopVideo()
        const list = []
        const children = data && data.children ? data.children : []
        for (let i = 0; i < children.length; ++i)
            if (children[i].name === "page")
                list.push(children[i])
        const a = data && data.attributes ? data.attributes : {}
        const w = Number(a.width), h = Number(a.height)
        if (w > 0 && w <= 1070) width = w
        if (h > 0 && h <= 650) height = h
        if (Number(a.boarder) >= 0) border = Number(a.boarder)
        if (a.boardercolor) borderColor = String(a.boardercolor).replace(/^0x/i, "#")
        direction = 0
        spread = 0
        pages = list
        Stage.dispatch("pageChange", { page: currentPage })
    }

    function getFlipBookPages() { return pages }
    function getFlipBookCurrentPage() { return currentPage }
    function destroy() { stopVideo(); turn.stop(); direction = 0 }

    function page(index) { return index >= 0 && index < pages.length ? pages[index] : null }
    function pageType(index) {
        const p = page(index)
        return p ? (p.attributes.type || "picture") : ""
    }
    // A picture path that names a file (the course folder alone names none).
    function pictureOf(p) {
        const src = p && p.attributes.src ? p.attributes.src : ""
        return src === "" || src === coursePath || src.endsWith("/") ? "" : src
    }

    function canTurn(d) { return d > 0 ? spread < lastSpread : spread > 0 }
    function startTurn(d) {
        if (turning || !canTurn(d))
            return false
        stopVideo()
        direction = d
        fold = d > 0 ? width : 0
        return true
    }
    function animateTurn(complete) {
        turn.to = complete ? pageWidth : (direction > 0 ? width : 0)
        turn.complete = complete
        turn.restart()
    }
    function finishTurn(complete) {
        if (complete)
            spread += direction
        direction = 0
        if (complete)
            Stage.dispatch("pageChange", { page: currentPage })
    }
    function turnOnward() { if (startTurn(1)) animateTurn(true) }
    function turnBack() { if (startTurn(-1)) animateTurn(true) }

    NumberAnimation {
        id: turn
        property bool complete: true
        target: book
        property: "fold"
        duration: 550
        easing.type: Easing.InOutSine
        onFinished: book.finishTurn(complete)
    }

    // ---- video ----
    property int videoPage: -1
    function playVideo(index, area) {
        const p = page(index)
        if (!p || !p.attributes.videosrc)
            return
        let path = p.attributes.videosrc
        // The room's player puts the course folder in front itself.
        if (coursePath !== "" && path.startsWith(coursePath))
            path = path.substring(coursePath.length)
        videoPage = index
        const at = area.mapToItem(book, 0, 0)
        player.x = at.x
        player.y = at.y
        player.setSize(area.width, area.height)
        player.visible = true
        player.playVideo(path, "", true)
    }
    function stopVideo() {
        if (videoPage < 0)
            return
        videoPage = -1
        player.close()
        player.visible = false
    }

    // ---- a page ----
    component PageView: Item {
        id: view
        property int index: -1
        readonly property var p: book.page(index)
        readonly property string type: book.pageType(index)
        readonly property string picture: book.pictureOf(p)
        width: book.pageWidth
        height: book.height
        visible: p !== null
        Rectangle {
            anchors.fill: parent
            color: "#fffdf8"
            border.color: "#e4dccb"
        }
        Image {
            id: image
            x: view.type === "video" ? screen.x : 18
            y: view.type === "video" ? screen.y : 18
            width: view.type === "video" ? screen.width : parent.width - 36
            height: view.type === "video" ? screen.height
                : view.type === "content" ? Math.min(parent.height * 0.42, parent.height - 36) : parent.height - 36
            source: view.picture
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            visible: view.picture !== ""
        }
        TextField {
            visible: view.type === "content"
            x: 20
            y: image.visible ? image.y + image.height + 14 : 24
            width: Math.min(Number(view.p && view.p.attributes.width) || 1e9, parent.width - 40)
            height: Math.min(Number(view.p && view.p.attributes.height) || 1e9, parent.height - y - 16)
            multiline: true
            wordWrap: true
            htmlText: view.type === "content" && view.p ? view.p.text : ""
        }
        // A video page: its picture with a play mark, or a note when the video cannot be played.
        Item {
            id: screen
            visible: view.type === "video"
            x: 18; y: 60
            width: parent.width - 36
            height: width * 0.75
            Rectangle { anchors.fill: parent; color: "#1c2431"; visible: view.picture === "" }
            Rectangle {
                objectName: "playVideo" + (view.index + 1)
                anchors.centerIn: parent
                width: 64; height: 64; radius: 32
                color: "#cc2f6fed"
                visible: book.videoPage !== view.index
                TriangleShape { x: 24; y: 18; width: 24; height: 28; fillColor: "white"; direction: TriangleShape.Right }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    cursorShape: Qt.PointingHandCursor
                    onClicked: book.playVideo(view.index, screen)
                }
            }
            Text {
                anchors.top: parent.bottom
                anchors.topMargin: 10
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: book.videoPage === view.index && player.failed
                text: "This video cannot be played."
                color: "#8a2b1f"
                font.pixelSize: 14
            }
        }
        // Page numbers, at the outer bottom corner.
        Text {
            y: parent.height - 24
            x: view.index % 2 === 0 ? parent.width - width - 16 : 16
            text: view.index + 1
            color: "#9a917f"
            font.pixelSize: 12
        }
    }

    // A region of the spread [from, to] (in book coordinates) showing one page placed at `at`.
    component Slice: Item {
        property real from: 0
        property real to: 0
        property real at: 0
        property alias index: content.index
        x: from
        width: Math.max(0, to - from)
        height: book.height
        clip: true
        PageView { id: content; x: parent.at - parent.from }
    }

    // The boards' shadow on the desk.
    Rectangle {
        x: board.x + 6; y: board.y + 8
        width: board.width; height: board.height
        radius: 6
        color: "#000000"
        opacity: 0.18
    }
    // The boards, behind the pages there are (the first page stands alone).
    Rectangle {
        id: board
        // Before the first turn the left board comes with the page turned onto it.
        readonly property real leftEdge: book.spread > 0 || book.direction < 0 ? 0
            : book.direction > 0 ? Math.max(0, 2 * book.fold - book.width) : book.pageWidth
        x: leftEdge - book.border; y: -book.border
        width: book.width - leftEdge + 2 * book.border
        height: book.height + 2 * book.border
        radius: 4
        color: book.borderColor
    }

    // Taps turn the page tapped; a drag from an outer corner folds the page over and turns it
    // when let go past the middle of its way. Below the pages, so that their play marks take
    // their taps first.
    component PageInput: MouseArea {
        // 1: the right page (turns onward), -1: the left page (turns back).
        property int side: 1
        property real startX: 0
        property bool moved: false
        x: side > 0 ? book.pageWidth : 0
        width: book.pageWidth
        height: book.height
        function bookX(mouse) { return mapToItem(book, mouse.x, 0).x }
        onPressed: (mouse) => {
            startX = bookX(mouse)
            moved = false
            const corner = side > 0 ? startX > book.width - 90 : startX < 90
            book.dragging = corner && book.startTurn(side)
        }
        onPositionChanged: (mouse) => {
            const at = bookX(mouse)
            if (Math.abs(at - startX) > 6)
                moved = true
            if (book.dragging) {
                // The page's corner stays under the pointer: the fold is halfway to it.
                const edge = side > 0 ? book.width : 0
                const f = (edge + Math.max(-book.pageWidth, Math.min(book.width * 1.5, at))) / 2
                book.fold = side > 0 ? Math.max(book.pageWidth, Math.min(book.width, f))
                                     : Math.max(0, Math.min(book.pageWidth, f))
            }
        }
        onReleased: {
            if (book.dragging) {
                book.dragging = false
                const edge = side > 0 ? book.width : 0
                book.animateTurn(!moved || Math.abs(book.fold - edge) > book.pageWidth / 2)
                return
            }
            if (!moved && !book.turning) {
                if (side > 0) book.turnOnward()
                else book.turnBack()
            }
        }
        onCanceled: if (book.dragging) { book.dragging = false; book.animateTurn(false) }
    }
    PageInput { objectName: "rightPage"; side: 1 }
    PageInput { objectName: "leftPage"; side: -1 }

    readonly property real f: fold
    readonly property real backAt: 2 * (f - pageWidth)

    // Left half: the page of this spread, or of the one before while turning back.
    Slice { from: 0; to: book.pageWidth; at: 0
            index: book.direction < 0 ? 2 * book.spread - 3 : 2 * book.spread - 1 }
    // Right half: the page of this spread, or of the next one while turning onward.
    Slice { from: book.pageWidth; to: book.width; at: book.pageWidth
            index: book.direction > 0 ? 2 * book.spread + 2 : 2 * book.spread }
    // The shadow the turning page casts on the page it uncovers.
    Rectangle {
        visible: book.turning
        x: book.direction > 0 ? book.f : book.f - width
        width: Math.min(36, Math.abs(book.f - (book.direction > 0 ? book.width : 0)))
        height: book.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: book.direction > 0 ? "#55000000" : "#00000000" }
            GradientStop { position: 1; color: book.direction > 0 ? "#00000000" : "#55000000" }
        }
    }
    // The turning page's front, up to the fold.
    Slice {
        visible: book.turning
        from: book.direction > 0 ? book.pageWidth : book.f
        to: book.direction > 0 ? book.f : book.pageWidth
        at: book.direction > 0 ? book.pageWidth : 0
        index: book.direction > 0 ? 2 * book.spread : 2 * book.spread - 1
    }
    // Its back, folded over beyond the fold, with the curl's shade along the fold.
    Slice {
        id: back
        visible: book.turning
        from: book.direction > 0 ? Math.max(0, 2 * book.f - book.width) : book.f
        to: book.direction > 0 ? book.f : Math.min(book.width, 2 * book.f)
        at: book.direction > 0 ? book.backAt : book.pageWidth + book.backAt
        index: book.direction > 0 ? 2 * book.spread + 1 : 2 * book.spread - 2
    }
    Rectangle {
        visible: book.turning && back.width > 0
        x: book.direction > 0 ? book.f - width : book.f
        width: Math.min(48, back.width)
        height: book.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: book.direction > 0 ? "#00000000" : "#66000000" }
            GradientStop { position: 0.7; color: book.direction > 0 ? "#22000000" : "#22ffffff" }
            GradientStop { position: 1; color: book.direction > 0 ? "#66000000" : "#00000000" }
        }
    }
    // The spine.
    Rectangle {
        x: book.pageWidth - 1; width: 2; height: book.height
        color: "#33000000"
    }

    VideoPlayer {
        id: player
        z: 3
        visible: false
        VideoSurface { objectName: "video"; width: 320; height: 240 }
        MovieButton { objectName: "playBtn"; x: 134; y: 94
            RectangleShape { objectName: "up"; width: 52; height: 52; radius: 26; fillColor: "#cc2f6fed" } }
        MovieButton { objectName: "pauseBtn"; x: 134; y: 94
            RectangleShape { objectName: "up"; width: 52; height: 52; radius: 26; fillColor: "#99000000" } }
        MovieButton { objectName: "rewindBtn"; x: 134; y: 94
            RectangleShape { objectName: "up"; width: 52; height: 52; radius: 26; fillColor: "#cc2f6fed" } }
    }
}
