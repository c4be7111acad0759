import QtQuick
import QtQuick.Timeline
import Lectern.Movie

// Reporting incidents (template 12): a report form whose three boxes take the screen's texts
// content_1 to content_3 (each box is a child named like the element, with a text field "txt"
// inside). The buttons jump between the form (label "form") and a filled-in example (label
// "example"); the labels are only jump targets, the screen stays the same. The form fades in
// and rests on its label; "stepnext" goes on to the next screen.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 30
    labels: [
        FrameLabel { name: "form"; frame: 12 },
        FrameLabel { name: "example"; frame: 20 }
    ]
    FrameScript { frame: 12; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }

    // The clipboard.
    RectangleShape { x: 480; y: 110; width: 520; height: 430; radius: 18; fillColor: "#8D6E63"
        shadow.enabled: true; shadow.distance: 4; shadow.blurX: 12; shadow.blurY: 12; shadow.alpha: 0.25 }
    RectangleShape { x: 500; y: 130; width: 480; height: 390; radius: 6; fillColor: "#FFFFFF" }
    RectangleShape { x: 680; y: 100; width: 120; height: 36; radius: 8; fillColor: "#9E9E9E"; lineColor: "#616161"; lineWidth: 2 }
    Text { x: 530; y: 150; text: "Incident report"; font.family: "Arial"; font.pixelSize: 22; font.bold: true; color: "#1F4E79" }

    // ---- frames 1 to 19: what the report tells, one box per line ----

    component Box: Item {
        id: box
        property int number
        width: 420; height: 70
        RectangleShape { width: box.width; height: box.height; radius: 10; fillColor: "#F3F7FB"; lineColor: "#C5D5E8"; lineWidth: 2 }
        EllipseShape { x: 14; y: 17; width: 36; height: 36; fillColor: "#2F6FED" }
        Text { x: 14; y: 17; width: 36; height: 36; text: box.number; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            font.family: "Arial"; font.pixelSize: 18; font.bold: true; color: "#FFFFFF" }
    }
    Item {
        id: boxes
        Frames.to: 19
        x: 530; y: 200
        Box { number: 1 }
        Box { y: 85; number: 2 }
        Box { y: 170; number: 3 }
    }
    // The boxes' texts, named as the screen's elements; the room fills them in.
    component Filled: Item {
        opacity: boxes.opacity
        TextField { objectName: "txt"; width: 340; wordWrap: true; multiline: true; fontFamily: "Arial"; fontSize: 15; color: "#333333" }
    }
    Filled { objectName: "content_1"; Frames.to: 19; x: boxes.x + 66; y: boxes.y + 22 }
    Filled { objectName: "content_2"; Frames.to: 19; x: boxes.x + 66; y: boxes.y + 107 }
    Filled { objectName: "content_3"; Frames.to: 19; x: boxes.x + 66; y: boxes.y + 192 }

    // ---- frames 20 to 30: a report filled in ----

    Column {
        Frames.from: 20
        x: 530; y: 200; spacing: 12
        Repeater {
            model: [
                "Who: Alex (forklift), seen by Sam from the loading bay.",
                "What: a pallet slid off the forks at bay 3, Tuesday 10:40. Nobody hurt.",
                "Done: bay closed off, pallet restacked, forks checked by the supervisor."
            ]
            Text { width: 420; wrapMode: Text.WordWrap; text: modelData; font.family: "Arial"; font.pixelSize: 15; color: "#333333"
                font.italic: true }
        }
    }

    // A pill-shaped button with a label, as the room's own.
    component PillFace: RectangleShape { width: 180; height: 44; radius: 22 }
    component Pill: MovieButton {
        id: pill
        property string label
        width: 180; height: 44
        PillFace { objectName: "up"; fillColor: "#2F6FED" }
        PillFace { objectName: "over"; fillColor: Qt.lighter("#2F6FED", 1.2) }
        PillFace { objectName: "down"; fillColor: Qt.darker("#2F6FED", 1.2) }
        Text { anchors.centerIn: parent; text: pill.label; font.family: "Arial"; font.pixelSize: 15; font.bold: true; color: "#FFFFFF" }
    }
    Pill { objectName: "example"; Frames.to: 19; x: 770; y: 455; label: "See an example"; opacity: boxes.opacity }
    Pill { objectName: "form"; Frames.from: 20; x: 770; y: 455; label: "Back to the form" }
    // The room offers no forward button on this screen: the movie leads on.
    Pill { objectName: "stepnext"; x: 820; y: 550; label: "Continue"; opacity: boxes.opacity }

    Timeline {
        startFrame: 1; endFrame: 30; enabled: true; currentFrame: movie.currentFrame
        KeyframeGroup { target: boxes; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 12; value: 1 } }
    }
}
