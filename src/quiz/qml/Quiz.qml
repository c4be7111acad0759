import QtQuick
import Lectern.Movie
import Lectern.Quiz
import "." as Layouts

// The quiz on the screen area below the room's top bar (1070 x 544): a white card with the
// progress bar and the two counters along its top, the question on the left, its picture and
// the feedback on the right, the next button at the bottom right. The intro and the report
// stand over the card when they show.
Quiz {
    id: quiz
    width: 1070
    height: 544

    RectangleShape {
        objectName: "bg"
        x: 24; y: 14; width: 1022; height: 516; radius: 18
        fillColor: "#ffffff"
        shadow.enabled: true; shadow.distance: 4; shadow.angle: 90
        shadow.blurX: 18; shadow.blurY: 18; shadow.alpha: 0.14; shadow.color: "#0b1220"
    }

    EllipseShape {
        objectName: "qIcon"
        x: 48; y: 32; width: 44; height: 44
        fillColor: "#2f6fed"
        TextField {
            x: 0; y: 6; width: 44; height: 32
            align: TextField.AlignCenter
            fontFamily: "Arial"; fontSize: 24; bold: true; color: "#ffffff"
            text: "?"
        }
    }

    Quizometer {
        objectName: "quizometer"
        x: 110; y: 48; width: 560; height: 12
        RectangleShape { objectName: "track"; width: 560; height: 12; radius: 6; fillColor: "#e3e8f0" }
        // The bar's horizontal scale is its share of the track.
        RectangleShape {
            id: bar
            objectName: "bar"
            property real scaleX: 0
            width: 560 * Math.max(0, Math.min(1, bar.scaleX)); height: 12; radius: 6
            visible: width >= 1
            fillColor: "#2f6fed"
        }
    }

    TextField {
        objectName: "questionNumber"
        x: 684; y: 44; width: 120; height: 20
        fontFamily: "Arial"; fontSize: 13; bold: true; color: "#56617a"
    }

    QuizIndicator {
        objectName: "correctIndicator"
        x: 812; y: 34; width: 96; height: 40
        RectangleShape { width: 96; height: 40; radius: 20; fillColor: "#e6f5ec" }
        EllipseShape {
            x: 6; y: 6; width: 28; height: 28; fillColor: "#1f9d62"
            Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(18, 18) }
        }
        TextField {
            objectName: "counterField"
            x: 42; y: 8; width: 46; height: 26
            fontFamily: "Arial"; fontSize: 18; bold: true; color: "#1f7a4d"
            text: "0"
        }
    }
    QuizIndicator {
        objectName: "incorrectIndicator"
        x: 922; y: 34; width: 96; height: 40
        RectangleShape { width: 96; height: 40; radius: 20; fillColor: "#f8e7e7" }
        EllipseShape {
            x: 6; y: 6; width: 28; height: 28; fillColor: "#b3261e"
            Image { anchors.centerIn: parent; source: "icons/cross.svg"; sourceSize: Qt.size(16, 16) }
        }
        TextField {
            objectName: "counterField"
            x: 42; y: 8; width: 46; height: 26
            fontFamily: "Arial"; fontSize: 18; bold: true; color: "#990000"
            text: "0"
        }
    }

    View {
        objectName: "questionsHolder"
        x: 56; y: 100; width: 660; height: 416
    }

    View {
        objectName: "image"
        x: 744; y: 100; width: 278; height: 190
    }

    View {
        objectName: "feedback"
        x: 744; y: 300; width: 278; height: 120
        RectangleShape {
            objectName: "feedbackBg"
            width: 278; height: 120; radius: 12
            fillColor: "#f2f6ff"; lineColor: "#c9d8fb"; lineWidth: 1
        }
        RectangleShape { objectName: "feedbackBar"; x: 0; y: 12; width: 4; height: 96; radius: 2; fillColor: "#2f6fed" }
        // "Correct", "Incorrect" or "Answer recorded", in words over the answer's feedback.
        TextField {
            objectName: "verdict"
            x: 16; y: 10; width: 250; height: 24
            fontFamily: "Arial"; fontSize: 16; bold: true; color: "#1d2b45"
        }
        TextField {
            objectName: "textField"
            x: 16; y: 38; width: 250; height: 70
            wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 13; color: "#1d2b45"
        }
    }

    Layouts.QuizButton {
        objectName: "prev"
        x: 744; y: 470; width: 130
        caption: "Back"
        visible: false
    }
    Layouts.QuizButton {
        objectName: "next"
        x: 882; y: 470; width: 140
        caption: "Next"
        icon: "icons/arrow.svg"; iconAfter: true
    }

    QuizIntro {
        objectName: "intro"
        x: 285; y: 92; width: 500; height: 320
        transformOrigin: Item.Center
        rotation: -90; opacity: 0; scale: 0
        visible: false
        RectangleShape {
            width: 500; height: 320; radius: 24
            fillColor: "#1d2b45"
            shadow.enabled: true; shadow.distance: 8; shadow.angle: 90
            shadow.blurX: 24; shadow.blurY: 24; shadow.alpha: 0.3; shadow.color: "#0b1220"
        }
        EllipseShape {
            x: 210; y: 40; width: 80; height: 80; fillColor: "#2f6fed"
            TextField {
                x: 0; y: 14; width: 80; height: 52
                align: TextField.AlignCenter
                fontFamily: "Arial"; fontSize: 42; bold: true; color: "#ffffff"
                text: "?"
            }
        }
        TextField {
            x: 30; y: 146; width: 440; height: 44
            align: TextField.AlignCenter
            fontFamily: "Arial"; fontSize: 30; bold: true; color: "#ffffff"
            text: "Knowledge check"
        }
        TextField {
            x: 30; y: 200; width: 440; height: 60
            align: TextField.AlignCenter; wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 16; color: "#c8d3ea"
            text: "A few questions on what you have learned."
        }
    }

    // The report takes the card over: its backdrop covers the card, its content stands centred.
    QuizReport {
        objectName: "report"
        x: 105; y: 38; width: 860; height: 468
        visible: false
        RectangleShape {
            objectName: "bg"
            x: -81; y: -24; width: 1022; height: 516; radius: 18
            fillColor: "#ffffff"
        }
        // The mark of the outcome: a tick on a pass, the retake arrow otherwise.
        EllipseShape {
            objectName: "passIcon"
            x: 394; y: 20; width: 72; height: 72; fillColor: "#1f9d62"
            Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(40, 40) }
        }
        EllipseShape {
            objectName: "retakeIcon"
            x: 394; y: 20; width: 72; height: 72; fillColor: "#c77700"
            visible: false
            Image { anchors.centerIn: parent; source: "icons/retake.svg"; sourceSize: Qt.size(38, 38) }
        }
        TextField {
            objectName: "ratioField"
            x: 60; y: 112; width: 740; height: 48
            align: TextField.AlignCenter; wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 32; bold: true; color: "#1d2b45"
        }
        TextField {
            objectName: "issueField"
            x: 60; y: 174; width: 740; height: 64
            align: TextField.AlignCenter; wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 20; color: "#1d2b45"
        }
        RectangleShape { x: 370; y: 250; width: 120; height: 2; radius: 1; fillColor: "#dde2ea" }
        TextField {
            objectName: "actionField"
            x: 60; y: 266; width: 740; height: 50
            align: TextField.AlignCenter; wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 15; color: "#56617a"
        }
        TextField {
            objectName: "retakeField"
            x: 60; y: 316; width: 740; height: 40
            align: TextField.AlignCenter; wordWrap: true; multiline: true
            fontFamily: "Arial"; fontSize: 15; bold: true; color: "#990000"
        }
        Layouts.QuizButton {
            objectName: "printSert"
            x: 230; y: 380; width: 190; height: 48
            caption: "Print certificate"
            icon: "icons/print.svg"
            color: "#1f9d62"; overColor: "#1a8553"; downColor: "#136640"
            visible: false
        }
        Layouts.QuizButton {
            objectName: "retake"
            x: 335; y: 380; width: 190; height: 48
            caption: "Retake quiz"
            icon: "icons/retake.svg"
            visible: false
        }
        Layouts.QuizButton {
            objectName: "no"
            x: 335; y: 380; width: 190; height: 48
            caption: "Continue"
            icon: "icons/arrow.svg"; iconAfter: true
            visible: false
        }
        Layouts.QuizButton {
            objectName: "yes"
            x: 335; y: 380; width: 190; height: 48
            caption: "Yes"
            visible: false
        }
    }
}
