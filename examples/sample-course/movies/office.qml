import QtQuick
import Lectern.Movie

// Spot the hazards (template 11): an office with three hazards. Each hazard is a button named
// after the label it leads to, found by moving the pointer over it; the labels are the main
// screen (office) and its three sub-screens, in frame order. The room's forward button comes
// once every hazard has been found.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 40
    labels: [
        FrameLabel { name: "office"; frame: 1 },
        FrameLabel { name: "drawer"; frame: 10 },
        FrameLabel { name: "drink"; frame: 20 },
        FrameLabel { name: "cable"; frame: 30 }
    ]
    FrameScript { frame: 1; onEntered: movie.stop() }
    FrameScript { frame: 10; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }
    FrameScript { frame: 30; onEntered: movie.stop() }

    // ---- the office ----

    // Wall, window and floor.
    RectangleShape { x: 460; y: 110; width: 560; height: 400; radius: 16; fillColor: "#EAF1F8"
        shadow.enabled: true; shadow.distance: 4; shadow.blurX: 12; shadow.blurY: 12; shadow.alpha: 0.25 }
    RectangleShape { x: 460; y: 390; width: 560; height: 120; radius: 16; fillColor: "#C9B79C" }
    RectangleShape { x: 460; y: 390; width: 560; height: 4; fillColor: "#A89272" }
    RectangleShape { x: 820; y: 140; width: 160; height: 110; radius: 6; fillColor: "#BFE0F5"; lineColor: "#8AA4C8"; lineWidth: 6 }
    RectangleShape { x: 897; y: 140; width: 6; height: 110; fillColor: "#8AA4C8" }
    // The desk: a top, a leg and a block of drawers, the bottom one pulled out.
    RectangleShape { x: 500; y: 300; width: 300; height: 16; radius: 4; fillColor: "#8D6E63" }
    RectangleShape { x: 770; y: 316; width: 14; height: 130; fillColor: "#795548" }
    RectangleShape { x: 510; y: 316; width: 110; height: 130; radius: 3; fillColor: "#A1887F"; lineColor: "#6D4C41"; lineWidth: 2 }
    RectangleShape { x: 520; y: 330; width: 90; height: 40; radius: 3; fillColor: "#BCAAA4"; lineColor: "#6D4C41"; lineWidth: 2 }
    RectangleShape { x: 520; y: 395; width: 140; height: 44; radius: 3; fillColor: "#BCAAA4"; lineColor: "#6D4C41"; lineWidth: 2 }
    RectangleShape { x: 640; y: 410; width: 14; height: 8; radius: 3; fillColor: "#4E342E" }
    // A screen on the desk.
    RectangleShape { x: 650; y: 220; width: 110; height: 74; radius: 6; fillColor: "#37474F" }
    RectangleShape { x: 656; y: 226; width: 98; height: 62; radius: 3; fillColor: "#80CBC4" }
    RectangleShape { x: 697; y: 294; width: 16; height: 8; fillColor: "#37474F" }
    // A cup on the floor, and what ran out of it.
    EllipseShape { x: 730; y: 452; width: 110; height: 24; fillColor: "#90CAF9"; lineColor: "#64B5F6"; lineWidth: 2 }
    EllipseShape { x: 770; y: 446; width: 46; height: 14; fillColor: "#90CAF9" }
    RectangleShape { x: 702; y: 446; width: 34; height: 22; radius: 4; fillColor: "#FFFFFF"; lineColor: "#9E9E9E"; lineWidth: 2 }
    // A cable from the wall socket to the desk, straight across the walkway.
    RectangleShape { x: 990; y: 420; width: 18; height: 26; radius: 3; fillColor: "#FFFFFF"; lineColor: "#9E9E9E"; lineWidth: 2 }
    RectangleShape { x: 996; y: 440; width: 6; height: 52; radius: 3; fillColor: "#212121" }
    RectangleShape { x: 784; y: 486; width: 218; height: 6; radius: 3; fillColor: "#212121" }
    RectangleShape { x: 784; y: 440; width: 6; height: 52; radius: 3; fillColor: "#212121" }

    // ---- the hazards: buttons found by passing over them ----

    component SpotLook: RectangleShape { radius: 12; fillColor: "transparent" }
    component Spot: MovieButton {
        id: spot
        // Found once: the spot keeps its tick when the pointer moves on.
        property bool found: false
        onRolledOver: found = true
        // The pointer finds the spot anywhere in its rectangle, though nothing shows there.
        hitArea: area
        SpotLook { id: area; width: spot.width; height: spot.height; fillColor: "#000000" }
        SpotLook { objectName: "up"; width: spot.width; height: spot.height }
        SpotLook { objectName: "over"; width: spot.width; height: spot.height; lineColor: "#F2B705"; lineWidth: 5 }
        EllipseShape {
            visible: spot.found
            x: spot.width - 18; y: -12; width: 30; height: 30; fillColor: "#3C8D7A"; lineColor: "#FFFFFF"; lineWidth: 3
            Text { anchors.centerIn: parent; text: "\u2713"; color: "#FFFFFF"; font.family: "DejaVu Sans"; font.pixelSize: 18; font.bold: true }
        }
    }
    Spot { id: drawer; objectName: "drawer"; x: 505; y: 385; width: 170; height: 64 }
    Spot { id: drink; objectName: "drink"; x: 692; y: 430; width: 152; height: 48 }
    Spot { id: cable; objectName: "cable"; x: 778; y: 480; width: 236; height: 28 }

    // How many the learner has found so far.
    RectangleShape {
        objectName: "foundCount"
        property int found: (drawer.found ? 1 : 0) + (drink.found ? 1 : 0) + (cable.found ? 1 : 0)
        x: 460; y: 487; width: 190; height: 30; radius: 15; fillColor: "#1F4E79"
        Text { anchors.centerIn: parent; text: "Hazards found: " + parent.found + " of 3"
               font.family: "Arial"; font.pixelSize: 14; font.bold: true; color: "#FFFFFF" }
    }

    // ---- what was found: a note under the office ----

    component Note: RectangleShape {
        property alias text: words.text
        x: 460; y: 525; width: 560; height: 50; radius: 10; fillColor: "#FFFFFF"
        shadow.enabled: true; shadow.distance: 2; shadow.blurX: 8; shadow.blurY: 8; shadow.alpha: 0.2
        Text { id: words; x: 20; anchors.verticalCenter: parent.verticalCenter; width: 520; wrapMode: Text.WordWrap
            font.family: "Arial"; font.pixelSize: 15; color: "#333333" }
    }
    Note { Frames.to: 9; text: "Move the pointer slowly over the office." }
    Note { Frames.from: 10; Frames.to: 19; text: "Found: an open drawer at shin height." }
    Note { Frames.from: 20; Frames.to: 29; text: "Found: a spilt drink on the floor." }
    Note { Frames.from: 30; text: "Found: a cable across the walkway." }
}
