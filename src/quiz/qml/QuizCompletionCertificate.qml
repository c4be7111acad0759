import QtQuick
import Lectern.Movie
import Lectern.Quiz

// The certificate page, landscape (800 x 566 points before its print scale): a framed sheet with
// the course's name and the learner's result.
QuizCompletionCertificate {
    width: 800
    height: 566

    RectangleShape { width: 800; height: 566; fillColor: "#ffffff" }
    RectangleShape {
        x: 22; y: 22; width: 756; height: 522; radius: 6
        lineColor: "#1d2b45"; lineWidth: 3
    }
    RectangleShape {
        x: 32; y: 32; width: 736; height: 502; radius: 4
        lineColor: "#b89b5e"; lineWidth: 1.5
    }
    RectangleShape { x: 32; y: 32; width: 736; height: 10; fillColor: "#1d2b45" }
    TextField {
        x: 60; y: 80; width: 680; height: 50
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 36; bold: true; color: "#1d2b45"; letterSpacing: 3
        text: "CERTIFICATE"
    }
    TextField {
        x: 60; y: 134; width: 680; height: 28
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 16; color: "#b89b5e"; letterSpacing: 4
        text: "OF COMPLETION"
    }
    RectangleShape { x: 330; y: 180; width: 140; height: 2; fillColor: "#b89b5e" }
    TextField {
        objectName: "course_txt"
        x: 60; y: 212; width: 680; height: 60
        align: TextField.AlignCenter; wordWrap: true; multiline: true; autoSize: TextField.Left
        fontFamily: "Arial"; fontSize: 30; bold: true; color: "#2f6fed"
    }
    TextField {
        objectName: "conclusion_txt"
        x: 90; y: 300; width: 620; height: 80
        align: TextField.AlignCenter; wordWrap: true; multiline: true
        fontFamily: "Arial"; fontSize: 17; color: "#333333"
    }
    EllipseShape {
        x: 360; y: 410; width: 80; height: 80
        fillColor: "#b89b5e"
        EllipseShape {
            x: 7; y: 7; width: 66; height: 66
            fillColor: "#c8ad70"; lineColor: "#ffffff"; lineWidth: 1.5
            Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(34, 34) }
        }
    }
}
