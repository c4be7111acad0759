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
        x: 60; y: 66; width: 680; height: 50
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 36; bold: true; color: "#1d2b45"; letterSpacing: 3
        text: "CERTIFICATE"
    }
    TextField {
        x: 60; y: 118; width: 680; height: 28
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 16; color: "#8a6d2f"; letterSpacing: 4
        text: "OF COMPLETION"
    }
    RectangleShape { x: 330; y: 156; width: 140; height: 2; fillColor: "#b89b5e" }
    // The learner's name, where the tracking back-end knows it.
    TextField {
        objectName: "learner_txt"
        x: 60; y: 170; width: 680; height: 36
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 24; bold: true; color: "#1d2b45"
    }
    TextField {
        objectName: "course_txt"
        x: 60; y: 214; width: 680; height: 60
        align: TextField.AlignCenter; wordWrap: true; multiline: true; autoSize: TextField.Left
        fontFamily: "Arial"; fontSize: 30; bold: true; color: "#2f6fed"
    }
    TextField {
        objectName: "conclusion_txt"
        x: 90; y: 300; width: 620; height: 80
        align: TextField.AlignCenter; wordWrap: true; multiline: true
        fontFamily: "Arial"; fontSize: 17; color: "#333333"
    }
    // The day of the result, over its line, left of the seal.
    TextField {
        objectName: "date_txt"
        x: 90; y: 430; width: 230; height: 24
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 15; color: "#1d2b45"
    }
    RectangleShape { x: 110; y: 458; width: 190; height: 1; fillColor: "#1d2b45" }
    TextField {
        x: 90; y: 462; width: 230; height: 20
        align: TextField.AlignCenter
        fontFamily: "Arial"; fontSize: 11; color: "#56617a"; letterSpacing: 2
        text: "DATE"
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
