import QtQuick
import Lectern.Movie
import Lectern.Quiz
import "." as Layouts

// An answer's box. Frame 1: plain; then the correct, the wrong and the chosen box. The row
// behind the answer takes the colour of the state.
QuizCheckBox {
    id: box
    width: 560
    height: 38
    totalFrames: 4
    labels: [
        FrameLabel { name: "plain"; frame: 1 },
        FrameLabel { name: "correct"; frame: 2 },
        FrameLabel { name: "wrong"; frame: 3 },
        FrameLabel { name: "chosen"; frame: 4 }
    ]

    RectangleShape {
        Frames.from: 2; Frames.to: 2
        x: -8; y: 0; width: box.width + 16; height: box.height; radius: 10
        fillColor: "#e6f5ec"
    }
    RectangleShape {
        Frames.from: 3; Frames.to: 3
        x: -8; y: 0; width: box.width + 16; height: box.height; radius: 10
        fillColor: "#f8e7e7"
    }
    RectangleShape {
        Frames.from: 4; Frames.to: 4
        x: -8; y: 0; width: box.width + 16; height: box.height; radius: 10
        fillColor: "#edf2fe"
    }

    Layouts.QuizBox {
        objectName: "button"
        y: 4
        // The whole row takes the choice, the answer's text too.
        hitWidth: box.width; hitHeight: box.height
        size: 30
    }

    // The marks over the button once the box is chosen or answered.
    RectangleShape {
        Frames.from: 2; Frames.to: 2
        y: 4; width: 30; height: 30; radius: 7; fillColor: "#1f9d62"
        Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(20, 20) }
    }
    RectangleShape {
        Frames.from: 3; Frames.to: 3
        y: 4; width: 30; height: 30; radius: 7; fillColor: "#b3261e"
        Image { anchors.centerIn: parent; source: "icons/cross.svg"; sourceSize: Qt.size(18, 18) }
    }
    RectangleShape {
        Frames.from: 4; Frames.to: 4
        y: 4; width: 30; height: 30; radius: 7; fillColor: "#2f6fed"
        Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(20, 20) }
    }

    TextField {
        objectName: "titleField"
        x: 44; y: 8; width: 500; height: 22
        wordWrap: true; multiline: true
        fontFamily: "Arial"; fontSize: 16; color: "#1d2b45"
    }
}
