import QtQuick
import QtQuick.Shapes
import QtQuick.Timeline
import Lectern.Movie

// Protective equipment (template 9): three cards to pick (their names are the step labels they
// lead to), one detail panel for each, then a question answered in a field and reported by the
// "Send" button: step5_PPE1_text_answerBox_neutral_1 jumps to step5 and reports the answer as
// interaction PPE1. The steps are the main screen (step0) and its sub-screens 401 to 405.
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 60
    labels: [
        FrameLabel { name: "step0"; frame: 1 },
        FrameLabel { name: "sync1"; frame: 9 },
        FrameLabel { name: "step1"; frame: 10 },
        FrameLabel { name: "step2"; frame: 20 },
        FrameLabel { name: "step3"; frame: 30 },
        FrameLabel { name: "step4"; frame: 40 },
        FrameLabel { name: "step5"; frame: 50 }
    ]
    // The intro rests on frame 8; when the narrator says "Pick each item" its cue sync1 brings
    // a hint (frame 9, no step: the label does not begin with "step"). Every other step rests
    // on its own label, where its button leads (a jump stops on the label).
    FrameScript { frame: 8; onEntered: movie.stop() }
    FrameScript { frame: 9; onEntered: movie.stop() }
    FrameScript { frame: 10; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }
    FrameScript { frame: 30; onEntered: movie.stop() }
    FrameScript { frame: 40; onEntered: movie.stop() }
    FrameScript { frame: 50; onEntered: movie.stop() }

    // A panel fades in whenever its frames come.
    component Panel: RectangleShape {
        id: panel
        radius: 14; fillColor: "#FFFFFF"
        shadow.enabled: true; shadow.distance: 3; shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.25
        NumberAnimation { id: fade; target: panel; property: "opacity"; from: 0; to: 1; duration: 300 }
        onParentChanged: if (parent) fade.restart()
    }

    // ---- artwork ----

    component Helmet: Item {
        width: 120; height: 90
        Shape {
            anchors.fill: parent
            ShapePath {
                fillColor: "#F2B705"; strokeColor: "#B38600"; strokeWidth: 3
                startX: 12; startY: 70
                PathArc { x: 108; y: 70; radiusX: 48; radiusY: 52 }
                PathLine { x: 12; y: 70 }
            }
        }
        RectangleShape { x: 0; y: 66; width: 120; height: 14; radius: 7; fillColor: "#D99E00" }
        RectangleShape { x: 54; y: 22; width: 12; height: 46; radius: 4; fillColor: "#FFD23F" }
    }
    component Gloves: Item {
        width: 120; height: 90
        Repeater {
            model: 2
            Item {
                x: index * 52 + 6; y: 4
                RectangleShape { x: 6; y: 26; width: 44; height: 52; radius: 12; fillColor: "#3C8D7A"; lineColor: "#1F5C4E"; lineWidth: 2 }
                Repeater {
                    model: 4
                    RectangleShape { x: 6 + index * 11; y: 2 + (index === 0 || index === 3 ? 8 : 0); width: 10; height: 34; radius: 5; fillColor: "#3C8D7A"; lineColor: "#1F5C4E"; lineWidth: 2 }
                }
                RectangleShape { x: 4; y: 72; width: 48; height: 12; radius: 4; fillColor: "#1F5C4E" }
            }
        }
    }
    component Goggles: Item {
        width: 120; height: 90
        RectangleShape { x: 0; y: 36; width: 120; height: 10; radius: 5; fillColor: "#444B57" }
        EllipseShape { x: 8; y: 20; width: 50; height: 42; fillColor: "#9ED8F0"; lineColor: "#2E5D8A"; lineWidth: 5 }
        EllipseShape { x: 62; y: 20; width: 50; height: 42; fillColor: "#9ED8F0"; lineColor: "#2E5D8A"; lineWidth: 5 }
        RectangleShape { x: 54; y: 36; width: 12; height: 8; fillColor: "#2E5D8A" }
        EllipseShape { x: 20; y: 28; width: 12; height: 8; fillColor: "#FFFFFF" }
        EllipseShape { x: 74; y: 28; width: 12; height: 8; fillColor: "#FFFFFF" }
    }
    component Caption: Text {
        font.family: "Arial"; font.pixelSize: 16; font.bold: true; color: "#1F4E79"
        horizontalAlignment: Text.AlignHCenter
    }
    component CardFace: RectangleShape {
        width: 170; height: 170; radius: 14
        shadow.enabled: true; shadow.distance: 3; shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.25
    }
    // A card to pick: white, lifted, with a blue edge under the pointer.
    component Card: MovieButton {
        id: card
        property string caption
        default property alias art: artHolder.data
        width: 170; height: 170
        CardFace { objectName: "up"; fillColor: "#FFFFFF" }
        CardFace { objectName: "over"; fillColor: "#EEF4FB"; lineColor: "#2F6FED"; lineWidth: 3 }
        CardFace { objectName: "down"; fillColor: "#DCE8F7"; lineColor: "#1F55C4"; lineWidth: 3 }
        Item { id: artHolder; x: 25; y: 22; width: 120; height: 90 }
        Caption { y: 128; width: card.width; text: card.caption }
    }
    // A pill-shaped button with a label, as the room's own.
    component PillFace: RectangleShape { width: 160; height: 44; radius: 22 }
    component Pill: MovieButton {
        id: pill
        property string label
        property color colour: "#2F6FED"
        width: 160; height: 44
        PillFace { objectName: "up"; fillColor: pill.colour }
        PillFace { objectName: "over"; fillColor: Qt.lighter(pill.colour, 1.2) }
        PillFace { objectName: "down"; fillColor: Qt.darker(pill.colour, 1.2) }
        Text {
            anchors.centerIn: parent
            text: pill.label
            font.family: "Arial"; font.pixelSize: 15; font.bold: true; color: "#FFFFFF"
        }
    }

    // ---- frames 1 to 39: the three cards ----

    // Where the row of cards stands; the cards themselves are buttons on the movie's root.
    Item { id: cards; Frames.to: 39; x: 470; y: 130 }
    Card { objectName: "step1"; Frames.to: 39; x: cards.x; y: cards.y; opacity: cards.opacity; caption: "Helmet"; Helmet { } }
    Card { objectName: "step2"; Frames.to: 39; x: cards.x + 190; y: cards.y; opacity: cards.opacity; caption: "Gloves"; Gloves { } }
    Card { objectName: "step3"; Frames.to: 39; x: cards.x + 380; y: cards.y; opacity: cards.opacity; caption: "Goggles"; Goggles { } }

    // The narrator's hint under the cards.
    Panel {
        Frames.from: 9; Frames.to: 9
        x: 470; y: 330; width: 550; height: 70
        EllipseShape { x: 20; y: 17; width: 36; height: 36; fillColor: "#2F6FED" }
        Text { x: 20; y: 17; width: 36; height: 36; text: "?"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            font.family: "Arial"; font.pixelSize: 20; font.bold: true; color: "#FFFFFF" }
        Text {
            x: 72; anchors.verticalCenter: parent.verticalCenter
            text: "Pick a card to see when you need it."
            font.family: "Arial"; font.pixelSize: 17; color: "#1F4E79"
        }
    }

    // ---- one detail panel per item ----

    component Detail: Panel {
        property string heading
        property string body
        default property alias art: detailArt.data
        x: 470; y: 330; width: 550; height: 150
        Item { id: detailArt; x: 20; y: 30; width: 120; height: 90 }
        Text { x: 160; y: 22; text: parent.heading; font.family: "Arial"; font.pixelSize: 20; font.bold: true; color: "#1F4E79" }
        Text { x: 160; y: 56; width: 370; wrapMode: Text.WordWrap; text: parent.body; font.family: "Arial"; font.pixelSize: 15; color: "#333333" }
    }
    Detail {
        Frames.from: 10; Frames.to: 19
        heading: "Safety helmet"
        body: "Wherever something can fall or you can knock your head: building sites, stores with high shelves."
        Helmet { }
    }
    Detail {
        Frames.from: 20; Frames.to: 29
        heading: "Work gloves"
        body: "For sharp edges, rough loads, hot parts and chemicals. Choose the glove made for the job."
        Gloves { }
    }
    Detail {
        Frames.from: 30; Frames.to: 39
        heading: "Safety goggles"
        body: "Whenever dust, chips or splashes can reach your eyes: grinding, drilling, cleaning with chemicals."
        Goggles { }
    }
    Pill { objectName: "step4"; Frames.from: 10; Frames.to: 39; x: 860; y: 500; label: "Your turn"; colour: "#2F7A69" }

    // ---- frames 40 to 49: the question ----

    Panel {
        Frames.from: 40; Frames.to: 49
        x: 470; y: 130; width: 550; height: 300
        Text { x: 30; y: 28; text: "Your turn"; font.family: "Arial"; font.pixelSize: 22; font.bold: true; color: "#1F4E79" }
        Text {
            x: 30; y: 70; width: 490; wrapMode: Text.WordWrap
            text: "You are about to cut a steel pipe with an angle grinder. Which equipment do you put on first?"
            font.family: "Arial"; font.pixelSize: 16; color: "#333333"
        }
        Goggles { x: 400; y: 170; scale: 0.8 }
    }
    TextField {
        objectName: "answerBox"
        Frames.from: 40; Frames.to: 49
        input: true
        x: 500; y: 270; width: 300; height: 34
        fontFamily: "Arial"; fontSize: 16
        background: true; backgroundColor: "#F7F9FC"; border: true; borderColor: "#8AA4C8"
    }
    Pill { objectName: "step5_PPE1_text_answerBox_neutral_1"; Frames.from: 40; Frames.to: 49; x: 500; y: 360; label: "Send" }

    // ---- frames 50 to 59: thanks ----

    Panel {
        Frames.from: 50
        x: 470; y: 130; width: 550; height: 220
        Shape {
            x: 30; y: 40; width: 80; height: 80
            ShapePath {
                fillColor: "transparent"; strokeColor: "#3C8D7A"; strokeWidth: 10
                capStyle: ShapePath.RoundCap; joinStyle: ShapePath.RoundJoin
                startX: 8; startY: 44
                PathLine { x: 30; y: 66 }
                PathLine { x: 74; y: 14 }
            }
        }
        Text { x: 140; y: 40; text: "Thank you"; font.family: "Arial"; font.pixelSize: 22; font.bold: true; color: "#1F4E79" }
        Text {
            x: 140; y: 80; width: 380; wrapMode: Text.WordWrap
            text: "Goggles first, then gloves: sparks and chips fly towards your face and hands."
            font.family: "Arial"; font.pixelSize: 16; color: "#333333"
        }
    }
    Pill { objectName: "stepnext"; Frames.from: 50; x: 860; y: 380; label: "Continue" }

    // ---- motion ----

    Timeline {
        startFrame: 1; endFrame: 60; enabled: true; currentFrame: movie.currentFrame
        KeyframeGroup { target: cards; property: "opacity"
            Keyframe { frame: 1; value: 0 } Keyframe { frame: 8; value: 1 } }
        KeyframeGroup { target: cards; property: "y"
            Keyframe { frame: 1; value: 170 } Keyframe { frame: 8; value: 130; easing.type: Easing.OutCubic } }
    }
}
