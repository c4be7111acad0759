import QtQuick
import Lectern.Movie
import Lectern.Media

// The alert dialog: a white card with a soft shadow, a bold title in a drag strip, a divider,
// the message, and a round close button. The overlay is moved to the stage when shown.
Alert {
    id: alert
    width: card.width
    height: card.height

    RectangleShape {
        objectName: "overlay"
        width: 1070
        height: 650
        fillColor: "#990b1220"
    }

    RectangleShape {
        id: card
        objectName: "card"
        width: 460
        height: Math.max(140, textField.y + textField.height + 30)
        radius: 16
        fillColor: "#ffffff"
        shadow.enabled: true
        shadow.distance: 12
        shadow.angle: 90
        shadow.blurX: 32
        shadow.blurY: 32
        shadow.alpha: 0.35
        shadow.color: "#0b1220"
        shadow.quality: 2
    }

    RectangleShape {
        id: dragArea
        objectName: "dragArea"
        width: card.width
        height: Math.max(68, titleField.y + titleField.height + 16)
        radius: 16
        // Invisible, yet filled, so that it takes the pointer.
        fillColor: "#01ffffff"
    }

    TextField {
        id: titleField
        objectName: "titleField"
        x: 30
        y: 26
        width: card.width - 30 - 72
        wordWrap: true
        multiline: true
        autoSize: TextField.Left
        fontFamily: "Arial"
        fontSize: 20
        color: "#0f172a"
    }

    RectangleShape {
        objectName: "divider"
        x: 30
        y: dragArea.height
        width: card.width - 60
        height: 1
        fillColor: "#e2e8f0"
    }

    TextField {
        id: textField
        objectName: "textField"
        x: 30
        y: dragArea.height + 18
        width: card.width - 60
        wordWrap: true
        multiline: true
        autoSize: TextField.Left
        fontFamily: "Arial"
        fontSize: 15
        color: "#334155"
    }

    // Frame "over" shows the roll-over look on top of the resting one; frame "out" rests.
    ButtonClip {
        objectName: "closeButton"
        accessibleName: "Close"; tabIndex: 200
        x: card.width - 54
        y: 20
        width: 34
        height: 34
        totalFrames: 3
        labels: [
            FrameLabel { name: "over"; frame: 2 },
            FrameLabel { name: "out"; frame: 3 }
        ]

        EllipseShape { objectName: "rest"; width: 34; height: 34; fillColor: "#f1f5f9" }
        RectangleShape { objectName: "restStroke1"; x: 10; y: 16; width: 14; height: 2; radius: 1; rotation: 45; fillColor: "#64748b" }
        RectangleShape { objectName: "restStroke2"; x: 10; y: 16; width: 14; height: 2; radius: 1; rotation: -45; fillColor: "#64748b" }

        Item {
            objectName: "hover"
            Frames.from: 2
            Frames.to: 2
            EllipseShape { width: 34; height: 34; fillColor: "#e11d48" }
            RectangleShape { x: 10; y: 16; width: 14; height: 2; radius: 1; rotation: 45; fillColor: "#ffffff" }
            RectangleShape { x: 10; y: 16; width: 14; height: 2; radius: 1; rotation: -45; fillColor: "#ffffff" }
        }
    }
}
