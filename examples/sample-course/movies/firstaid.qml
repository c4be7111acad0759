import QtQuick
import Lectern.Movie
import Lectern.Widgets

// The first-aid kit (template 10): an open kit with three items. Each item is a button named
// after the label it leads to; the labels are the main screen (kit) and its three sub-screens,
// in frame order. The room's forward button comes once every item has been opened.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 40
    labels: [
        FrameLabel { name: "kit"; frame: 1 },
        FrameLabel { name: "plasters"; frame: 10 },
        FrameLabel { name: "bandage"; frame: 20 },
        FrameLabel { name: "gloves"; frame: 30 }
    ]
    FrameScript { frame: 1; onEntered: { movie.stop(); tip.collapse(true) } }
    FrameScript { frame: 10; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }
    FrameScript { frame: 30; onEntered: movie.stop() }

    // The kit: a green case with its lid open and a white cross.
    RectangleShape { x: 470; y: 120; width: 540; height: 110; radius: 16; fillColor: "#2E8B57"; lineColor: "#1E6B41"; lineWidth: 3 }
    RectangleShape { x: 715; y: 140; width: 50; height: 70; radius: 6; fillColor: "#FFFFFF" }
    RectangleShape { x: 705; y: 150; width: 70; height: 50; radius: 6; fillColor: "#FFFFFF" }
    RectangleShape { x: 470; y: 240; width: 540; height: 250; radius: 16; fillColor: "#3CA370"; lineColor: "#1E6B41"; lineWidth: 3
        shadow.enabled: true; shadow.distance: 4; shadow.blurX: 12; shadow.blurY: 12; shadow.alpha: 0.25 }
    RectangleShape { x: 490; y: 260; width: 500; height: 210; radius: 10; fillColor: "#E8F5EC" }

    // An item of the kit: a tray with its drawing, lifted under the pointer.
    component TrayFace: RectangleShape { width: 150; height: 150; radius: 12 }
    component Item3: MovieButton {
        id: item
        property string caption
        default property alias art: drawing.data
        width: 150; height: 150
        TrayFace { objectName: "up"; fillColor: "#FFFFFF"; lineColor: "#B7DCC5"; lineWidth: 2 }
        TrayFace { objectName: "over"; fillColor: "#FFFFFF"; lineColor: "#2F6FED"; lineWidth: 3 }
        TrayFace { objectName: "down"; fillColor: "#EEF4FB"; lineColor: "#1F55C4"; lineWidth: 3 }
        Item { id: drawing; width: 150; height: 110 }
        Text { y: 114; width: 150; horizontalAlignment: Text.AlignHCenter; text: item.caption
            font.family: "Arial"; font.pixelSize: 15; font.bold: true; color: "#1E6B41" }
    }
    Item3 {
        objectName: "plasters"; x: 505; y: 290; caption: "Plasters"
        RectangleShape { x: 25; y: 40; width: 100; height: 34; radius: 17; fillColor: "#E9B98F"; rotation: -20 }
        RectangleShape { x: 57; y: 46; width: 36; height: 22; radius: 4; fillColor: "#F6DEC6"; rotation: -20 }
    }
    Item3 {
        objectName: "bandage"; x: 665; y: 290; caption: "Bandage"
        EllipseShape { x: 35; y: 20; width: 80; height: 80; fillColor: "#FAFAFA"; lineColor: "#C9C9C9"; lineWidth: 3 }
        EllipseShape { x: 60; y: 45; width: 30; height: 30; fillColor: "#E0E0E0" }
        RectangleShape { x: 75; y: 88; width: 60; height: 14; radius: 3; fillColor: "#FAFAFA"; lineColor: "#C9C9C9"; lineWidth: 2 }
    }
    Item3 {
        objectName: "gloves"; x: 825; y: 290; caption: "Gloves"
        RectangleShape { x: 45; y: 45; width: 44; height: 52; radius: 12; fillColor: "#7EB6E8"; lineColor: "#3C78B4"; lineWidth: 2 }
        Repeater {
            model: 4
            RectangleShape { x: 45 + index * 11; y: 20 + (index === 0 || index === 3 ? 8 : 0); width: 10; height: 34; radius: 5
                fillColor: "#7EB6E8"; lineColor: "#3C78B4"; lineWidth: 2 }
        }
        RectangleShape { x: 89; y: 62; width: 22; height: 12; radius: 6; fillColor: "#7EB6E8"; lineColor: "#3C78B4"; lineWidth: 2; rotation: -30 }
    }

    // The item opened: a ring round it and a note under the kit.
    component Note: RectangleShape {
        id: note
        property alias text: words.text
        x: 470; y: 505; width: 540; height: 50; radius: 10; fillColor: "#FFFFFF"
        shadow.enabled: true; shadow.distance: 2; shadow.blurX: 8; shadow.blurY: 8; shadow.alpha: 0.2
        Text { id: words; x: 20; anchors.verticalCenter: parent.verticalCenter; width: 500; wrapMode: Text.WordWrap
            font.family: "Arial"; font.pixelSize: 15; color: "#333333" }
    }
    component Ring: RectangleShape { y: 282; width: 166; height: 166; radius: 18; fillColor: "transparent"; lineColor: "#F2B705"; lineWidth: 5 }
    Ring { Frames.from: 10; Frames.to: 19; x: 497 }
    Ring { Frames.from: 20; Frames.to: 29; x: 657 }
    Ring { Frames.from: 30; x: 817 }
    Note { Frames.to: 9; text: "Pick an item of the kit." }
    Note { Frames.from: 10; Frames.to: 19; text: "Plasters: for small cuts and grazes." }
    Note { Frames.from: 20; Frames.to: 29; text: "Bandage: holds a dressing, supports a sprain." }
    Note { Frames.from: 30; text: "Gloves: on before you touch a wound." }
    // A tip under the text that waits as a thin tab and unrolls while the pointer rests on it;
    // its tab lies below its message, so it opens downwards. Closed again on the kit's frame.
    DropDownPanel {
        id: tip
        objectName: "tipPanel"
        x: 40; y: 400; width: 380; height: 100
        RectangleShape {
            objectName: "bg"
            width: 380; height: 100; radius: 10
            fillColor: "#fffdf4"; lineColor: "#e0c25a"; lineWidth: 1
        }
        TextField {
            objectName: "message"
            x: 16; y: 10; width: 348; height: 64
            multiline: true; wordWrap: true
            htmlText: "<p><font face='Arial' size='15' color='#1d2b45'><b>Where is the nearest kit?</b></font></p><p><font face='Arial' size='13' color='#56617a'>Every floor has a kit and a trained first-aider. Their names and the kit's place are on the green sign by the stairs.</font></p>"
        }
        RectangleShape {
            objectName: "strip"
            y: 78; width: 380; height: 22; radius: 10
            fillColor: "#f2c14e"
            RectangleShape { width: 380; height: 11; fillColor: "#f2c14e" }
        }
        EllipseShape {
            objectName: "icon"
            x: 10; y: 81; width: 16; height: 16
            fillColor: "#2E8B57"
            RectangleShape { x: 6.5; y: 3; width: 3; height: 10; fillColor: "#ffffff" }
            RectangleShape { x: 3; y: 6.5; width: 10; height: 3; fillColor: "#ffffff" }
        }
        TextField {
            objectName: "tabTitle"
            x: 34; y: 80; width: 300; height: 18
            fontFamily: "Arial"; fontSize: 12; bold: true; color: "#1d2b45"
            text: "Tip: finding help"
        }
        MovieClip {
            objectName: "dots"
            x: 356; y: 84; width: 14; height: 10
            totalFrames: 2
            labels: [ FrameLabel { name: "closed"; frame: 1 }, FrameLabel { name: "open"; frame: 2 } ]
            TriangleShape { Frames.from: 1; Frames.to: 1; width: 14; height: 10; direction: TriangleShape.Down; fillColor: "#1d2b45" }
            TriangleShape { Frames.from: 2; Frames.to: 2; width: 14; height: 10; direction: TriangleShape.Up; fillColor: "#1d2b45" }
        }
    }
}
